#pragma once

#include <QByteArray>
#include <QtEndian>

// Numbers of outside file formats, stored least significant byte first. The caller has checked that
// the bytes lie within `data`.
namespace dao::le {

inline quint16 u16(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<quint16>(data.constData() + at);
}
inline quint32 u32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<quint32>(data.constData() + at);
}

} // namespace dao::le
