#include "StoreFixture.h"

#include "store/Passwords.h"
#include "store/StoreTable.h"

#include <QFile>

QString StoreFixture::makeBook(const QString& name, int rows, bool bare) {
    const QString path = m_folder.file(name + QStringLiteral(".MDB"));
    CWaffenDaten::CreateYearDatabase(path);
    if (bare) {
        QVector<CDaoFieldInfo> fields;
        {
            StoreTable model(path, store::PasswordRole::YearBook, QStringLiteral("Waffen"), false, true);
            for (int i = 0; i < model.tableDef().GetFieldCount(); ++i) {
                CDaoFieldInfo field;
                model.tableDef().GetFieldInfo(i, field);
                fields << field;
            }
            model.close();
        }
        QFile::remove(path);
        StoreTable::createDatabase(path, QStringLiteral("Waffen"), fields, store::PasswordRole::YearBook);
    }
    for (int i = 0; i < rows; ++i) {
        CWaffenDaten entry;
        entry.setValue(CWaffenDaten::Eingangsdatum, QStringLiteral("01.02.2006"));
        entry.setValue(CWaffenDaten::Waffennummer, QStringLiteral("N%1").arg(i));
        EXPECT_EQ(entry.Write(path, -1, 1, 0, 0, 0, 0), 1);
    }
    return path;
}

QByteArray StoreFixture::bytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long StoreFixture::errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CDaoException& e) {
        return e.GetErrorCode();
    }
    return 0;
}
