#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The setup's record of what it installed: an ini file in the Windows folder with the folders it made
// (section "Dir") and the files it wrote (section "Datei"), each numbered from 1 to the section's "Anzahl",
// the installation folder ("Path", "Execute") and the program group ("Gruppe", "Name").
class UninstallLog {
public:
    // Finds the log named `fileName` in `windowsFolder`; the setup and the uninstaller spell its name in
    // different cases, so any file of that name without regard to case is the log.
    UninstallLog(const QString& windowsFolder, const QString& fileName);

    // The log's path, or an empty text when there is none.
    QString filePath() const { return m_path; }
    bool exists() const { return !m_path.isEmpty(); }

    // Keys 1 to "Anzahl" of "Datei" and of "Dir", in key order; a missing key gives an empty text.
    QStringList files() const;
    QStringList folders() const;

    // "Path", "Execute" with a closing "/", or `defaultFolder` when the log gives none.
    QString installFolder(const QString& defaultFolder) const;
    // "Gruppe", "Name", or `defaultName` when the log gives none.
    QString groupName(const QString& defaultName) const;

    // When the log was last written: the setup writes it to the end of the installation, so a file it
    // installed is never newer than this.
    QDateTime writtenAt() const { return m_writtenAt; }

private:
    QString value(const QString& section, const QString& key) const;
    QStringList numbered(const QString& section) const;

    QString m_path;
    QDateTime m_writtenAt;
    qsizetype m_lineCount = 0;
};
