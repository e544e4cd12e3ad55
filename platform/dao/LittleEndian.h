#pragma once

#include <QByteArray>
#include <QtEndian>

// Numbers of outside file formats, stored least significant byte first. The caller has checked that
// the bytes lie within `data`.
namespace dao::le {

// The array's own buffer. constData() stands for a shared one-byte empty text when the array is null, and
// the optimiser then warns of reading past that byte on paths the callers' bounds checks rule out. (Only
// the pointer is taken: nothing is written and the array is not detached.)
inline const char* bytesAt(const QByteArray& data, qsizetype at) {
    return const_cast<QByteArray&>(data).data_ptr().data() + at;
}

inline quint16 u16(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<quint16>(bytesAt(data, at));
}
inline quint32 u32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<quint32>(bytesAt(data, at));
}

} // namespace dao::le
