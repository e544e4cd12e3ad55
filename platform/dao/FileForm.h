#pragma once

#include "platform/dao/DaoBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace dao {

class SqlCipherBackend;

// The form of one of our files and its repair: which form a file has, the steps that bring a file of an
// earlier form to the current one, the file's own triggers (the seek keys they keep and the marks they leave
// of another program's change), and the search for and the renumbering of tables another program changed.
// The back end keeps the connection and its statements and runs these on it.
//
// Another program may change a book in any way SQL allows. The natural order and the row positions rely on
// the hidden sequence column numbering the rows 0, 1, 2, ... without a gap, and a new row's ID on the
// auto-increment counter standing above every ID the table holds. The engine's own connection runs no
// triggers and keeps both itself; every other program's insert, update or delete (a replace's implicit
// delete included, which follows an insert or an update) fires a trigger of the file that marks its table
// in __dao_gap. The next open numbers a marked table anew, puts its counters above its values and takes the
// mark away, in a transaction of its own.
class FileForm {
public:
    // The forms of our files. Files of the builds before the format number hold 0 there; their form is read
    // off their schema once.
    enum Form {
        Unnumbered = 0,
        ExpressionKeys = 1, // seek keys indexed as expressions over the engine's functions, or no seek indexes
        EngineKeys = 2,     // seek keys in hidden columns that only the engine filled
        LongTriggers = 3,   // hidden key columns kept by the file's triggers, in their first, longer form
        ShortTriggers = 4,  // the same with the short triggers, and the format number
        DeleteMarks = 5,    // the same, and triggers that mark in __dao_gap a table another program deleted from
        CurrentForm = 6,    // the same, with marks of every insert, update and delete of another program
    };

    FileForm(SqlCipherBackend& backend, bool hasSeekIndexes) : m_backend(backend), m_hasSeekIndexes(hasSeekIndexes) {}

    // The form of the open file (its format number, or for an unnumbered file what its schema shows). Raises
    // 3343 for a number this build does not know.
    Form read();
    // Brings a file of form `from` to the current one, one step per form. All or nothing: the caller's
    // transaction (or a savepoint here) holds every step.
    void upgrade(Form from);

    // The statements that make the triggers with which another program's writes mark `table`.
    static QByteArray changeMarkTriggers(const QString& table);
    // The tables of the file that `form` tells need numbering anew or their counters put above their values.
    // A file of the current form has its marks and a cheap look at the first row number; one of an earlier
    // form, without marks of every change, has every table's rows counted and its ends read.
    static QStringList tablesToRepair(sqlite3* db, Form form);
    // Numbers the rows of `tables` 0, 1, 2, ... in their order, puts each auto-increment counter above the
    // values of its field and takes the tables' marks away, in one savepoint; SQLite's result code.
    static int repairTables(sqlite3* db, const QStringList& tables);

    // The name of seek index `index` of `table`.
    static QByteArray seekIndexName(const QString& table, qsizetype index);
    // The columns of seek index `number` of `table` over key column `column`: the key, the row number, the
    // `carried` fields and, for a date key, the key columns of the table's earlier date seek indexes.
    QByteArray seekIndexColumns(const QString& table, qsizetype number, const QString& column,
                                const QStringList& carried, SeekIndex::Kind kind);
    // Fills the key column of seek index `number` of `table` and makes its index over `indexColumns` (none
    // when it stands); the table's triggers then keep every key column __dao_seek names for it.
    void keySeekColumn(const QString& table, qsizetype number, const QString& field, const QString& column,
                       SeekIndex::Kind kind, const QByteArray& indexColumns);

private:
    void exec(const char* sql);
    // The steps, one per earlier form; each leaves the file in the next form.
    void upgradeExpressionKeys();
    void upgradeEngineKeys();
    void upgradeLongTriggers();
    void upgradeChangeMarks();
    // Fills anew the key column of each seek index `where` picks out of __dao_seek and makes its index in
    // the current layout, keeping the fields the old index carried.
    void rekeySeeks(const char* where);
    // The fields the seek index `number` of `table` carries besides its key and the row number.
    QStringList carriedFields(const QString& table, qsizetype number);
    // Writes the triggers that keep the key columns __dao_seek names for `table`.
    void writeSeekTriggers(const QString& table);

    SqlCipherBackend& m_backend;
    bool m_hasSeekIndexes;
};

} // namespace dao
