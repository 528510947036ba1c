#include "item/ListingOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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
    // Entries of file names alone (UTF-8).
    struct Case {
        std::vector<std::string> files, sorted;
    };
    const Case cases[] = {
        {{}, {}},
        {{"beta", "Alpha", "alpha2", "Zed"}, {"Alpha", "alpha2", "beta", "Zed"}},
        // Equal but for case: case by case, whatever came first.
        {{"knife", "Knife", "KNIFE"}, {"KNIFE", "Knife", "knife"}},
        {{"KNIFE", "knife", "Knife"}, {"KNIFE", "Knife", "knife"}},
        // A shorter text before the longer one it starts.
        {{"Pipe Wrench", "Pipe"}, {"Pipe", "Pipe Wrench"}},
        // The Y with diaeresis folds as its small letter, the micro sign as
        // Greek mu, after it; the Kelvin sign as k, a fullwidth capital as
        // its small letter.
        {{"\u039Cu", "\u00B5t", "\u00FFb", "\u0178a"},
         {"\u0178a", "\u00FFb", "\u00B5t", "\u039Cu"}},
        {{"\u212Aey", "key", "KEY"}, {"KEY", "key", "\u212Aey"}},
        {{"\uFF21b", "\uFF41a"}, {"\uFF41a", "\uFF21b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.empty() ? std::string() : c.files.front());
        std::vector<pw::ItemListEntry> entries;
        for (const auto& file : c.files)
            entries.push_back({file, file});
        EXPECT_EQ(sortedFiles(entries), c.sorted);
    }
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
        {u'A', u'a'},
        {u'z', u'z'},
        {0xC0, 0xE0},
        {0xD7, 0xD7},
        {0xDE, 0xFE},
        {0xDF, 0xDF},
        {0x160, 0x161},
        {0x152, 0x153},
        {0x17D, 0x17E},
        {0x178, 0xFF},
        {0xB5, 0x3BC},
        {0x20AC, 0x20AC},
        // Beyond the code page, as Unicode folds them.
        {0x17F, u's'},
        {0x130, 0x130},
        {0x131, 0x131},
        {0x1E9E, 0xDF},
        {0x212A, u'k'},
        {0x212B, 0xE5},
        {0x3C2, 0x3C3},
        {0x39C, 0x3BC},
        {0xFF21, 0xFF41},
        {0xFF41, 0xFF41},
    };
    for (auto [c, folded] : cases) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(pw::foldListingUnit(c), folded);
    }
}

} // namespace

// The sort keys give the order of the plain comparison of the window's texts,
// whatever the names and file names hold, and keep equal texts in their order;
// a text built from pieces sorts as the whole.
TEST(ListingOrder, KeysSortAsTheComparisonOfTexts) {
    // Letters in both cases, code page bytes beyond ASCII, UTF-8 of two and
    // four bytes (a surrogate pair), and bytes that are not UTF-8.
    const std::string nameBytes[] = {"a",    "A",    "b",    "B",    " ",    "\xC9",
                                     "\xE9", "\x8A", "\x9A", "\x80", "\xFF", "\xB5"};
    const std::string filePieces[] = {"a",           "A",        "b",    "\xC3\x84",
                                      "\xC3\xA4",    "\xCE\xA3", "\xFF", "\xF0\x9F\x98\x80",
                                      "\xE2\x82\xAC"};
    std::mt19937 random(7);
    auto pick = [&](const auto& pieces, std::size_t most) {
        std::string text;
        for (std::size_t n = random() % (most + 1); n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<pw::ItemListEntry> entries;
        pw::ListingKeys pieces;
        for (int i = random() % 40; i > 0; --i) {
            std::string name = pick(nameBytes, 3), file = pick(filePieces, 2) + ".pro";
            bool named = random() % 4 != 0;
            entries.push_back(named ? entry(name, file) : pw::ItemListEntry{file, file});
            if (named) {
                pieces.addCodePage(name);
                pieces.addCodePage(" - ");
            }
            pieces.addFileName(file);
            pieces.endEntry();
        }
        std::vector<std::size_t> expected(entries.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            return pw::listingSortsBefore(entries[a], entries[b]);
        });
        ASSERT_EQ(pw::listingOrder(entries), expected) << "round " << round;
        ASSERT_EQ(pieces.order(), expected) << "round " << round;
    }
}
