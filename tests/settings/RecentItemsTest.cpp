#include "settings/RecentItems.h"
#include "settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pw::RecentItem;

namespace {

std::vector<RecentItem> items(int from, int to) {
    std::vector<RecentItem> made;
    for (int i = from; i <= to; ++i)
        made.push_back({"items/" + std::to_string(i) + ".pro", i % 2 ? "proto/items/x.pro" : ""});
    return made;
}

// The newest first, each item once, ten at most.
TEST(RecentItems, AnItemOpenedGoesFirstOnceAndTheOldestDropOut) {
    EXPECT_EQ(pw::withRecentItem({}, {"a.pro", ""}), (std::vector<RecentItem>{{"a.pro", ""}}));
    // Opened again: moved to the front, not doubled.
    EXPECT_EQ(pw::withRecentItem({{"a.pro", ""}, {"b.pro", ""}, {"c.pro", ""}}, {"c.pro", ""}),
              (std::vector<RecentItem>{{"c.pro", ""}, {"a.pro", ""}, {"b.pro", ""}}));
    // The same file through the layers is another entry: it opens another way.
    EXPECT_EQ(pw::withRecentItem({{"a.pro", ""}}, {"a.pro", "proto/items/a.pro"}).size(), 2u);
    const auto full = pw::withRecentItem(items(1, 10), {"new.pro", ""});
    ASSERT_EQ(full.size(), 10u);
    EXPECT_EQ(full.front().path, "new.pro");
    EXPECT_EQ(full.back().path, "items/9.pro");
}

TEST(RecentItems, StoredListsAndGeometryReadBack) {
    settings_test::ScratchRegistry scratch;
    pw::Registry& registry = scratch.registry();
    EXPECT_TRUE(pw::readRecentItems(registry).empty());
    EXPECT_EQ(pw::readOpenWindowGeometry(registry), "");

    pw::writeRecentItems(registry, items(1, 4));
    EXPECT_EQ(pw::readRecentItems(registry), items(1, 4));
    // A shorter list later: the entries beyond its count are not read.
    pw::writeRecentItems(registry, items(7, 8));
    EXPECT_EQ(pw::readRecentItems(registry), items(7, 8));
    pw::writeRecentItems(registry, items(1, 12));
    EXPECT_EQ(pw::readRecentItems(registry), items(1, 10));

    pw::writeOpenWindowGeometry(registry, "AdnQywADAAA=");
    EXPECT_EQ(pw::readOpenWindowGeometry(registry), "AdnQywADAAA=");
}

} // namespace
