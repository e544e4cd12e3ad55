#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// A dBase file (dBase III and IV, FoxPro, Visual FoxPro) opened for reading, over shapelib's DBF reader:
// its fields and its records as texts. Character fields are decoded with the file's code page (from its
// language-driver byte or a .cpg file beside it, else Windows-1252); numbers come with a decimal comma,
// dates as DD.MM.YYYY, logical values as "Ja" or "Nein", memo fields from the .fpt or .dbt file beside
// it (its extension in any case).
class DbfFile {
public:
    struct Field {
        QString name;
        char type = 'C'; // the dBase type letter
        int width = 0;
        int decimals = 0;
        int offset = 0; // within the record, whose byte 0 is the deletion flag
    };

    DbfFile();
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    // Opens the file (whatever its extension); false with error() set when it is not a readable dBase file.
    bool open(const QString& path);
    void close();
    // Why the open failed, or a warning about an opened file (records cut off, memo file missing); a
    // German text, empty when all is well.
    QString error() const { return m_error; }

    // The fields a user sees (not Visual FoxPro's hidden null flags).
    const QVector<Field>& fields() const { return m_fields; }
    // Records that are whole in the file, deleted ones included.
    int recordCount() const { return m_recordCount; }
    // Records the header counts that are not in the file (it was cut short).
    int missingRecords() const { return m_missingRecords; }
    // Reads record `record` (from 0): false when it cannot be read; `deleted` tells whether it is marked
    // deleted.
    bool readRecord(int record, QStringList& values, bool* deleted = nullptr);
    // The code page the texts are decoded with (iconv's name).
    QByteArray codePage() const { return m_codePage; }

private:
    QString fieldText(const Field& field, const char* raw);
    QString memoText(const char* raw, int width);
    void loadMemoFile(const QString& path);

    void* m_dbf = nullptr; // DBFHandle
    QString m_path;
    QString m_error;
    QVector<Field> m_fields;
    int m_recordCount = 0;
    int m_missingRecords = 0;
    int m_recordLength = 0;
    unsigned char m_version = 0;
    QByteArray m_codePage;
    QByteArray m_memo;   // the whole memo file
    int m_memoBlock = 0; // its block size; 0 without memo file
    bool m_foxMemo = false;
};
