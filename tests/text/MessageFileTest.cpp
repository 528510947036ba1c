/*
 * Checks how message texts are looked up, in bytes and in files on disk, and how lists are filled
 * from ranges of keys. The reference is the scan: pw::msgTextIn walks the brace groups in order,
 * takes the first whose content equals the key, and gives the next group found after two dropped
 * bytes. pw::MessageIndex must answer just as the scan does, so both get the same tables of cases
 * and the same random files. The tests with files write them into a TempDir first and look them up
 * by path, which also covers read blocks, letter case in file names and error texts.
 */
#include "text/MessageFile.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "support/ErrorOf.h"
#include "text/MessageIndex.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>

// Any group can match as a key, whatever its place in an entry, so odd files have results that
// look wrong but are the rule. An edit relies on the same rule to find the entry it replaces.
TEST(MessageFile, LookupFollowsTheGroupScan) {
    struct Case {
        const char* what;
        std::string content;
        std::string key;
        std::string text;
    };
    // The two bytes behind the key group are dropped without a look, normally the "{}". In
    // "{100}{Knife}\r\n{101}" they are "{K", so the next group is 101; in "{100}\r\n{}{Knife}"
    // they are the line break, so the empty group is the text. The empty key matches the "{}" of
    // "{1}{}{a}{b}", drops "{a" and gives b. A group ends at the first "}", whatever "{" it holds,
    // or at the end of the readable bytes.
    const Case cases[] = {
        {"plain entry", "{100}{}{Knife}\r\n", "100", "Knife"},
        {"entry among others", "# items\r\n{99}{}{Rock}\r\n{100}{}{Knife}\r\n{101}{}{Sharp}\r\n",
         "100", "Knife"},
        {"key not in file", "{100}{}{Knife}\r\n", "101", ""},
        {"leading zero counts", "{100}{}{Knife}\r\n", "0100", ""},
        {"leading blank counts", "{100}{}{Knife}\r\n", " 100", ""},
        {"letter case counts", "{abc}{}{Knife}\r\n", "ABC", ""},
        {"empty first match hides a later one", "{100}{}{}\r\n{100}{}{Knife}\r\n", "100", ""},
        {"first match decides", "{100}{}{Knife}\r\n{100}{}{Spear}\r\n", "100", "Knife"},
        {"text group taken as key", "{200}{}{100}\r\n{201}{}{Hammer}\r\n", "100", "201"},
        {"extra group with content", "{100}{x}{Knife}\r\n", "100", "Knife"},
        {"missing extra group", "{100}{Knife}\r\n{101}{}{Hammer}\r\n", "100", "101"},
        {"missing extra group, nothing after", "{100}{Knife}", "100", ""},
        {"two bytes dropped unseen", "{100}x{A}{B}", "100", "B"},
        {"CR LF after the key group", "{100}\r\n{}{Knife}\r\n", "100", ""},
        {"entry not at line start", "see {100}{}{Knife} here\r\n", "100", "Knife"},
        {"text over two lines", "{100}{}{Short\r\nblade}\r\n{101}{}{x}", "100", "Short\r\nblade"},
        {"brace opening inside a group", "{100}{}{a{b}\r\n", "100", "a{b"},
        {"bytes kept as they are", std::string("{100}{}{\x80\xFF\0\t}", 13), "100",
         std::string("\x80\xFF\0\t", 4)},
        {"unterminated text group", "{100}{}{Knife\r\nand more", "100", "Knife\r\nand more"},
        {"unterminated key group", "{1}{}{a}\r\n{100", "100", ""},
        {"key group ends the file", "{100}", "100", ""},
        {"byte 26 inside the text",
         "{100}{}{Kn\x1A"
         "ife}",
         "100", "Kn"},
        {"byte 26 before the entry", "{1}{}{a}\x1A{100}{}{Knife}", "100", ""},
        {"empty file", "", "100", ""},
        {"empty key matches the first empty group", "{1}{}{a}{b}", "", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pw::msgTextIn(c.content, c.key), c.text);
        // The index gets the same expected text, so its answers are tied to the table as well as
        // to the scan.
        EXPECT_EQ(pw::MessageIndex(c.content).text(c.key), c.text);
    }
}

TEST(MessageFile, ScanPiecesReportGroupBounds) {
    // The offsets: "{10}" covers bytes 1 to 4, so its end is 5; "{}" covers 5 and 6; the open
    // group starts at 7 and its end is the size, 10. From 5, msgTextAfterKey drops bytes 5 and 6
    // and reads "ab".
    std::string_view bytes = "x{10}{}{ab";
    auto first = pw::nextMsgGroup(bytes, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->content, "10");
    EXPECT_EQ(first->end, 5u);
    auto last = pw::nextMsgGroup(bytes, 7);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->content, "ab");
    EXPECT_EQ(last->end, bytes.size());
    EXPECT_FALSE(pw::nextMsgGroup(bytes, bytes.size()));
    EXPECT_EQ(pw::msgTextAfterKey(bytes, first->end), "ab");
    EXPECT_EQ(pw::msgReadableBytes("ab\x1A"
                                   "cd\x1A"),
              "ab");
}

// A file saved by another program must show at the next lookup, so the second write to the same
// path has to change the answer from Knife to Dagger.
TEST(MessageFile, ReadsTheFileAnewOnEveryLookup) {
    TempDir dir;
    auto path = dir.write("pro_item.msg", "{100}{}{Knife}\r\n");
    EXPECT_EQ(pw::getMsgText(path, "100"), "Knife");
    dir.write("pro_item.msg", "{100}{}{Dagger}\r\n");
    EXPECT_EQ(pw::getMsgText(path, "100"), "Dagger");

    // Beyond any single read block, the last entry is still found.
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "{" + std::to_string(i) + "}{}{Text of entry " + std::to_string(i) + "}\r\n";
    // Guards the test itself: the entries come to 617780 bytes, well over the 131072 asked for
    // here, so the last one cannot lie in the first blocks read.
    ASSERT_GT(big.size(), 1u << 17);
    auto bigPath = dir.write("big.msg", big);
    EXPECT_EQ(pw::getMsgText(bigPath, "19999"), "Text of entry 19999");
    // The key one past the last entry means a scan to the end of the file, and an absent key gives
    // an empty text, not an error.
    EXPECT_EQ(pw::getMsgText(bigPath, "20000"), "");
}

TEST(MessageFile, HundredMebibytesWithoutAClosingBraceTakeOnePass) {
    // Every "{" opens a group that never closes. A scan that searched the rest
    // of the file again for each of them would take hours here; one pass takes
    // well under a second, also under the sanitizers.
    const std::size_t size = 100u << 20;
    // The first group of this unit is "100{", since a group runs to the first "}". It differs from
    // the key 100, so the lookup finds no match and has to go through the whole file.
    const std::string unit = "{100{}{Knife\r\n";
    std::string content;
    content.reserve(size);
    while (content.size() + unit.size() <= size)
        content += unit;
    // The unit is 14 bytes long and does not divide 100 MiB evenly; 8 opening braces fill the
    // rest.
    content.resize(size, '{');
    TempDir dir;
    auto path = dir.write("pro_item.msg", content);
    content = std::string(size, '{');

    // The clock starts after the file is written, so the limit covers the three lookups and the
    // small changes between them, not the slow setup.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pw::getMsgText(path, "100"), "");
    EXPECT_EQ(pw::msgTextIn(content, "100"), "");
    // A text group that never closes is the whole rest of the file.
    content.replace(0, 8, "{100}{}{");
    // The 8 bytes put in front close the key and the extra group and open the text. No "}"
    // follows, so the text is all that remains, the size less 8.
    EXPECT_EQ(pw::msgTextIn(content, "100").size(), size - 8);
    // The limit is far above what one pass needs, so a slow machine does not fail it, while a scan
    // that starts over at each brace does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The name on disk is in capitals and the one asked for is not, so the lookup has to match names
// itself where the file system tells case apart. A missing file and a folder in a file's place are
// errors with texts of their own, unlike a missing key.
TEST(MessageFile, FindsTheFileIgnoringCaseAndFailsWithTheIoText) {
    TempDir dir;
    dir.write("PROTO.MSG", "{300}{}{10mm}\r\n");
    std::filesystem::create_directory(dir.file("folder.msg"));
    EXPECT_EQ(pw::getMsgText(dir.file("proto.msg"), "300"), "10mm");
    EXPECT_EQ(errorOf([&] { pw::getMsgText(dir.file("stat.msg"), "100"); }), "File not found");
    EXPECT_EQ(errorOf([&] { pw::getMsgText(dir.file("folder.msg"), "100"); }),
              "File access denied");
}

// The calibre list holds the game's 19 calibres and every one a mod adds
// after them, gaps included.
TEST(MessageFile, CalibresFollowTheFile) {
    TempDir dir;
    struct Case {
        std::string content;
        std::size_t entries;
    };
    // The list starts at key 300 and has at least 19 entries, up to 318. Key 321 makes it 22 long,
    // with the absent 320 as an empty entry in between. Key 399 is still taken, for 100 entries,
    // while 400 in the second case does not lengthen the list.
    const Case cases[] = {
        {"{300}{}{None}\r\n{307}{}{7mm}\r\n", 19},
        {"{300}{}{None}\r\n{319}{}{Mod one}\r\n{321}{}{Mod three}\r\n{400}{}{Other}\r\n", 22},
        {"{399}{}{Last}\r\n", 100},
        {"", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // The old entry must be gone afterwards: were it kept, the count would be one too high.
        std::vector<std::string> entries{"stale"};
        pw::fillCalibres(entries, dir.write("proto.msg", c.content));
        // Must stop the test on a wrong count, since back() on an empty list is undefined.
        ASSERT_EQ(entries.size(), c.entries);
        // Entry n stands for key 299 + n, so the last of 22 is key 321, "Mod three". In the first
        // and the last case the last key, 318, is absent and both sides are empty.
        EXPECT_EQ(entries.back(), pw::msgTextIn(c.content, std::to_string(299 + c.entries)));
    }
}

TEST(MessageFile, FillTakesOneEntryPerKeyEvenWhenEmpty) {
    TempDir dir;
    std::string content;
    // Key 305 is left out on purpose. Its place must stay as an empty entry, because a list
    // position stands for a key: without it, each later caliber would move up by one.
    for (int key = 300; key <= 318; ++key)
        if (key != 305)
            content += "{" + std::to_string(key) + "}{}{Caliber " + std::to_string(key) + "}\r\n";
    auto path = dir.write("proto.msg", content + "{-1}{}{Minus}\r\n{2147483647}{}{Top}\r\n");

    std::vector<std::string> entries{"stale"};
    pw::fillFromMsg(entries, path, 300, 318, 1);
    ASSERT_EQ(entries.size(), 19u);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i], i == 5 ? "" : "Caliber " + std::to_string(300 + i));
    }

    struct Case {
        std::int32_t first, last, step;
        std::vector<std::string> entries;
    };
    // A range whose last key is below its first gives an empty list. From 301 to 307 by 2 the keys
    // are 301, 303, 305 and 307, the third absent. From 2147483642 by 5 the second key is
    // 2147483647, and one more step would overflow. From -2147483648 a step of 2147483647 leads to
    // -1, beyond the last key, so one entry remains.
    const Case cases[] = {
        {318, 300, 1, {}},
        {300, 300, 1, {"Caliber 300"}},
        {301, 307, 2, {"Caliber 301", "Caliber 303", "", "Caliber 307"}},
        {-1, 0, 1, {"Minus", ""}},
        // Ranges that end at the 32-bit limit stop there instead of wrapping.
        {INT32_MAX - 1, INT32_MAX, 1, {"", "Top"}},
        {INT32_MAX - 5, INT32_MAX, 5, {"", "Top"}},
        {INT32_MAX, INT32_MAX, INT32_MAX, {"Top"}},
        {INT32_MIN, INT32_MIN + 1, INT32_MAX, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " step " << c.step);
        entries = {"stale"};
        pw::fillFromMsg(entries, path, c.first, c.last, c.step);
        EXPECT_EQ(entries, c.entries);
    }
}

// A failed fill must not leave the texts of an earlier file in the list, where they would pass for
// those of the new one.
TEST(MessageFile, FillFromAnUnreadableFileLeavesTheListEmpty) {
    TempDir dir;
    std::vector<std::string> entries{"old"};
    // Has to run before the step check below, which creates stat.msg in the same folder.
    EXPECT_EQ(errorOf([&] { pw::fillFromMsg(entries, dir.file("stat.msg"), 100, 137, 1); }),
              "File not found");
    EXPECT_TRUE(entries.empty());
    // A step of 0 would stay on key 1 for ever, so it is refused, here with a file that can be
    // read.
    EXPECT_THROW(pw::fillFromMsg(entries, dir.write("stat.msg", ""), 1, 2, 0),
                 std::invalid_argument);
}

TEST(MessageFile, IndexAgreesWithTheScanOnRandomFiles) {
    // Few distinct bytes, so that braces, keys, repeats and byte 26 meet often.
    const char alphabet[] = {'{', '}', '{', '}', '1', '0', '0', '2', '\r', '\n', 'x', '\x1A', '\0'};
    // The seed is fixed and the sequence of mt19937 is set by the C++ standard, so a failing file
    // comes up again in the next run.
    std::mt19937 random(20261215);
    for (int file = 0; file < 2000; ++file) {
        std::string content(random() % 80, ' ');
        for (char& c : content)
            c = alphabet[random() % sizeof alphabet];
        pw::MessageIndex index(content);
        // The key "}" can match no group, since a group ends at its first "}". "01" must not be
        // taken for 1.
        const char* keys[] = {"", "1", "0", "10", "100", "2", "x", "01", "}"};
        for (const char* key : keys)
            ASSERT_EQ(index.text(key), pw::msgTextIn(content, key))
                << "key '" << key << "' in '" << content << "'";
    }
}

TEST(MessageFile, IndexLooksUpNumbersAsTheirDecimalKeys) {
    // Only a group spelt exactly as a number's decimal text is that number's
    // key; the other spellings stay keys of their own.
    struct Case {
        const char* what;
        std::string content;
        std::int32_t number;
        std::string text;
    };
    // 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits, so a lookup of 0
    // must find nothing there. The keys 300, 100, 200 and again 100 show that file order need not
    // be number order, and that the first 100 in the file still decides.
    const Case cases[] = {
        {"plain", "{100}{}{Knife}", 100, "Knife"},
        {"negative", "{-5}{}{Minus}", -5, "Minus"},
        {"zero", "{0}{}{Zero}", 0, "Zero"},
        {"leading zero is another key", "{0100}{}{A}{100}{}{B}", 100, "B"},
        {"minus zero is another key", "{-0}{}{A}{0}{}{B}", 0, "B"},
        {"plus sign is another key", "{+5}{}{A}", 5, ""},
        {"blank is another key", "{ 5}{}{A}{5 }{}{B}", 5, ""},
        {"largest", "{2147483647}{}{Max}", 2147483647, "Max"},
        {"smallest", "{-2147483648}{}{Min}", -2147483647 - 1, "Min"},
        {"beyond 32 bits", "{2147483648}{}{A}{4294967296}{}{B}", 0, ""},
        {"keys out of order", "{300}{}{C}{100}{}{A}{200}{}{B}", 200, "B"},
        {"first of repeats out of order", "{300}{}{C}{100}{}{A}{200}{}{B}{100}{}{D}", 100, "A"},
        {"text group taken as key", "{200}{}{100}\r\n{201}{}{Hammer}", 100, "201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pw::MessageIndex index(c.content);
        const std::string key = pw::intToStr(c.number);
        // The lookup by number, the lookup by its decimal text and the scan must agree, so a
        // caller may use whichever form it has.
        EXPECT_EQ(index.textOfNumber(c.number), c.text);
        EXPECT_EQ(index.text(key), c.text);
        EXPECT_EQ(pw::msgTextIn(c.content, key), c.text);
    }
    // The other spellings are found as texts, the first of repeats deciding.
    pw::MessageIndex index("{0100}{}{A}{-0}{}{B}{+5}{}{C}{2147483648}{}{D}{100}{}{E}"
                           "{0100}{}{F}{1-2}{}{G}{-}{}{H}");
    // "0100" stands twice in the file and must give A, not F. The last key is absent and too large
    // for 32 bits, so it must give an empty text instead of matching a number it would wrap to.
    for (auto [key, text] : {std::pair{"0100", "A"},
                             {"-0", "B"},
                             {"+5", "C"},
                             {"2147483648", "D"},
                             {"1-2", "G"},
                             {"-", "H"},
                             {"12345678900", ""}})
        EXPECT_EQ(index.text(key), text) << key;
}

TEST(MessageFile, IndexAgreesWithTheScanForNumbersOnRandomFiles) {
    // Signs take the place of the line feed and the zero byte here, so that groups such as "-1",
    // "+1" and "-0" come up often.
    const char alphabet[] = {'{', '}', '{', '}', '1', '0', '0', '2', '-', '+', '\r', 'x', '\x1A'};
    std::mt19937 random(20260114);
    for (int file = 0; file < 2000; ++file) {
        std::string content(random() % 80, ' ');
        for (char& c : content)
            c = alphabet[random() % sizeof alphabet];
        pw::MessageIndex index(content);
        for (std::int32_t number : {0, 1, 2, 10, 12, 21, 100, 102, -1, -10, -100, -2}) {
            const std::string text = pw::msgTextIn(content, pw::intToStr(number));
            ASSERT_EQ(index.textOfNumber(number), text) << number << " in '" << content << "'";
            ASSERT_EQ(index.text(pw::intToStr(number)), text)
                << number << " in '" << content << "'";
        }
        // These spellings are no number's decimal text, or do not fit in 32 bits as the last one,
        // so the index must find them as text and not as the number they resemble.
        for (const char* key : {"-0", "01", "+1", "-", "x", "00", "1-0", "--1", "10000000000"})
            ASSERT_EQ(index.text(key), pw::msgTextIn(content, key))
                << "key '" << key << "' in '" << content << "'";
    }
}

TEST(MessageFile, LookupFindsAKeyWhereverTheReadBlocksSplitIt) {
    TempDir dir;
    const std::size_t block = 1 << 16;
    // The key group is 8 bytes long. At shift -9 it ends one byte before the 65536 mark, at -8
    // right at it, from -7 to -1 the mark cuts through it, and at 0 and 1 it starts at or just
    // behind the mark.
    for (int shift = -9; shift <= 1; ++shift) {
        SCOPED_TRACE(shift);
        // A negative shift is converted to the unsigned type and wraps, but the sum wraps back:
        // 65536 with -9 gives 65527. The filler holds no braces, so it forms no groups.
        std::string content(block + shift, 'x');
        content += "{123456}{}{Found}\r\n";
        // A further block of filler puts the second entry into later data, so the scan must also
        // carry on properly after the split.
        content += std::string(block, 'y') + "{777}{}{Late}";
        auto path = dir.write("big.msg", content);
        EXPECT_EQ(pw::getMsgText(path, "123456"), "Found");
        EXPECT_EQ(pw::getMsgText(path, "777"), "Late");
        // The first five digits alone are no key. A lookup that compared only the part of the key
        // in front of a split would find an entry here.
        EXPECT_EQ(pw::getMsgText(path, "12345"), "");
    }
}
