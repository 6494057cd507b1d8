/*
 * Checks the tag table from registration to lookup: registering reserves an entry whose tag reads
 * 0, and storing fills that entry, replaces an earlier one or adds a new one.
 */
#include <gtest/gtest.h>

#include "exif/tag_table.h"

TEST(TagTable, RegisteredTagsReadAsAbsentUntilStoredAndLaterEntriesReplace) {
    TagTable table;
    table.Register(271);
    table.Register(272);
    // A second registration of 271 adds nothing, hence the size of 2.
    table.Register(271);
    EXPECT_EQ(table.Size(), 2u);
    ASSERT_NE(table.Find(271), nullptr);
    EXPECT_EQ(table.Find(271)->tag, 0);
    EXPECT_EQ(table.Find(9999), nullptr);

    table.Store(TagEntry{272, 2, 6, 40});
    table.Store(TagEntry{9999, 3, 1, 8});
    table.Store(TagEntry{272, 2, 9, 60});
    EXPECT_EQ(table.Size(), 3u);
    const TagEntry* model = table.Find(272);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->count, 9);
    EXPECT_EQ(model->valuePosition, 60);
    ASSERT_NE(table.Find(9999), nullptr);
    EXPECT_EQ(table.Find(9999)->type, 3);
    EXPECT_EQ(table.Find(271)->tag, 0);
}
