/*
 * Parses a compound file held in memory. load checks the header, gathers the allocation table from
 * the header's list and any DIFAT sectors, reads the directory as a whole chain, and takes the
 * mini stream and mini table. stream then finds a named entry and rebuilds its bytes either from
 * the mini stream in 64-byte units or from regular sectors, depending on the header's cutoff.
 * chain stops after the units a known size needs, while wholeChain runs to the end-of-chain marker
 * and refuses a sector seen twice. Every failure yields an empty optional rather than partial
 * data.
 */
#include "platform/dao/CompoundFile.h"

#include "platform/dao/LittleEndian.h"

#include <algorithm>
#include <vector>

namespace dao {

namespace {

// Numbers above kMaxRegularSector are markers, not sectors; a chain meeting one, or the
// end-of-chain mark, stops there.
constexpr quint32 kMaxRegularSector = 0xFFFFFFFA;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr int kHeaderSize = 512;
constexpr int kEntrySize = 128;
constexpr int kMiniSectorSize = 64;
constexpr int kHeaderDifatEntries = 109;

using le::u16;
using le::u32;

// The sector numbers held in a run of bytes.
void appendNumbers(QVector<quint32>& numbers, const QByteArray& data) {
    // A trailing run shorter than 4 bytes is dropped.
    for (qsizetype at = 0; at + 4 <= data.size(); at += 4)
        numbers << u32(data, at);
}

} // namespace

std::optional<CompoundFile> CompoundFile::open(const QByteArray& file) {
    CompoundFile compound(file);
    // The object is handed out only once load has accepted the whole structure.
    if (!compound.load())
        return std::nullopt;
    return compound;
}

QByteArray CompoundFile::sector(quint32 index) const {
    // The header fills the first sector-sized slot, so with 512-byte sectors sector 3 begins at
    // 2048. A start beyond the file gives empty bytes, and mid cuts a last sector short.
    const qint64 at = (qint64(index) + 1) * m_sectorSize;
    if (at >= m_file.size())
        return {};
    return m_file.mid(at, m_sectorSize);
}

template <class Read>
std::optional<QByteArray> CompoundFile::chain(const QVector<quint32>& table, quint32 start, quint64 bytes, int unit,
                                              Read read) const {
    // A stream cannot be longer than the file that holds it.
    if (bytes > quint64(m_file.size()))
        return std::nullopt;
    QByteArray data;
    data.reserve(qsizetype(bytes));
    quint32 at = start;
    // Only as many units as the stream needs: a chain that loops back is never followed around.
    for (quint64 units = (bytes + unit - 1) / unit; units > 0; --units) {
        // A marker, including end-of-chain met before enough units, or a number past the table
        // ends the read as damaged.
        if (at > kMaxRegularSector || at >= quint32(table.size()))
            return std::nullopt;
        const QByteArray part = read(at);
        if (part.isEmpty())
            return std::nullopt;
        data += part;
        at = table[at];
    }
    // A last sector cut short by the file's end can leave fewer bytes than the size claims.
    if (quint64(data.size()) < bytes)
        return std::nullopt;
    // Whole units overshoot the size: 1000 bytes in 512-byte units reads 1024 and keeps 1000.
    data.truncate(qsizetype(bytes));
    return data;
}

std::optional<QByteArray> CompoundFile::wholeChain(quint32 start) const {
    QByteArray data;
    // One flag per table entry, so a chain that comes back to a sector is refused instead of
    // looping.
    std::vector<bool> seen(size_t(m_fat.size()), false);
    for (quint32 at = start; at != kEndOfChain;) {
        if (at > kMaxRegularSector || at >= quint32(m_fat.size()) || seen[at])
            return std::nullopt;
        seen[at] = true;
        const QByteArray part = sector(at);
        // Every sector of these chains must be whole; a short one means the file ends early.
        if (part.size() != m_sectorSize)
            return std::nullopt;
        data += part;
        at = m_fat[at];
    }
    return data;
}

bool CompoundFile::load() {
    const QByteArray& f = m_file;
    if (f.size() < kHeaderSize || !f.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")) || u16(f, 28) != 0xFFFE)
        return false;
    const int sectorShift = u16(f, 30);
    // Only sector shifts 9 and 12 (512- or 4096-byte sectors) are taken, and the header field at
    // 32 must be 6.
    if ((sectorShift != 9 && sectorShift != 12) || u16(f, 32) != 6)
        return false;
    m_sectorSize = 1 << sectorShift;
    m_miniCutoff = u32(f, 56);
    // Sectors after the header: a 1536-byte file with 512-byte sectors gives 1535 / 512 = 2.
    const quint64 sectorCount = quint64(f.size() - 1) / quint64(m_sectorSize);

    // The sectors of the allocation table: the first 109 named in the header, the rest in the chain of
    // DIFAT sectors, each naming as many as it holds less one, whose last number leads on.
    const quint32 fatSectors = u32(f, 44);
    if (fatSectors > sectorCount)
        return false;
    QVector<quint32> fatList;
    for (int i = 0; i < kHeaderDifatEntries && quint32(fatList.size()) < fatSectors; ++i)
        fatList << u32(f, 76 + 4 * i);
    // Each DIFAT sector names one number fewer than it holds, 127 for 512-byte sectors; its last
    // number leads to the next.
    const int perDifat = m_sectorSize / 4 - 1;
    quint32 difat = u32(f, 68);
    for (quint64 steps = 0; quint32(fatList.size()) < fatSectors; ++steps) {
        // Steps are bounded by the file's sector count, so a DIFAT chain that loops ends in
        // refusal.
        if (difat > kMaxRegularSector || steps > sectorCount)
            return false;
        const QByteArray part = sector(difat);
        if (part.size() != m_sectorSize)
            return false;
        for (int i = 0; i < perDifat && quint32(fatList.size()) < fatSectors; ++i)
            fatList << u32(part, 4 * i);
        difat = u32(part, 4 * perDifat);
    }
    for (quint32 number : std::as_const(fatList)) {
        const QByteArray part = sector(number);
        if (number > kMaxRegularSector || part.size() != m_sectorSize)
            return false;
        // Each allocation sector adds sectorSize / 4 entries to the table.
        appendNumbers(m_fat, part);
    }

    const std::optional<QByteArray> directory = wholeChain(u32(f, 48));
    if (!directory || directory->isEmpty())
        return false;
    for (qsizetype at = 0; at + kEntrySize <= directory->size(); at += kEntrySize) {
        Entry entry;
        // The name length is in bytes, capped at 64; characters are read two bytes at a time up to
        // the first zero.
        const int nameBytes = std::min<int>(u16(*directory, at + 64), 64);
        QString name;
        for (int i = 0; i + 1 < nameBytes; i += 2) {
            const char16_t c = u16(*directory, at + i);
            if (c == 0)
                break;
            name += QChar(c);
        }
        entry.name = name;
        entry.type = quint8((*directory)[at + 66]);
        entry.start = u32(*directory, at + 116);
        entry.size = u32(*directory, at + 120);
        // Version 4 files keep 64-bit sizes; version 3 ones may leave junk in the upper half.
        if (sectorShift == 12)
            entry.size |= quint64(u32(*directory, at + 124)) << 32;
        m_entries << entry;
    }
    // The first entry must be the root, type 5.
    if (m_entries.isEmpty() || m_entries[0].type != 5)
        return false;

    // The small streams live in the mini stream (the root's own chain), in 64-byte units, allocated by
    // the mini table.
    const Entry& root = m_entries[0];
    // With an empty root there is no mini stream, and no small stream can be read.
    if (root.size > 0 && root.start != kEndOfChain) {
        const quint32 miniFatStart = u32(f, 60);
        // When no mini table is named, m_miniFat stays empty and any small stream fails in chain,
        // since every start lies past the table.
        if (miniFatStart != kEndOfChain && miniFatStart != kFreeSector) {
            const std::optional<QByteArray> miniFat = wholeChain(miniFatStart);
            if (!miniFat)
                return false;
            appendNumbers(m_miniFat, *miniFat);
        }
        const std::optional<QByteArray> mini =
            chain(m_fat, root.start, root.size, m_sectorSize, [this](quint32 at) { return sector(at); });
        if (!mini)
            return false;
        m_miniStream = *mini;
    }
    return true;
}

std::optional<QByteArray> CompoundFile::stream(const QString& name) const {
    // The root at index 0 is skipped; only stream entries count, and the first matching name wins.
    for (qsizetype i = 1; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.type != 2 || entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (entry.size == 0)
            return QByteArray();
        // Sizes below the cutoff live in the mini stream; a size equal to it uses regular sectors.
        if (entry.size < m_miniCutoff) {
            return chain(m_miniFat, entry.start, entry.size, kMiniSectorSize, [this](quint32 at) {
                // Mini unit 5 begins at 5 * 64 = 320 in the mini stream; a unit past its end reads
                // as empty and fails the chain.
                const qint64 offset = qint64(at) * kMiniSectorSize;
                return offset < m_miniStream.size() ? m_miniStream.mid(offset, kMiniSectorSize) : QByteArray();
            });
        }
        return chain(m_fat, entry.start, entry.size, m_sectorSize, [this](quint32 at) { return sector(at); });
    }
    return std::nullopt;
}

} // namespace dao
