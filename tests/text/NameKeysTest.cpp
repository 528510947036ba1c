/*
 * Pins down how ID texts and numeric IDs turn into message keys, and which list indices have an
 * entry. Text rules work on characters and so accept empty or negative texts, while numeric rules
 * do 32-bit arithmetic. Lookups that can miss return an optional, so an empty string and no entry
 * stay different results. The tests share no state and can run in any order.
 */
#include "text/NameKeys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct KeyCase {
    const char* rule;
    // Holds the key functions under one signature, so a single table can drive them all; the ID
    // literal converts to a string_view at the call.
    std::function<std::string(std::string_view)> key;
    const char* id;
    const char* expected;
};

// Keys are joined from the ID text exactly as the field holds it.
TEST(NameKeys, KeysFromIdTexts) {
    // Calibre pads a single digit to two, so 7 gives 307 and 12 gives 312, while damage type does
    // not: 4 gives 254. The shown default ammo rule swaps only the exact text 17821695 for 0
    // before adding 00; 178216950 merely starts with it and stays whole.
    const KeyCase cases[] = {
        {"material", pw::materialKey, "3", "103"},
        {"material", pw::materialKey, "-1", "10-1"},
        {"material", pw::materialKey, "", "10"},
        {"damage type", pw::damageTypeKey, "4", "254"},
        {"damage type", pw::damageTypeKey, "12", "2512"},
        {"calibre", pw::calibreKey, "7", "307"},
        {"calibre", pw::calibreKey, "12", "312"},
        {"calibre", pw::calibreKey, "-1", "3-1"},
        {"calibre", pw::calibreKey, "", "3"},
        {"projectile", pw::projectileKey, "5", "500"},
        {"projectile", pw::projectileKey, "300", "30000"},
        {"default ammo", pw::defaultAmmoKey, "40", "4000"},
        {"default ammo", pw::defaultAmmoKey, "-1", "-100"},
        {"default ammo", pw::defaultAmmoKey, "17821695", "1782169500"},
        {"shown default ammo", pw::shownDefaultAmmoKey, "17821695", "000"},
        {"shown default ammo", pw::shownDefaultAmmoKey, "178216950", "17821695000"},
        {"shown default ammo", pw::shownDefaultAmmoKey, "40", "4000"},
        {"typed description", pw::typedDescriptionKey, "100", "101"},
        {"typed description", pw::typedDescriptionKey, "150", "101"},
        {"typed description", pw::typedDescriptionKey, "5", "51"},
        {"typed description", pw::typedDescriptionKey, "0", "01"},
        {"typed description", pw::typedDescriptionKey, "", "1"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since all rows share one assertion.
        SCOPED_TRACE(std::string(c.rule) + " of '" + c.id + "'");
        EXPECT_EQ(c.key(c.id), c.expected);
    }
}

TEST(NameKeys, MaterialFallbackOnlyForNegativeTexts) {
    EXPECT_EQ(pw::materialFallbackKey("-1"), "10");
    // The leading minus alone decides; no digits need follow it.
    EXPECT_EQ(pw::materialFallbackKey("-"), "10");
    EXPECT_EQ(pw::materialFallbackKey("5"), std::nullopt);
    EXPECT_EQ(pw::materialFallbackKey(""), std::nullopt); // no first character
}

TEST(NameKeys, ItemTextKeysWrapAtThe32BitLimit) {
    EXPECT_EQ(pw::itemNameKey(100), "100");
    EXPECT_EQ(pw::itemDescriptionKey(100), "101");
    EXPECT_EQ(pw::itemDescriptionKey(150), "151"); // unlike the typed rule
    EXPECT_EQ(pw::itemDescriptionKey(-1), "0");
    // One past the largest int wraps to the smallest. Plain signed addition would be undefined
    // here.
    EXPECT_EQ(pw::itemDescriptionKey(2147483647), "-2147483648");
}

TEST(NameKeys, ProjectileFileChoice) {
    const std::pair<int, pw::ProjectileFile> cases[] = {
        {1, pw::ProjectileFile::ProCrit}, {5, pw::ProjectileFile::ProMisc},
        {0, pw::ProjectileFile::None},    {255, pw::ProjectileFile::None},
        {2, pw::ProjectileFile::None},
    };
    for (auto [choice, file] : cases) {
        SCOPED_TRACE(choice);
        // Unlisted choices such as 2 give None, just as 255 does.
        EXPECT_EQ(pw::projectileFileOf(choice), file);
    }
}

TEST(NameKeys, StatisticAndCalibreListsEndWhereTheListsEnd) {
    EXPECT_EQ(pw::statKey(0), "100");
    EXPECT_EQ(pw::statKey(37), "137");
    EXPECT_EQ(pw::statKey(38), std::nullopt);
    EXPECT_EQ(pw::statKey(-2), std::nullopt); // the first list's extra entry is no message
    EXPECT_EQ(pw::calibreListKey(18), "318");
    EXPECT_EQ(pw::calibreListKey(19), "319"); // a mod may add calibres
    EXPECT_EQ(pw::calibreListKey(99), "399");
    // Keys are 300 plus the index, so 99 gives 399 and 100 would leave the 300s.
    EXPECT_EQ(pw::calibreListKey(100), std::nullopt);
    EXPECT_EQ(pw::calibreListKey(-1), std::nullopt);
}

TEST(NameKeys, FixedListsHaveTheirEntriesAndNoMore) {
    EXPECT_EQ(pw::attackModeName(2), ""); // an entry without text is still an entry
    EXPECT_EQ(pw::attackModeName(8), "Burst(Flame)");
    EXPECT_EQ(pw::attackModeName(9), std::nullopt);
    EXPECT_EQ(pw::weaponLooksName(10), "Rocket Launcher");
    EXPECT_EQ(pw::weaponLooksName(11), std::nullopt);
    EXPECT_EQ(pw::projectileFileName(1), "pro_crit.msg");
    EXPECT_EQ(pw::projectileFileName(5), "pro_misc.msg");
    EXPECT_EQ(pw::projectileFileName(255), "None");
    // Index 7 lies within the list but has no text; 256 is past its end.
    EXPECT_EQ(pw::projectileFileName(7), "");
    EXPECT_EQ(pw::projectileFileName(256), std::nullopt);
}

TEST(NameKeys, ListEntryByLineIndex) {
    const std::vector<std::string> lines = {"a.frm", "", "c.frm"};
    EXPECT_EQ(pw::listEntry(lines, 0), "a.frm");
    EXPECT_EQ(pw::listEntry(lines, 1), ""); // an empty line is an entry
    // Indices start at 0, so the line count itself is the first one out of range.
    EXPECT_EQ(pw::listEntry(lines, 3), std::nullopt);
    EXPECT_EQ(pw::listEntry(lines, -1), std::nullopt);
}

} // namespace
