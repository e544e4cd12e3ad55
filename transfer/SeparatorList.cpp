/*
 * Holds the fixed list of separators with its helpers: text and byte by index, a guess of a file's
 * column separator, a preview of a file's head, and a field length limit parsed from user text.
 * Index 0 is the row break, counted only as a CR LF pair; every other entry stands for one byte.
 */
#include "transfer/SeparatorList.h"

#include "platform/dbload/OutsideText.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace transfer {

namespace {

// With `counted` false, as for '.', '!', '-' and the blank, an entry is never guessed, though it
// can still be chosen by index.
struct Separator {
    const char* text; // UTF-8
    char byte;
    bool counted;
};

constexpr std::array<Separator, SeparatorCount> kSeparators = {{
    {"Return  \u00b6", '\r', true},
    {"Tab     \u00bb", '\t', true},
    {",", ',', true},
    {".", '.', false},
    {"!", '!', false},
    {"&", '&', true},
    {"$", '$', true},
    {"%", '%', true},
    {"(", '(', true},
    {")", ')', true},
    {"*", '*', true},
    {"+", '+', true},
    {"-", '-', false},
    {"/", '/', true},
    {":", ':', true},
    {";", ';', true},
    {"<", '<', true},
    {"=", '=', true},
    {">", '>', true},
    {"?", '?', true},
    {"@", '@', true},
    {"[", '[', true},
    {"]", ']', true},
    {"^", '^', true},
    {"Leerzeichen ' '", ' ', false},
    {"_", '_', true},
    {"`", '`', true},
    {"{", '{', true},
    {"}", '}', true},
    {"|", '|', true},
    {"~", '~', true},
    {"#", '#', true},
}};

bool inList(int index) {
    return index >= 0 && index < SeparatorCount;
}

} // namespace

QString SeparatorText(int index) {
    return inList(index) ? QString::fromUtf8(kSeparators[size_t(index)].text) : QString();
}

std::optional<char> SeparatorByte(int index) {
    if (!inList(index))
        return std::nullopt;
    return kSeparators[size_t(index)].byte;
}

int GuessColumnSeparator(const QByteArray& file, int rowSeparator) {
    // A UTF-16 text has its separators in two bytes each; counted as characters they are what they are.
    const QByteArray head = dbload::hasUtf16ByteOrderMark(file) ? dbload::decodeOutsideText(file).toUtf8() : file;
    std::array<int, SeparatorCount> counts{};
    for (int i = 0; i < head.size(); ++i) {
        const char c = head[i];
        // A CR counts for index 0 only when an LF follows; a lone CR counts for nothing.
        if (c == '\r') {
            if (i + 1 < head.size() && head[i + 1] == '\n')
                ++counts[0];
            continue;
        }
        // Index 0 is left out here, so its '\r' byte is counted only by the pair rule above.
        for (int s = 1; s < SeparatorCount; ++s) {
            if (kSeparators[size_t(s)].counted && kSeparators[size_t(s)].byte == c)
                ++counts[size_t(s)];
        }
    }
    // The most frequent entry wins, the earlier one on a tie, and the row separator is never
    // picked. For example, 5 ';' and 5 ',' give ',' (index 2). With nothing counted the guess is
    // 1, the tab.
    int best = -1;
    for (int s = 0; s < SeparatorCount; ++s) {
        if (s != rowSeparator && counts[size_t(s)] > 0 && (best < 0 || counts[size_t(s)] > counts[size_t(best)]))
            best = s;
    }
    return best < 0 ? 1 : best;
}

QString PreviewText(const QByteArray& head) {
    // The head may end inside a UTF-8 sequence; the rest of that character is beyond the preview.
    QString text = dbload::decodeOutsideText(head);
    // When the whole head is not valid UTF-8, up to three trailing bytes are cut to find a valid
    // prefix. If none is valid, the text decoded from the whole head stays.
    for (int cut = 1; cut <= 3 && cut < head.size(); ++cut) {
        if (!dbload::isValidUtf8(head) && dbload::isValidUtf8(head.left(head.size() - cut))) {
            text = dbload::decodeOutsideText(head.left(head.size() - cut));
            break;
        }
    }
    QString preview;
    preview.reserve(std::min<qsizetype>(text.size() * 2, PreviewMaxCharacters));
    // A tab shows as », and a CR before LF gets ¶ ahead of it, so one character can add two. The
    // loop may pass the limit by one; left() trims that.
    for (qsizetype i = 0; i < text.size() && preview.size() < PreviewMaxCharacters; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t')) {
            preview += QChar(0x00BB);
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            preview += QChar(0x00B6);
            preview += c;
        } else {
            preview += c;
        }
    }
    return preview.left(PreviewMaxCharacters);
}

// Only the leading ASCII digits after an optional sign count, capped at 1000000 as they are read
// so the value cannot overflow. A negative, zero or digitless text gives 254, and anything from
// 1024 up gives 1024. For example, " 300abc" gives 300 and "-5" gives 254.
int ParseMaxFieldLength(const QString& text) {
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    qsizetype i = 0;
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    if (negative || trimmed.startsWith(QLatin1Char('+')))
        ++i;
    for (; i < trimmed.size() && trimmed[i].isDigit() && trimmed[i].unicode() < 128; ++i)
        value = std::min<qint64>(value * 10 + (trimmed[i].unicode() - '0'), 1000000);
    if (negative || value <= 0)
        return 254;
    return value >= 1024 ? 1024 : int(value);
}

// An unreadable file gives an empty head; otherwise it gives at most PreviewBytes bytes from its
// start.
QByteArray ReadFileHead(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(PreviewBytes);
}

} // namespace transfer
