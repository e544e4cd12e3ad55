#pragma once

#include <QString>

#include <exception>

// An error of the database engine: its number (the Jet numbers where callers rely on them, see
// DaoConstants.h) and a German text for the user. The text never holds a password or key.
class CDaoException : public std::exception {
public:
    CDaoException(long errorCode, QString description);

    // Raises error `errorCode` with the text of string 60000 + errorCode, "%1" and "%2" filled in.
    [[noreturn]] static void Throw(long errorCode, const QString& arg1 = {}, const QString& arg2 = {});

    long GetErrorCode() const { return m_errorCode; }
    const QString& GetDescription() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    long m_errorCode;
    QString m_description;
    QByteArray m_what;
};
