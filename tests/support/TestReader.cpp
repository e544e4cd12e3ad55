#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/IsolatedRead.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <optional>
#include <unistd.h>

// The reader program of the test programs: the readers of the program, and readers that behave as a
// parser meeting a damaged file does (crash, hang, loop, take ever more memory).
namespace {

dao::SourceTable tableOf(const QString& name, const QStringList& fields, const QList<QByteArray>& values) {
    dao::SourceTable table;
    table.name = name;
    for (const QString& fieldName : fields) {
        CDaoFieldInfo field;
        field.m_strName = fieldName;
        table.fields << field;
    }
    table.rows << dao::SourceTable::Row(values.begin(), values.end()) << dao::SourceTable::Row{std::nullopt};
    return table;
}

} // namespace

int main(int argc, char* argv[]) {
    const QHash<QString, dao::OutsideReader> readers{
        {QStringLiteral("tables"),
         [](const QString&) {
             return QVector<dao::SourceTable>{tableOf(QStringLiteral("Kunden"), {QStringLiteral("Name")}, {"Müller"})};
         }},
        // Who reads: its parent and its program.
        {QStringLiteral("process"),
         [](const QString&) {
             const QByteArray program = QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
             return QVector<dao::SourceTable>{tableOf(QStringLiteral("Prozess"),
                                                      {QStringLiteral("Eltern"), QStringLiteral("Programm")},
                                                      {QByteArray::number(::getppid()), program})};
         }},
        {QStringLiteral("crash"), [](const QString&) -> QVector<dao::SourceTable> { std::abort(); }},
        // Waits for nothing, using no processor time.
        {QStringLiteral("hang"),
         [](const QString&) -> QVector<dao::SourceTable> {
             for (;;)
                 ::pause();
         }},
        // Loops, using the processor.
        {QStringLiteral("loop"),
         [](const QString&) -> QVector<dao::SourceTable> {
             volatile unsigned turns = 0;
             for (;;)
                 turns = turns + 1;
         }},
        {QStringLiteral("memory"),
         [](const QString&) -> QVector<dao::SourceTable> {
             std::vector<std::unique_ptr<char[]>> blocks;
             for (;;) {
                 blocks.push_back(std::make_unique<char[]>(16 << 20));
                 std::memset(blocks.back().get(), 1, 16 << 20);
             }
         }},
        {QStringLiteral("error"),
         [](const QString&) -> QVector<dao::SourceTable> { CDaoException::Throw(dao::ErrWorkbookVersion, "a", "b"); }},
    };
    return dao::RunReader(argc, argv, readers);
}
