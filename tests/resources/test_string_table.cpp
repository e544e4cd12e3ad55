#include "resources/StringTable.h"

#include <gtest/gtest.h>

using resources::LoadString;

TEST(StringTable, KnownTextsByNumber) {
    EXPECT_EQ(LoadString(1000), QStringLiteral("Hinweis"));
    EXPECT_EQ(LoadString(57344), QStringLiteral("Korvalisto"));
    EXPECT_TRUE(LoadString(999999).isEmpty());
    EXPECT_FALSE(resources::HasString(999999));
}

TEST(StringTable, EveryStringIsLoadable) {
    // Loading the table fails hard on a number that stands twice in the string files.
    const QList<int> ids = resources::AllStringIds();
    ASSERT_FALSE(ids.isEmpty());
    for (int id : ids)
        EXPECT_TRUE(resources::HasString(id)) << id;
}
