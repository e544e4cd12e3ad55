/*
 * Answers questions about folders and the machine from the environment, the user's XDG
 * configuration and Linux calls. Each folder function builds its path from an environment variable
 * with a home-based fallback and ends it with "/". The name, network and CD-ROM queries ask
 * gethostname and statfs. Function-local statics hold test overrides: while one is set it is
 * returned instead of asking the system. No call depends on another having run first.
 */
#include "platform/system/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>
#include <unistd.h>

namespace sys {
namespace {

// A function-local static exists from its first use, whatever order the file's statics start in;
// nullopt means the system is asked.
std::optional<QString>& computerNameOverride() {
    static std::optional<QString> name;
    return name;
}

std::optional<bool>& networkOverride() {
    static std::optional<bool> network;
    return network;
}

// statfs f_type values of the network file systems (linux/magic.h).
constexpr unsigned long kNfsMagic = 0x6969;
constexpr unsigned long kSmbMagic = 0x517B;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;
// ... and of the CD-ROM file systems.
constexpr unsigned long kIsoFsMagic = 0x9660;
constexpr unsigned long kUdfMagic = 0x15013346;

// Appends only when the slash is missing, so "/data" and "/data/" both give "/data/".
QString withSlash(QString folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Trimmed so that a variable set only to spaces counts as unset; the bytes are decoded with the
// local 8-bit codec.
QString environmentFolder(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name)).trimmed();
}

// XDG_DATA_HOME="/x" gives "/x/"; unset or blank gives "<home>/.local/share/".
QString dataHome() {
    const QString data = environmentFolder("XDG_DATA_HOME");
    if (!data.isEmpty())
        return withSlash(data);
    return withSlash(QDir::homePath()) + QStringLiteral(".local/share/");
}

} // namespace

QString WindowsFolder() {
    const QString windows = environmentFolder("KORVALISTO_WINDOWS_DIR");
    if (!windows.isEmpty())
        return withSlash(windows);
    return dataHome() + QStringLiteral("QVT/windows/");
}

QString SystemFolder() {
    return WindowsFolder() + QStringLiteral("system/");
}

namespace {

// The desktop folder that the user's "user-dirs.dirs" names (as `xdg-user-dir DESKTOP` reads it): a line
// XDG_DESKTOP_DIR="$HOME/Schreibtisch" or with an absolute path; empty when the file names none.
QString userDirsDesktop() {
    // The configuration folder follows the same rule as dataHome: $XDG_CONFIG_HOME when set, else
    // "<home>/.config/".
    const QString config = environmentFolder("XDG_CONFIG_HOME");
    QFile file((config.isEmpty() ? withSlash(QDir::homePath()) + QStringLiteral(".config/") : withSlash(config)) +
               QStringLiteral("user-dirs.dirs"));
    // A missing or unreadable file gives empty, and DesktopFolder then falls back to
    // <home>/Desktop/.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString found;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Only lines starting with the key itself are read, so comments and the other XDG_*_DIR
        // entries are skipped.
        if (!line.startsWith(QLatin1String("XDG_DESKTOP_DIR=")))
            continue;
        // 16 is the length of "XDG_DESKTOP_DIR=", so only the value remains.
        QString value = line.mid(16).trimmed();
        // Quotes are stripped only as a pair: "\"$HOME/Desk\"" becomes $HOME/Desk.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // "$HOME/Schreibtisch" becomes "<home>/Schreibtisch"; a value that is still not absolute
        // after this is ignored below.
        if (value.startsWith(QLatin1String("$HOME")))
            value = QDir::homePath() + value.mid(5);
        // A desktop that is the home folder itself means none of its own.
        if (value.startsWith(u'/') && QDir::cleanPath(value) != QDir::cleanPath(QDir::homePath()))
            found = value;
    }
    // The loop does not stop at the first match, so the last accepted line of the file wins.
    return found;
}

} // namespace

QString DesktopFolder() {
    QString desktop = environmentFolder("XDG_DESKTOP_DIR");
    if (desktop.isEmpty())
        desktop = userDirsDesktop();
    if (!desktop.isEmpty())
        return withSlash(desktop);
    return withSlash(QDir::homePath()) + QStringLiteral("Desktop/");
}

QString ApplicationsFolder() {
    return dataHome() + QStringLiteral("applications/");
}

QString ExecutableFolder() {
    // /proc/self/exe links to the running binary; the result is empty when the link cannot be
    // read.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (exe.isEmpty())
        return {};
    return withSlash(QFileInfo(exe).absolutePath());
}

QString ComputerName() {
    if (computerNameOverride())
        return *computerNameOverride();
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the last byte
    // stays a terminator even for a truncated name.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name).trimmed();
}

namespace {

// The statfs type of the file system holding `folder`, or 0 when it cannot be read.
unsigned long fileSystemType(const QString& folder) {
    struct statfs info {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return 0;
    // Narrowing to 32 unsigned bits first means that a value with its top bit set, such as
    // kCifsMagic, still compares equal even if f_type is a signed type.
    return static_cast<unsigned long>(static_cast<unsigned int>(info.f_type));
}

std::optional<bool>& cdromOverride() {
    static std::optional<bool> cdrom;
    return cdrom;
}

} // namespace

bool IsNetworkFolder(const QString& folder) {
    if (networkOverride())
        return *networkOverride();
    // A failed statfs gives 0, which matches no type, so an unreadable folder counts as not on the
    // network.
    const unsigned long type = fileSystemType(folder);
    return type == kNfsMagic || type == kSmbMagic || type == kCifsMagic || type == kSmb2Magic;
}

bool IsCdRomFolder(const QString& folder) {
    if (cdromOverride())
        return *cdromOverride();
    // Here too a failed statfs gives 0, which matches neither type, so an unreadable folder counts
    // as not a CD-ROM.
    const unsigned long type = fileSystemType(folder);
    return type == kIsoFsMagic || type == kUdfMagic;
}

void setCdRomFolderOverride(std::optional<bool> cdrom) {
    cdromOverride() = cdrom;
}

void setComputerNameOverride(std::optional<QString> name) {
    computerNameOverride() = std::move(name);
}

void setNetworkFolderOverride(std::optional<bool> network) {
    networkOverride() = network;
}

} // namespace sys
