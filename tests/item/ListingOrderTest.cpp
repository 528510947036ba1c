#include "item/ListingOrder.h"

#include <gtest/gtest.h>

namespace {

pw::ItemListEntry entry(const std::string& name, const std::string& file) {
    return {file, name + " - " + file};
}

std::vector<std::string> sortedFiles(std::vector<pw::ItemListEntry> entries) {
    pw::sortListing(entries);
    std::vector<std::string> files;
    for (const auto& e : entries)
        files.push_back(e.fileName);
    return files;
}

TEST(ListingOrder, IgnoresCaseFirstThenOrdersByCase) {
    // Zed before alpha would be the byte order; "Beta" and "beta" differ only in case.
    EXPECT_EQ(sortedFiles({entry("beta", "4.pro"), entry("Zed", "1.pro"), entry("alpha", "2.pro"),
                           entry("Beta", "3.pro")}),
              (std::vector<std::string>{"2.pro", "3.pro", "4.pro", "1.pro"}));
}

TEST(ListingOrder, ComparesCharactersNotCodePageBytes) {
    // 0x80 is the euro sign (U+20AC), after every Latin-1 letter; 0xC9 É folds to é.
    EXPECT_EQ(sortedFiles({entry("\x80uro", "1.pro"), entry("\xE9ta", "2.pro"),
                           entry("\xC9tz", "3.pro"), entry("zinc", "4.pro")}),
              (std::vector<std::string>{"4.pro", "2.pro", "3.pro", "1.pro"}));
    // Š (0x8A) and š (0x9A) are one letter ignoring case.
    EXPECT_EQ(sortedFiles({entry("\x9A"
                                 "b",
                                 "1.pro"),
                           entry("\x8A"
                                 "a",
                                 "2.pro")}),
              (std::vector<std::string>{"2.pro", "1.pro"}));
}

TEST(ListingOrder, FileNamesAreUtf8AndEntriesWithoutNamesSortByFile) {
    EXPECT_EQ(
        sortedFiles({{"b.pro", "b.pro"}, {"\xC3\x84.pro", "\xC3\x84.pro"}, {"A.pro", "A.pro"}}),
        (std::vector<std::string>{"A.pro", "b.pro", "\xC3\x84.pro"}));
}

TEST(ListingOrder, FoldsTheLettersOfTheCodePage) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'},   {u'z', u'z'},  {0xC0, 0xE0},   {0xD7, 0xD7},
        {0xDE, 0xFE},   {0xDF, 0xDF},  {0x160, 0x161}, {0x152, 0x153},
        {0x17D, 0x17E}, {0x178, 0xFF}, {0xB5, 0x3BC},  {0x20AC, 0x20AC},
    };
    for (auto [c, folded] : cases) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(pw::foldListingUnit(c), folded);
    }
}

} // namespace
