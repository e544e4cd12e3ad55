#pragma once

#include "platform/dao/DaoBackend.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace dao {

// A find criteria text of the engine, parsed once and evaluated row by row in the program (it never
// becomes SQL). Grammar (keywords in any case):
//   criteria := term { OR term } ; term := factor { AND factor } ;
//   factor   := NOT factor | "(" criteria ")" | field ( "=" | "<>" | LIKE ) literal
//   field    := a plain name (letters, digits, "_") or [any name] with "]]" for "]"
//   literal  := 'text' with '' for ' | "text" with "" for " | a whole number
// Texts compare without regard to case, umlauts included; Like knows "*" for any run of characters.
// A Null field matches nothing (also under NOT).
class DaoCriteria {
public:
    // Parses `text` against the table's fields; raises 3077 (syntax) or 3070 (unknown field).
    DaoCriteria(const QString& text, const QVector<CDaoFieldInfo>& fields);
    ~DaoCriteria();

    // Whether the row whose field values `value` gives matches.
    bool matches(const std::function<Value(int)>& value) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

} // namespace dao
