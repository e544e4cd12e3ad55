#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test; `path()` ends with "/" as every folder text of the program does.
class TempFolder {
public:
    TempFolder();
    QString path() const;
    // The path of `relative` inside the folder (sub-folders created).
    QString file(const QString& relative) const;
    // Writes `content` (UTF-8) to `relative` inside the folder and returns its path.
    QString write(const QString& relative, const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
};
