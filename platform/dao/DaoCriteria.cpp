/*
 * Turns a criteria text into a tree of DaoCriteria::Node and evaluates that tree against one row.
 * A recursive-descent Parser reads one token ahead: next() scans the text from m_at into m_tok,
 * and parseOr, parseAnd and parseFactor consume tokens in the grammar's order, so AND binds
 * tighter than OR and NOT takes a single factor. Field names are turned into schema positions
 * while parsing, so evaluate() only asks the row callback for values by index. The three-valued
 * result of evaluate() counts as a match only when it is 1.
 */
#include "platform/dao/DaoCriteria.h"

#include "platform/dao/CDaoException.h"

#include <algorithm>

namespace dao {

namespace {

// Only AND, OR, NOT and LIKE become keyword tokens; Is, Null, Between and DateKey stay names and
// are recognized by their position through isWord().
enum class Tok { End, Name, Text, Number, LParen, RParen, Equal, NotEqual, And, Or, Not, Like };

struct Token {
    Tok kind = Tok::End;
    QString text;
    bool plain = false; // a name without brackets
};

class Parser {
public:
    // Reads the first token at once, so m_tok always holds the token not yet consumed; the parser
    // keeps references to `text` and `fields`, which must outlive it.
    Parser(const QString& text, const QVector<CDaoFieldInfo>& fields) : m_text(text), m_fields(fields) { next(); }

    std::unique_ptr<DaoCriteria::Node> parse() {
        auto node = parseOr();
        // Text left after a complete criteria, such as a stray ')', raises 3077 rather than being
        // ignored.
        if (m_tok.kind != Tok::End)
            syntax();
        return node;
    }

private:
    [[noreturn]] void syntax() const { CDaoException::Throw(ErrCriteriaSyntax, m_text); }

    void next() {
        const int n = int(m_text.size());
        while (m_at < n && m_text[m_at].isSpace())
            ++m_at;
        // At the end of the text the reset token has kind End, which stops every parse loop.
        m_tok = Token();
        if (m_at >= n)
            return;
        const QChar c = m_text[m_at];
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok.kind = c == QLatin1Char('(') ? Tok::LParen : Tok::RParen;
            ++m_at;
        } else if (c == QLatin1Char('=')) {
            m_tok.kind = Tok::Equal;
            ++m_at;
        } else if (c == QLatin1Char('<') && m_at + 1 < n && m_text[m_at + 1] == QLatin1Char('>')) {
            m_tok.kind = Tok::NotEqual;
            m_at += 2;
        } else if (c == QLatin1Char('[')) {
            m_tok.kind = Tok::Name;
            m_tok.text = delimited(QLatin1Char(']'));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_tok.kind = Tok::Text;
            m_tok.text = delimited(c);
        } else if (c.isDigit() || (c == QLatin1Char('-') && m_at + 1 < n && m_text[m_at + 1].isDigit())) {
            const int start = m_at++;
            while (m_at < n && m_text[m_at].isDigit())
                ++m_at;
            m_tok.kind = Tok::Number;
            m_tok.text = m_text.mid(start, m_at - start);
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            const int start = m_at;
            while (m_at < n && (m_text[m_at].isLetterOrNumber() || m_text[m_at] == QLatin1Char('_')))
                ++m_at;
            m_tok.text = m_text.mid(start, m_at - start);
            m_tok.plain = true;
            const QString word = m_tok.text.toUpper();
            m_tok.kind = word == QLatin1String("AND")    ? Tok::And
                         : word == QLatin1String("OR")   ? Tok::Or
                         : word == QLatin1String("NOT")  ? Tok::Not
                         : word == QLatin1String("LIKE") ? Tok::Like
                                                         : Tok::Name;
        } else {
            syntax();
        }
    }

    // The text up to the closing character; the closing character doubled stands for itself.
    QString delimited(QChar close) {
        QString out;
        const int n = int(m_text.size());
        ++m_at;
        while (true) {
            if (m_at >= n)
                syntax();
            // With close ']', "[a]]b]" yields the name a]b; a missing closing character raises
            // 3077.
            if (m_text[m_at] == close) {
                if (m_at + 1 < n && m_text[m_at + 1] == close) {
                    out += close;
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return out;
            }
            out += m_text[m_at++];
        }
    }

    std::unique_ptr<DaoCriteria::Node> binary(DaoCriteria::Node::Kind kind, std::unique_ptr<DaoCriteria::Node> l,
                                              std::unique_ptr<DaoCriteria::Node> r) {
        auto node = std::make_unique<DaoCriteria::Node>();
        node->kind = kind;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    std::unique_ptr<DaoCriteria::Node> parseOr() {
        auto node = parseAnd();
        while (m_tok.kind == Tok::Or) {
            next();
            // Folding to the left makes "a OR b OR c" the tree Or(Or(a, b), c); since each operand
            // comes from parseAnd, "a OR b AND c" is Or(a, And(b, c)).
            node = binary(DaoCriteria::Node::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<DaoCriteria::Node> parseAnd() {
        auto node = parseFactor();
        while (m_tok.kind == Tok::And) {
            next();
            node = binary(DaoCriteria::Node::And, std::move(node), parseFactor());
        }
        return node;
    }

    std::unique_ptr<DaoCriteria::Node> parseFactor() {
        if (m_tok.kind == Tok::Not) {
            next();
            // NOT takes only the next factor: in "NOT a = 1 AND b = 2" it negates the first
            // comparison alone. A Not node keeps its operand in `left`.
            return binary(DaoCriteria::Node::Not, parseFactor(), nullptr);
        }
        if (m_tok.kind == Tok::LParen) {
            next();
            auto node = parseOr();
            if (m_tok.kind != Tok::RParen)
                syntax();
            next();
            return node;
        }
        if (m_tok.kind != Tok::Name)
            syntax();
        auto node = std::make_unique<DaoCriteria::Node>();
        // DateKey is read as the function only when '(' follows, so a field named DateKey can
        // still be compared as "DateKey = 1".
        if (isWord(QLatin1String("DateKey")) && peek() == QLatin1Char('(')) {
            node->kind = DaoCriteria::Node::DateKeyBetween;
            // Consumes DateKey and then '('.
            next();
            next();
            if (m_tok.kind != Tok::Name)
                syntax();
            node->field = fieldIndex(m_tok.text);
            next();
            if (m_tok.kind != Tok::RParen)
                syntax();
            next();
            if (!isWord(QLatin1String("Between")))
                syntax();
            next();
            node->literal = DaoLiteral(literal());
            // This AND belongs to Between, so in "DateKey(d) Between '1' And '2' And x = 1" only
            // the second AND is joined by parseAnd.
            if (m_tok.kind != Tok::And)
                syntax();
            next();
            node->upper = DaoLiteral(literal());
            return node;
        }
        node->field = fieldIndex(m_tok.text);
        next();
        if (isWord(QLatin1String("Is"))) {
            next();
            const bool negated = m_tok.kind == Tok::Not;
            if (negated)
                next();
            if (!isWord(QLatin1String("Null")))
                syntax();
            next();
            node->kind = DaoCriteria::Node::IsNull;
            // "f Is Not Null" becomes Not(IsNull), which is never unknown because IsNull always
            // gives 0 or 1.
            return negated ? binary(DaoCriteria::Node::Not, std::move(node), nullptr) : std::move(node);
        }
        if (m_tok.kind == Tok::Equal)
            node->kind = DaoCriteria::Node::Equal;
        else if (m_tok.kind == Tok::NotEqual)
            node->kind = DaoCriteria::Node::NotEqual;
        else if (m_tok.kind == Tok::Like)
            node->kind = DaoCriteria::Node::Like;
        else
            syntax();
        next();
        // Numbers are kept as text too: an Integer field holding 5 matches "= 5" because
        // DaoLiteral compares the value's text form.
        node->literal = DaoLiteral(literal());
        return node;
    }

    // The literal at the current token, which it consumes.
    QString literal() {
        if (m_tok.kind != Tok::Text && m_tok.kind != Tok::Number)
            syntax();
        const QString text = m_tok.text;
        next();
        return text;
    }

    // Whether the current token is the plain name `word` (any case); such words are no keywords, so a
    // field may still have that name.
    bool isWord(QLatin1String word) const {
        return m_tok.kind == Tok::Name && m_tok.plain && m_tok.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    // The next character after blanks, or 0 at the end.
    QChar peek() const {
        int at = m_at;
        while (at < m_text.size() && m_text[at].isSpace())
            ++at;
        return at < m_text.size() ? m_text[at] : QChar();
    }

    // The first field whose name equals `name` without regard to case; when none does, 3070 is
    // raised with the name.
    int fieldIndex(const QString& name) const {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].m_strName.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        CDaoException::Throw(ErrUnknownField, name);
    }

    const QString& m_text;
    const QVector<CDaoFieldInfo>& m_fields;
    int m_at = 0;
    Token m_tok;
};

// Three-valued: 1 true, 0 false, -1 unknown (a Null took part).
int evaluate(const DaoCriteria::Node& node, const std::function<Value(int)>& value) {
    switch (node.kind) {
    // Or is 1 as soon as the left side is, without evaluating the right; unknown OR false gives
    // -1, unknown OR true gives 1.
    case DaoCriteria::Node::Or: {
        const int l = evaluate(*node.left, value);
        if (l == 1)
            return 1;
        const int r = evaluate(*node.right, value);
        return r == 1 ? 1 : (l == 0 && r == 0 ? 0 : -1);
    }
    // And mirrors Or: a 0 on either side wins, and 1 needs both sides to be 1.
    case DaoCriteria::Node::And: {
        const int l = evaluate(*node.left, value);
        if (l == 0)
            return 0;
        const int r = evaluate(*node.right, value);
        return r == 0 ? 0 : (l == 1 && r == 1 ? 1 : -1);
    }
    // Not keeps unknown as unknown, so NOT (f = 'x') on a Null f still gives -1 and no match.
    case DaoCriteria::Node::Not: {
        const int l = evaluate(*node.left, value);
        return l < 0 ? -1 : 1 - l;
    }
    default:
        break;
    }
    const Value v = value(node.field);
    if (node.kind == DaoCriteria::Node::IsNull)
        return v.kind == Value::Null ? 1 : 0;
    // A Null field counts as the empty text here, so this node is never unknown; both bounds are
    // included, e.g. key 20231224 lies within '20230101' And '20231231'.
    if (node.kind == DaoCriteria::Node::DateKeyBetween) {
        const QByteArray key = dateKey(textOf(v)).toUtf8();
        return node.literal.utf8() <= key && key <= node.upper.utf8() ? 1 : 0;
    }
    // A Null makes =, <> and Like unknown before any text comparison.
    if (v.kind == Value::Null)
        return -1;
    if (node.kind == DaoCriteria::Node::Like)
        return node.literal.likes(v) ? 1 : 0;
    // NotEqual is the negated result of the same case-blind comparison.
    const bool equal = node.literal.equals(v);
    return (node.kind == DaoCriteria::Node::Equal) == equal ? 1 : 0;
}

// Gathers each field once, children before the node itself; Or, And and Not nodes carry field -1
// and add nothing.
void collectFields(const DaoCriteria::Node& node, QVector<int>& fields) {
    if (node.left)
        collectFields(*node.left, fields);
    if (node.right)
        collectFields(*node.right, fields);
    if (node.field >= 0 && !fields.contains(node.field))
        fields << node.field;
}

} // namespace

// Parsing happens in the initializer, so a syntax or field error raised there leaves no object
// behind.
DaoCriteria::DaoCriteria(const QString& text, const QVector<CDaoFieldInfo>& fields)
    : m_root(Parser(text, fields).parse()) {}

DaoCriteria::~DaoCriteria() = default;

// Only a definite 1 matches; 0 and -1 (unknown) both mean no match.
bool DaoCriteria::matches(const std::function<Value(int)>& value) const {
    return evaluate(*m_root, value) == 1;
}

QVector<int> DaoCriteria::fields() const {
    QVector<int> result;
    collectFields(*m_root, result);
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace dao
