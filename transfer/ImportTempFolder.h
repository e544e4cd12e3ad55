#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace transfer {

// The folder of the text import's temporary database: a folder of its own in the system's temporary
// folder, not in the data folder (the database holds the dealer's customers unencrypted, and a backup
// of the data folder would take it along), readable by the user alone. It is made on first use and
// removed with all it holds when the object goes, that is when the import dialog closes. Its name carries
// the process id, so that a later start can remove what a program that died left behind.
class ImportTempFolder {
public:
    ImportTempFolder();
    ~ImportTempFolder();
    ImportTempFolder(const ImportTempFolder&) = delete;
    ImportTempFolder& operator=(const ImportTempFolder&) = delete;

    // The path of the temporary database in the folder, which is made when missing; empty when it
    // cannot be made.
    QString databasePath();
    // The folder, empty while there is none.
    QString path() const;
    // Removes the folder and what it holds.
    void remove();

    // Removes the folders of the text import that program runs of this user left behind and that are no
    // longer running, and the temporary database that earlier versions kept in `dataFolder`.
    static void RemoveStale(const QString& dataFolder = {});

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace transfer
