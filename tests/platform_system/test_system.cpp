#include "platform/system/System.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

TEST(System, ExecutableFolderIsTheFolderOfThisTest) {
    const QString folder = sys::ExecutableFolder();
    ASSERT_TRUE(folder.endsWith('/'));
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    EXPECT_EQ(folder + QFileInfo(QString::fromLocal8Bit(exe)).fileName(), QString::fromLocal8Bit(exe));
}

TEST(System, ComputerNameIsTheHostNameUnlessOverridden) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(sys::ComputerName(), QString::fromLocal8Bit(host));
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
