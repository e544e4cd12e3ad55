/*
 * Tests the system queries: the executable's folder, the computer name, the network and CD-ROM
 * checks, and the installation folders taken from the environment. For the name and both checks an
 * override replaces the real answer while it is set, and std::nullopt brings the real answer back.
 */
#include "platform/system/System.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

TEST(System, ExecutableFolderIsTheFolderOfThisTest) {
    const QString folder = sys::ExecutableFolder();
    ASSERT_TRUE(folder.endsWith('/'));
    // One byte is kept free because readlink does not write a terminating zero.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    // Folder plus file name must rebuild the path of the running executable, so the folder is its
    // directory with a trailing slash.
    EXPECT_EQ(folder + QFileInfo(QString::fromLocal8Bit(exe)).fileName(), QString::fromLocal8Bit(exe));
}

TEST(System, ComputerNameIsTheHostNameUnlessOverridden) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(sys::ComputerName(), QString::fromLocal8Bit(host));
    // An empty string is an override of its own, not a reset: the name becomes empty.
    sys::setComputerNameOverride(QString());
    EXPECT_EQ(sys::ComputerName(), QString());
    sys::setComputerNameOverride(std::nullopt);
    EXPECT_EQ(sys::ComputerName(), QString::fromLocal8Bit(host));
}

TEST(System, LocalTemporaryFolderIsNoNetworkFolder) {
    TempFolder dir;
    EXPECT_FALSE(sys::IsNetworkFolder(dir.path()));
    sys::setNetworkFolderOverride(true);
    EXPECT_TRUE(sys::IsNetworkFolder(dir.path()));
    sys::setNetworkFolderOverride(std::nullopt);
    EXPECT_FALSE(sys::IsNetworkFolder(dir.path()));
}

TEST(System, LocalTemporaryFolderIsNoCdRom) {
    TempFolder dir;
    EXPECT_FALSE(sys::IsCdRomFolder(dir.path()));
    sys::setCdRomFolderOverride(true);
    EXPECT_TRUE(sys::IsCdRomFolder(dir.path()));
    sys::setCdRomFolderOverride(std::nullopt);
    EXPECT_FALSE(sys::IsCdRomFolder(dir.path()));
}

TEST(System, InstallationFoldersFollowTheEnvironment) {
    struct Case {
        const char* windows;
        const char* dataHome;
        const char* desktop;
        QString expectWindows, expectDesktop, expectApplications;
    };
    const QString home = QDir::homePath() + '/';
    // An empty variable counts as unset. The windows folder falls back to XDG_DATA_HOME plus
    // "QVT/windows/", then to ".local/share" under home. The desktop falls back to "Desktop" in
    // home, and every result ends in '/'.
    const Case cases[] = {
        {"/tmp/w", "/tmp/d", "/tmp/desk", "/tmp/w/", "/tmp/desk/", "/tmp/d/applications/"},
        {"", "/tmp/d/", "", "/tmp/d/QVT/windows/", home + "Desktop/", "/tmp/d/applications/"},
        {"", "", "", home + ".local/share/QVT/windows/", home + "Desktop/", home + ".local/share/applications/"},
    };
    for (const Case& c : cases) {
        qputenv("KORVALISTO_WINDOWS_DIR", c.windows);
        qputenv("XDG_DATA_HOME", c.dataHome);
        qputenv("XDG_DESKTOP_DIR", c.desktop);
        EXPECT_EQ(sys::WindowsFolder(), c.expectWindows);
        EXPECT_EQ(sys::SystemFolder(), c.expectWindows + "system/");
        EXPECT_EQ(sys::DesktopFolder(), c.expectDesktop);
        EXPECT_EQ(sys::ApplicationsFolder(), c.expectApplications);
    }
    // The variables are removed so that later tests see the environment without them.
    qunsetenv("KORVALISTO_WINDOWS_DIR");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DESKTOP_DIR");
}
