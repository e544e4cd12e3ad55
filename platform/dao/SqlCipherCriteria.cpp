#include "platform/dao/SqlCipherCriteria.h"

#include "platform/dao/DaoConstants.h"

#include <sqlite3.h>

#include <memory>
#include <new>
#include <utility>

#ifndef SQLITE_INNOCUOUS
// Libraries before this flag do not restrict functions in the schema either.
#define SQLITE_INNOCUOUS 0
#endif

namespace dao {

namespace {

Value valueOf(sqlite3_value* argument) {
    Value v;
    switch (sqlite3_value_type(argument)) {
    case SQLITE_INTEGER:
        v.kind = Value::Integer;
        v.integer = sqlite3_value_int64(argument);
        break;
    case SQLITE_FLOAT:
        v.kind = Value::Real;
        v.real = sqlite3_value_double(argument);
        break;
    case SQLITE_NULL:
        break;
    default:
        v.kind = Value::Text;
        v.text = reinterpret_cast<const char*>(sqlite3_value_text(argument));
        v.length = sqlite3_value_bytes(argument);
        break;
    }
    return v;
}

// Calls `test` with the value of argument 0 and the literal of argument 1 (a bound text), which is
// prepared once per statement and kept with it: the result is Null for a Null value (the engine's
// unknown), else 1 or 0.
template <typename Test> void compare(sqlite3_context* context, sqlite3_value** argv, Test test) {
    try {
        const Value v = valueOf(argv[0]);
        if (v.kind == Value::Null) {
            sqlite3_result_null(context);
            return;
        }
        if (const auto* kept = static_cast<const DaoLiteral*>(sqlite3_get_auxdata(context, 1))) {
            sqlite3_result_int(context, test(*kept, v) ? 1 : 0);
            return;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        auto literal = std::make_unique<DaoLiteral>(QString::fromUtf8(text, sqlite3_value_bytes(argv[1])));
        sqlite3_result_int(context, test(*literal, v) ? 1 : 0);
        // SQLite may drop the literal at once; it is not used after this.
        sqlite3_set_auxdata(context, 1, literal.release(), [](void* p) { delete static_cast<DaoLiteral*>(p); });
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void equalFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    compare(context, argv, [](const DaoLiteral& literal, const Value& v) { return literal.equals(v); });
}

void likeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    compare(context, argv, [](const DaoLiteral& literal, const Value& v) { return literal.likes(v); });
}

// The date key of the value's text; Null gives the empty key. A number is taken as SQLite's own text of
// it, as the CAST of the file's triggers takes it, so both give the same key for every value.
void dateKeyFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    try {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_text(context, "", 0, SQLITE_STATIC);
            return;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int length = sqlite3_value_bytes(argv[0]);
        if (!text) {
            sqlite3_result_error_nomem(context);
            return;
        }
        char small[64];
        std::unique_ptr<char[]> large;
        char* key = small;
        if (length > int(sizeof(small))) {
            large = std::make_unique<char[]>(std::size_t(length));
            key = large.get();
        }
        sqlite3_result_text(context, key, dateKeyUtf8(text, length, key), SQLITE_TRANSIENT);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

// The case-folded text of the value, as DaoLiteral::equals compares it; Null stays Null. Two values
// are equal without regard to case exactly when their folded texts are.
void foldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    try {
        const Value v = valueOf(argv[0]);
        if (v.kind == Value::Null) {
            sqlite3_result_null(context);
            return;
        }
        const QByteArray folded = textOf(v).toCaseFolded().toUtf8();
        sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

// The characters the folded key folds besides ASCII: the ones that fold into ASCII or a German letter.
// Any other character keeps its case in the key, which is why builtinFoldDecides() lets only such texts
// seek by it.
constexpr std::pair<char16_t, char16_t> kFolds[] = {{u'Ä', u'ä'},   {u'Ö', u'ö'},  {u'Ü', u'ü'},
                                                    {0x1E9E, u'ß'}, {0x17F, u's'}, {0x212A, u'k'}};

bool isTextField(const CDaoFieldInfo& field) {
    return field.m_nType == dbText || field.m_nType == dbMemo;
}

} // namespace

SqlCipherCriteria::SqlCipherCriteria(const DaoCriteria& criteria, const TableSchema& table,
                                     const QList<QByteArray>& quotedFields, int firstParameter, bool seek)
    : m_firstParameter(firstParameter), m_table(table), m_fields(quotedFields) {
    if (seek)
        chooseSeek(criteria.root());
    m_sql = condition(criteria.root());
}

QByteArray SqlCipherCriteria::seekExpression(const SeekIndex& index, const QByteArray& column) {
    if (!index.column.isEmpty())
        return '"' + index.column.toUtf8() + '"';
    return (index.kind == SeekIndex::DateKey ? "dao_datekey(" : "dao_fold(") + column + ")";
}

QByteArray SqlCipherCriteria::builtinKey(SeekIndex::Kind kind, const QByteArray& value) {
    if (kind == SeekIndex::Folded) {
        // lower() folds ASCII, and kFolds the rest. (SQLite's parser takes a few dozen nested calls at the
        // most.)
        QByteArray key = "lower(" + value + ")";
        for (const auto& [from, to] : kFolds)
            key =
                "replace(" + key + ", '" + QString(QChar(from)).toUtf8() + "', '" + QString(QChar(to)).toUtf8() + "')";
        return key;
    }
    // Day, month and year are cut at the first "." and the next one after it: "D.M.Y" gives YMD, "D.M"
    // gives MD, a text without "." is its own key, Null the empty one; a number is taken by its text, as
    // CAST does. A missing "." needs no case of its own: instr() then gives 0, and substr(x, 1, -1) is
    // empty. The parts are named in nested subqueries, so the value stands in the key once: every open
    // parses the file's triggers that hold the key.
    return "(SELECT substr(r,instr(r,'.')+1)||substr(r,1,instr(r,'.')-1)||d FROM"
           " (SELECT substr(v,instr(v,'.')+1) r,substr(v,1,instr(v,'.')-1) d FROM (SELECT ifnull(" +
           value + "||'','') v)))";
}

std::optional<QVariant> SqlCipherCriteria::builtinKeyOf(SeekIndex::Kind kind, const QVariant& value) {
    if (value.isNull())
        return kind == SeekIndex::DateKey ? QVariant(QString()) : QVariant();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    if (kind == SeekIndex::DateKey) {
        const QByteArray utf8 = text.toUtf8();
        QByteArray key(utf8.size(), Qt::Uninitialized);
        key.resize(dateKeyUtf8(utf8.constData(), int(utf8.size()), key.data()));
        return QVariant(QString::fromUtf8(key));
    }
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z') {
            c = QChar(c.unicode() + (u'a' - u'A'));
            continue;
        }
        for (const auto& [from, to] : kFolds) {
            if (c.unicode() == from)
                c = QChar(to);
        }
    }
    return QVariant(folded);
}

bool SqlCipherCriteria::builtinFoldDecides(const QString& literal) {
    const QString folded = literal.toCaseFolded();
    for (const QChar c : folded) {
        if (c.unicode() >= 0x80 && !QStringView(u"äöüß").contains(c))
            return false;
    }
    return true;
}

// The first term of the top AND chain that a seek index serves: every match satisfies it, so the
// index's candidates hold all matches, and the whole condition still decides each of them.
void SqlCipherCriteria::chooseSeek(const DaoCriteria::Node& node) {
    using Node = DaoCriteria::Node;
    if (m_seekNode)
        return;
    if (node.kind == Node::And) {
        chooseSeek(*node.left);
        chooseSeek(*node.right);
        return;
    }
    if (node.kind != Node::Equal && node.kind != Node::DateKeyBetween)
        return;
    const SeekIndex::Kind wanted = node.kind == Node::Equal ? SeekIndex::Folded : SeekIndex::DateKey;
    for (qsizetype i = 0; i < m_table.seekIndexes.size(); ++i) {
        const SeekIndex& index = m_table.seekIndexes[i];
        // The file's folded key decides only texts of ASCII and German letters.
        if (index.filledByFile && wanted == SeekIndex::Folded &&
            (!isTextField(m_table.fields.at(node.field)) || !builtinFoldDecides(node.literal.text())))
            continue;
        if (index.field == node.field && index.kind == wanted) {
            m_seekIndex = int(i);
            m_seekNode = &node;
            return;
        }
    }
}

bool SqlCipherCriteria::seekGivesNaturalOrder() const {
    return m_seekNode && m_table.seekIndexes.at(m_seekIndex).filledByFile &&
           (m_seekNode->kind == DaoCriteria::Node::Equal || m_seekNode->literal.text() == m_seekNode->upper.text());
}

QByteArray SqlCipherCriteria::carriedKey(int field, const QByteArray& column) const {
    if (m_seekNode && m_table.seekIndexes.at(m_seekIndex).filledByFile) {
        for (qsizetype i = 0; i < m_seekIndex; ++i) {
            const SeekIndex& earlier = m_table.seekIndexes[i];
            if (earlier.kind == SeekIndex::DateKey && earlier.field == field && earlier.filledByFile &&
                !earlier.column.isEmpty())
                return seekExpression(earlier, column);
        }
    }
    return "dao_datekey(" + column + ")";
}

QByteArray SqlCipherCriteria::parameter(const QString& text) {
    m_parameters << text;
    return "?" + QByteArray::number(m_firstParameter + m_parameters.size() - 1);
}

QByteArray SqlCipherCriteria::condition(const DaoCriteria::Node& node) {
    using Node = DaoCriteria::Node;
    switch (node.kind) {
    case Node::Or:
        return "(" + condition(*node.left) + " OR " + condition(*node.right) + ")";
    case Node::And:
        return "(" + condition(*node.left) + " AND " + condition(*node.right) + ")";
    case Node::Not:
        return "(NOT " + condition(*node.left) + ")";
    default:
        break;
    }
    const QByteArray& column = m_fields.at(node.field);
    switch (node.kind) {
    case Node::IsNull:
        return "(" + column + " IS NULL)";
    case Node::DateKeyBetween: {
        const QByteArray from = parameter(node.literal.text());
        // The indexed term reads the key from the seek index (its hidden column holds exactly the
        // function's value); any other term computes it from the field, which a covering scan index holds.
        const QByteArray key = &node == m_seekNode ? seekExpression(m_table.seekIndexes.at(m_seekIndex), column)
                                                   : carriedKey(node.field, column);
        // One key is sought as such, so that its rows come in the index's order.
        if (&node == m_seekNode && node.literal.text() == node.upper.text())
            return "(" + key + " = " + from + ")";
        return "(" + key + " BETWEEN " + from + " AND " + parameter(node.upper.text()) + ")";
    }
    case Node::Like:
        return "dao_like(" + column + ", " + parameter(node.literal.text()) + ")";
    default:
        break;
    }
    // Equal or NotEqual. A text field holds only texts or Null, so NOCASE decides as the engine does
    // wherever the literal allows it, and SQLite compares without calling back into the program.
    QByteArray equal;
    if (&node == m_seekNode) {
        // The indexed term: equal values have equal folded texts (Null has none).
        const SeekIndex& index = m_table.seekIndexes.at(m_seekIndex);
        const QByteArray folded = seekExpression(index, column);
        equal = index.filledByFile ? folded + " = " + parameter(node.literal.text().toCaseFolded()) + " AND "
                                   : folded + " = dao_fold(" + parameter(node.literal.text()) + ") AND ";
    }
    if (isTextField(m_table.fields.at(node.field)) && node.literal.comparesAsAscii())
        equal += "(" + column + " = " + parameter(node.literal.text()) + " COLLATE NOCASE)";
    else
        equal += "dao_equal(" + column + ", " + parameter(node.literal.text()) + ")";
    if (&node == m_seekNode)
        equal = "(" + equal + ")";
    return node.kind == Node::Equal ? equal : "(NOT " + equal + ")";
}

int SqlCipherCriteria::registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "dao_equal", 2, flags, nullptr, equalFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "dao_like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "dao_datekey", 1, flags | SQLITE_INNOCUOUS, nullptr, dateKeyFunction,
                                        nullptr, nullptr, nullptr);
    // The seek indexes hold the results of these two, so they may stand in the schema.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "dao_fold", 1, flags | SQLITE_INNOCUOUS, nullptr, foldFunction, nullptr,
                                        nullptr, nullptr);
    return rc;
}

} // namespace dao
