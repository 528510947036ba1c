/*
 * Checks the conversion between Windows-1252 bytes and Unicode, by single character and by whole
 * text. Turning bytes into UTF-8 works for every byte and can be undone. The way back can fail,
 * and its error names the text by the label the caller passes, with one message for characters the
 * code page lacks and another for malformed UTF-8.
 */
#include "text/Cp1252.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(Cp1252, EveryByteComesBackThroughUtf8) {
    std::string all;
    // Covers the zero byte and the undefined bytes too, so a file with odd bytes survives a round
    // trip.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(pw::utf8ToCp1252(pw::cp1252ToUtf8(all), "text"), all);
}

TEST(Cp1252, CharactersOfTheBytes) {
    const std::pair<unsigned char, char32_t> cases[] = {
        {0x41, U'A'},
        {0x80, U'\u20AC'},
        {0x8A, U'\u0160'},
        {0x9F, U'\u0178'},
        {0xA0, U'\u00A0'},
        {0xE9, U'\u00E9'},
        {0xFF, U'\u00FF'},
        // The five bytes the code page leaves undefined stand for themselves.
        {0x81, U'\u0081'},
        {0x8D, U'\u008D'},
        {0x8F, U'\u008F'},
        {0x90, U'\u0090'},
        {0x9D, U'\u009D'},
    };
    for (auto [byte, c] : cases) {
        SCOPED_TRACE(static_cast<int>(byte));
        EXPECT_EQ(pw::cp1252ToUnicode(byte), c);
        EXPECT_EQ(pw::unicodeToCp1252(c), byte);
    }
    EXPECT_EQ(pw::cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(Cp1252, TextsAppendAsUtf8) {
    // ASCII runs, single bytes beyond it, and both at the ends.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Knife", "Knife"},
        {"\xE9", "\xC3\xA9"},
        {"\x80uro", "\xE2\x82\xACuro"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"a\x9A\x8A"
         "b\xFF",
         "a\xC5\xA1\xC5\xA0"
         "b\xC3\xBF"},
    };
    for (const auto& [bytes, utf8] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(pw::cp1252ToUtf8(bytes), utf8);
        // The appending form must keep what the string already holds.
        std::string text = "x\t";
        pw::appendCp1252AsUtf8(text, bytes);
        EXPECT_EQ(text, "x\t" + utf8);
    }
}

TEST(Cp1252, CharactersTheCodePageCannotHoldAreRefused) {
    // -1 lies outside the byte range 0 to 255, so it cannot be mistaken for a converted character.
    EXPECT_EQ(pw::unicodeToCp1252(U'\u0100'), -1);
    EXPECT_EQ(pw::unicodeToCp1252(U'\u0080'), -1); // the byte 0x80 is the euro sign
    EXPECT_EQ(errorOf([] { pw::utf8ToCp1252("Snow \xE2\x98\x83", "name"); }),
              "\"name\" holds the character '\xE2\x98\x83', which the game's text cannot store");
    // The message must quote all four bytes of the character, not just the first.
    EXPECT_EQ(errorOf([] { pw::utf8ToCp1252("\xF0\x9F\x98\x80", "name"); }),
              "\"name\" holds the character '\xF0\x9F\x98\x80', which the game's text cannot "
              "store");
}

TEST(Cp1252, MalformedUtf8IsRefused) {
    // In order: a lead byte with nothing after it, another cut short, an overlong form, an encoded
    // surrogate and a stray continuation byte. The first is also what "é" looks like when
    // Windows-1252 text is passed in unconverted.
    const char* cases[] = {"\xE9", "\xC3", "\xC0\xA9", "\xED\xA0\x80", "a\x80"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(errorOf([&] { pw::utf8ToCp1252(text, "description"); }),
                  "\"description\" is not valid UTF-8 text");
    }
}

} // namespace
