/*
 * Checks the case-blind comparisons, the lowering and the hex parsing of the pw text helpers
 * against literal strings. The inputs sit at the edges of the letter ranges, at bytes above 127
 * and at embedded zero bytes, where a shortcut on bits or a C string function would go wrong. The
 * tests share no state.
 */
#include "common/AsciiText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace std::string_literals;

TEST(AsciiText, IgnoresTheCaseOfAsciiLettersOnly) {
    EXPECT_TRUE(pw::equalIgnoringAsciiCase("Proto.MSG", "proto.msg"));
    EXPECT_TRUE(pw::equalIgnoringAsciiCase("", ""));
    EXPECT_FALSE(pw::equalIgnoringAsciiCase("proto.msg", "proto.ms"));
    // Each pair differs in bit 0x20 alone, as 'A' (0x41) and 'a' (0x61) do: '@' is 0x40 and '`' is
    // 0x60. A comparison that just masks that bit would call them equal.
    EXPECT_FALSE(pw::equalIgnoringAsciiCase("@[`{", "`{@["));         // neighbours of the letters
    EXPECT_FALSE(pw::equalIgnoringAsciiCase("\xC4", "\xE4"));         // Ä and ä of the code page
    EXPECT_FALSE(pw::equalIgnoringAsciiCase("\xC3\x84", "\xC3\xA4")); // Ä and ä in UTF-8
    EXPECT_TRUE(pw::equalIgnoringAsciiCase("a\0B"s, "A\0b"s));
    EXPECT_TRUE(pw::startsWithIgnoringAsciiCase("DWORD:0000", "dword:"));
    EXPECT_FALSE(pw::startsWithIgnoringAsciiCase("dwor", "dword:"));
    EXPECT_TRUE(pw::endsWithIgnoringAsciiCase("KNIFE.PRO", ".pro"));
    EXPECT_TRUE(pw::endsWithIgnoringAsciiCase(".Pro", ".pro"));
    EXPECT_FALSE(pw::endsWithIgnoringAsciiCase("pro", ".pro"));
    EXPECT_FALSE(pw::endsWithIgnoringAsciiCase("knife.pro ", ".pro"));
}

TEST(AsciiText, LowersAsciiLettersOfACopyOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"PROTO\\Items\\00000001.PRO", "proto\\items\\00000001.pro"},
        {"AZaz@[`{", "azaz@[`{"},               // the letters' neighbours stay
        {"M\xC4LL\xC3\x84", "m\xC4ll\xC3\x84"}, // Ä of the code page and of UTF-8 stay
        {"A\0B"s, "a\0b"s},                     // a zero byte does not end it
        {"", ""},
    };
    for (const auto& [text, lowered] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(pw::lowerAscii(text), lowered);
    }
}

TEST(AsciiText, ReadsHexDigits) {
    // The end test stands after the check because no char lies past the last one to compare with:
    // where char is signed, c runs from 0 to 127, then from -128 to -1, and so meets each of the
    // 256 values once.
    for (char c = 0;; ++c) {
        int expected = c >= '0' && c <= '9'   ? c - '0'
                       : c >= 'a' && c <= 'f' ? c - 'a' + 10
                       : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
        EXPECT_EQ(pw::hexDigitValue(c), expected) << static_cast<int>(c);
        if (c == static_cast<char>(-1))
            break;
    }
    EXPECT_EQ(pw::parseHexDigits("fF", 2), 0xFFu);
    EXPECT_EQ(pw::parseHexDigits("DeadBeef", 8), 0xDEADBEEFu);
    EXPECT_EQ(pw::parseHexDigits("00000001", 8), 1u);
    // A string longer than the limit gives nothing; it is not cut to its first two digits.
    EXPECT_EQ(pw::parseHexDigits("123", 2), std::nullopt);
    EXPECT_EQ(pw::parseHexDigits("123456789", 9), std::nullopt); // 32 bits at most
    EXPECT_EQ(pw::parseHexDigits("", 8), std::nullopt);
    EXPECT_EQ(pw::parseHexDigits(" 1", 8), std::nullopt);
    EXPECT_EQ(pw::parseHexDigits("1g", 8), std::nullopt);
    EXPECT_EQ(pw::parseHexDigits("-1", 8), std::nullopt);
}
