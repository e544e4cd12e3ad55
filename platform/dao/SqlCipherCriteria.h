#pragma once

#include "platform/dao/DaoBackend.h"
#include "platform/dao/DaoCriteria.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct sqlite3;

namespace dao {

// A find criteria as a WHERE condition of the SQLite back end. Field names are quoted, every text
// the criteria holds is a bound parameter (never part of the SQL), and the comparisons are the
// engine's own: the functions registered with registerFunctions() call the same DaoLiteral code as the
// program's evaluation, with SQL's Null logic standing for the engine's unknown. An equality that a
// plain ASCII comparison decides exactly (DaoLiteral::comparesAsAscii on a text field) is left to
// SQLite's NOCASE comparison.
class SqlCipherCriteria {
public:
    // `quotedFields`: the quoted column name of each field of the table; the condition's parameters
    // are numbered from `firstParameter` on. Without `seek` the condition uses no seek index.
    SqlCipherCriteria(const DaoCriteria& criteria, const TableSchema& table, const QList<QByteArray>& quotedFields,
                      int firstParameter, bool seek = true);

    // The condition.
    const QByteArray& where() const { return m_sql; }
    // The number of the table's seek index (TableSchema::seekIndexes) that a term the condition
    // requires can use, or -1.
    int seekIndex() const { return m_seekIndex; }
    // Whether the seek index gives its candidates in natural order: one key of an index that holds the
    // row number right after it.
    bool seekGivesNaturalOrder() const;
    // The indexed value of a seek index over the quoted column: its hidden column, or the expression of
    // a book of the earlier form.
    static QByteArray seekExpression(const SeekIndex& index, const QByteArray& column);
    // The key of a seek index over the SQL value `value`, built only from SQLite's own functions, so that
    // the file's triggers can keep it whatever program writes the row. The date key is the one of
    // dao_datekey for every value; the folded key is SQLite's lower() with the German letters (and the
    // few characters that fold into ASCII) folded as QString::toCaseFolded does.
    static QByteArray builtinKey(SeekIndex::Kind kind, const QByteArray& value);
    // The key builtinKey() gives for `value` when it is Null or a text, computed here so that the engine's
    // writes bind it (an expression in a statement costs more to prepare than the write itself); nothing
    // for a number, whose key the expression gives.
    static std::optional<QVariant> builtinKeyOf(SeekIndex::Kind kind, const QVariant& value);
    // True when an equality with `literal` can be sought by the builtin folded key: every text equal to
    // it without regard to case then has the key literal.toCaseFolded().
    static bool builtinFoldDecides(const QString& literal);
    // The texts to bind, in parameter order.
    const QStringList& parameters() const { return m_parameters; }

    // Registers the engine's comparison functions on a connection (dao_equal, dao_like, dao_datekey,
    // dao_fold);
    // SQLite's result code.
    static int registerFunctions(sqlite3* db);

private:
    QByteArray condition(const DaoCriteria::Node& node);
    void chooseSeek(const DaoCriteria::Node& node);
    QByteArray parameter(const QString& text);
    // The date key of `field` for a term the seek index does not serve: the key column the seek index
    // carries (kept by the file, so exactly the function's value), else the engine's function on `column`.
    QByteArray carriedKey(int field, const QByteArray& column) const;

    QByteArray m_sql;
    QStringList m_parameters;
    int m_firstParameter;
    int m_seekIndex = -1;
    const DaoCriteria::Node* m_seekNode = nullptr;
    const TableSchema& m_table;
    const QList<QByteArray>& m_fields;
};

} // namespace dao
