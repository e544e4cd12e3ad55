/*
 * Reads and writes the installation's key files. Read scans line by line and keeps only
 * "key=value" lines inside [Kennwoerter] sections. Value, HasAll and DataValues then look keys up
 * in that list without regard to case. Write rebuilds the whole text, header included, and hands
 * it to sys::WriteFileSafely as owner-only.
 */
#include "platform/system/KeyFile.h"

#include "platform/system/SafeFile.h"

#include <QFile>

namespace keyfile {

bool Read(const QString& path, Entries& values) {
    // Cleared first, so a file that cannot be opened leaves no values behind.
    values.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(u'\r').remove(u'\n');
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // Any other section header ends the section; a later [Kennwoerter] opens it again.
            inSection = trimmed.compare(QLatin1String("[Kennwoerter]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool replaced = false;
        for (auto& entry : values) {
            // A repeated key keeps the position of its first line and takes the value of its last.
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            values.append({key, value});
    }
    return file.error() == QFileDevice::NoError;
}

QString Value(const Entries& values, const QString& key) {
    for (const auto& entry : values) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

bool HasAll(const Entries& values, const QList<QString>& keys) {
    for (const QString& key : keys) {
        // A key set to nothing, as in "Kunden=", counts as missing.
        if (Value(values, key).isEmpty())
            return false;
    }
    return true;
}

Entries DataValues(const Entries& values) {
    Entries data;
    for (const char* key : DataKeys) {
        const QString value = Value(values, QLatin1String(key));
        if (value.isEmpty())
            return {};
        data.append({QLatin1String(key), value});
    }
    return data;
}

bool Write(const QString& path, const Entries& values) {
    QByteArray text = "# Kennwoerter der Datenbanken dieses Ordners; nur fuer den Eigentuemer lesbar.\n"
                      "[Kennwoerter]\n";
    for (const auto& entry : values)
        text += entry.first.toUtf8() + '=' + entry.second.toUtf8() + '\n';
    return sys::WriteFileSafely(path, text, sys::SafeFile::OwnerOnly);
}

} // namespace keyfile
