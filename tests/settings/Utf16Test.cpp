/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, from plain ASCII to
 * characters that need a surrogate pair and text with a zero inside. Malformed input must still
 * convert, with U+FFFD standing in for what cannot be decoded.
 */
#include "settings/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, ConvertsEveryPlaneBothWays) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"C:\\Games", u"C:\\Games"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(pw::utf8ToUtf16(utf8), utf16);
        EXPECT_EQ(pw::utf16ToUtf8(utf16), utf8);
    }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    // In the last case 0xE2 expects a continuation byte but meets 0x28, so "(" survives between
    // two replacements.
    const std::pair<std::string, std::u16string> fromUtf8[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                     // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"\xE2\x28\xA1", u"\uFFFD(\uFFFD"},
    };
    for (const auto& [utf8, utf16] : fromUtf8) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(pw::utf8ToUtf16(utf8), utf16);
    }
    // A high surrogate without its partner must not swallow the "x" after it.
    EXPECT_EQ(pw::utf16ToUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(pw::utf16ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD");
}
