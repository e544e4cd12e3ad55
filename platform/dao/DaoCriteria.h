#pragma once

#include "platform/dao/DaoBackend.h"
#include "platform/dao/DaoLiteral.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace dao {

// A find criteria text of the engine, parsed once. Grammar (keywords in any case):
//   criteria := term { OR term } ; term := factor { AND factor } ;
//   factor   := NOT factor | "(" criteria ")" | field ( "=" | "<>" | LIKE ) literal
//             | field IS [ NOT ] NULL | DATEKEY "(" field ")" BETWEEN literal AND literal
//   field    := a plain name (letters, digits, "_") or [any name] with "]]" for "]"
//   literal  := 'text' with '' for ' | "text" with "" for " | a whole number
// Texts compare without regard to case, umlauts included; Like knows "*" for any run of characters.
// A Null field makes "=", "<>" and Like unknown, so it matches nothing (also under NOT). DateKey (an
// engine extension for the year books' date texts) takes the key of the field's text (see dateKey(),
// Null as the empty text) and compares it byte by byte with both bounds, which are included.
//
// The SQLite back end evaluates a criteria inside the database (SqlCipherCriteria); matches() is the
// program's own evaluation, used by back ends without SQL and as the reference the tests compare with.
class DaoCriteria {
public:
    struct Node {
        enum Kind { Or, And, Not, Equal, NotEqual, Like, IsNull, DateKeyBetween };
        Kind kind = Equal;
        std::unique_ptr<Node> left, right; // Or, And: both; Not: left
        int field = -1;                    // the field compared (schema order)
        DaoLiteral literal;                // Equal, NotEqual, Like; the lower bound of DateKeyBetween
        DaoLiteral upper;                  // the upper bound of DateKeyBetween
    };

    // Parses `text` against the table's fields; raises 3077 (syntax) or 3070 (unknown field).
    DaoCriteria(const QString& text, const QVector<CDaoFieldInfo>& fields);
    ~DaoCriteria();

    // Whether the row whose field values `value` gives matches.
    bool matches(const std::function<Value(int)>& value) const;

    const Node& root() const { return *m_root; }
    // The fields the criteria reads, each once, in ascending order.
    QVector<int> fields() const;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace dao
