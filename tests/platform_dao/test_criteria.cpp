/*
 * Tests dao::DaoCriteria, which parses a criteria text against a list of field names and evaluates
 * it on one row given as a callback. The parameterised cases match one fixed row: "O'Neil", "Kal.
 * 9mm [alt]", "Mönchengladbach" and Null. They cover quoting, bracketed names, case and umlaut
 * handling, Like with "*", AND, OR, NOT and parentheses, and Null that never matches. A second
 * test checks that malformed texts and unknown field names throw CDaoException with the expected
 * error code and a non-empty description.
 */
#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoCriteria.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Only the name of each field is filled in, because that is all the parser needs to resolve field
// references.
QVector<CDaoFieldInfo> fields(const QStringList& names) {
    QVector<CDaoFieldInfo> result;
    for (const QString& name : names) {
        CDaoFieldInfo info;
        info.m_strName = name;
        result << info;
    }
    return result;
}

const QStringList kNames = {QStringLiteral("Name"), QStringLiteral("Waffe Bemerkung"), QStringLiteral("Ort"),
                            QStringLiteral("Leer")};

// A row of the table above; a null QString is a Null value.
bool matches(const QString& criteria, const QStringList& row) {
    dao::DaoCriteria parsed(criteria, fields(kNames));
    // Value.text points into these byte arrays, so they must outlive every call of the callback
    // below.
    QList<QByteArray> utf8;
    for (const QString& v : row)
        utf8 << v.toUtf8();
    // The parser asks for fields by index. A null entry leaves the Value as default-constructed,
    // which is how a Null field is passed in.
    return parsed.matches([&](int i) {
        dao::Value value;
        if (!row[i].isNull()) {
            value.kind = dao::Value::Text;
            value.text = utf8[i].constData();
            value.length = int(utf8[i].size());
        }
        return value;
    });
}

struct Case {
    const char* criteria;
    bool expected;
};

class CriteriaTest : public ::testing::TestWithParam<Case> {};

TEST_P(CriteriaTest, MatchesRow) {
    // The fourth field "Leer" is Null, which is what the cases below that read Leer depend on.
    const QStringList row = {QStringLiteral("O'Neil"), QStringLiteral("Kal. 9mm [alt]"),
                             QStringLiteral("Mönchengladbach"), QString()};
    EXPECT_EQ(matches(QString::fromUtf8(GetParam().criteria), row), GetParam().expected) << GetParam().criteria;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CriteriaTest,
    ::testing::Values(
        // doubled quotes, plain and bracketed names
        Case{"Name = 'O''Neil'", true}, Case{"[Name] = 'O''Neil'", true}, Case{"[Name] = 'O'", false},
        Case{"Name = \"O'Neil\"", true},
        // case and umlauts are ignored as the engine does
        Case{"name = 'o''neil'", true}, Case{"Ort = 'MÖNCHENGLADBACH'", true}, Case{"Ort = 'Monchengladbach'", false},
        // Like with *
        Case{"Ort Like 'mön*'", true}, Case{"Ort Like '*GLAD*'", true}, Case{"Ort Like '*bach'", true},
        Case{"Ort Like 'bach*'", false}, Case{"Ort Like 'Mönchengladbach'", true}, Case{"Ort LIKE '*'", true},
        Case{"[Waffe Bemerkung] Like '*[alt]*'", true}, Case{"[Waffe Bemerkung] Like '*9MM*'", true},
        // AND / OR / NOT / parentheses
        Case{"Name = 'x' OR Ort Like 'M*'", true}, Case{"Name = 'x' AND Ort Like 'M*'", false},
        Case{"[Name] = 'O''Neil' AND [Ort] = 'Mönchengladbach' AND [Waffe Bemerkung] Like 'Kal*'", true},
        Case{"(Name = 'x' OR Name = 'O''Neil') AND Ort Like '*bach'", true}, Case{"NOT Name = 'x'", true},
        Case{"Name <> 'O''Neil'", false},
        // a Null field matches nothing, also not under NOT or <>
        Case{"Leer = ''", false}, Case{"Leer Like '*'", false}, Case{"NOT Leer = 'x'", false},
        Case{"Leer <> 'x'", false}, Case{"Leer = 'x' OR Name Like 'O*'", true}));

// Every case must throw. Reaching ADD_FAILURE means the parser accepted the text. Empty input and
// trailing text after a complete term are syntax errors, and "[Waffe]" does not match the field
// "Waffe Bemerkung".
TEST(CriteriaErrors, SyntaxAndUnknownFieldsRaiseEngineErrors) {
    const struct {
        const char* criteria;
        long error;
    } cases[] = {
        {"Name = 'open", dao::ErrCriteriaSyntax},
        {"Name =", dao::ErrCriteriaSyntax},
        {"Name 'x'", dao::ErrCriteriaSyntax},
        {"[Name = 'x'", dao::ErrCriteriaSyntax},
        {"Name = 'x' AND", dao::ErrCriteriaSyntax},
        {"Name = 'x'; DROP TABLE t", dao::ErrCriteriaSyntax},
        {"", dao::ErrCriteriaSyntax},
        {"Nirgends = 'x'", dao::ErrUnknownField},
        {"[Waffe] = 'x'", dao::ErrUnknownField},
    };
    for (const auto& c : cases) {
        try {
            dao::DaoCriteria parsed(QString::fromUtf8(c.criteria), fields(kNames));
            ADD_FAILURE() << "accepted: " << c.criteria;
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.error) << c.criteria;
            EXPECT_FALSE(e.GetDescription().isEmpty());
        }
    }
}

} // namespace
