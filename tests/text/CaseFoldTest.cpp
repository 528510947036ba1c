/*
 * Checks case folding on single Windows-1252 bytes and then on whole texts. Capitals map to their
 * small letters, and other bytes must come back unchanged.
 */
#include "text/CaseFold.h"

#include <gtest/gtest.h>

TEST(CaseFold, FoldsTheLettersOfTheCodePageOnly) {
    struct Case {
        unsigned char upper;
        unsigned char lower;
    };
    // The distance between the cases is not constant: 0xC9 to 0xE9 is 0x20, 0x8A to 0x9A is 0x10
    // and 0x9F to 0xFF is 0x60.
    const Case letters[] = {
        {'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xC9, 0xE9}, {0xD6, 0xF6}, {0xD8, 0xF8},
        {0xDE, 0xFE}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF},
    };
    for (const auto& c : letters) {
        SCOPED_TRACE(static_cast<int>(c.upper));
        EXPECT_EQ(pw::foldCase1252(c.upper), c.lower);
        EXPECT_EQ(pw::foldCase1252(c.lower), c.lower);
    }
    // Neighbours that are no upper-case letters: @ [ ` { × ß ÷ µ, and the bytes
    // between the special letters.
    const unsigned char others[] = {'@',  '[',  '`',  '{',  0xD7, 0xDF, 0xF7,
                                    0xB5, 0x8B, 0x8D, 0x9D, 0xBF, 0x00, 0xFF};
    for (unsigned char c : others) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(pw::foldCase1252(c), c);
    }
}

TEST(CaseFold, ComparesWholeTexts) {
    EXPECT_TRUE(pw::equalIgnoringCase1252("{100}{}{KNIFE}", "{100}{}{knife}"));
    // "E" is written as \x45 because a plain E would be read as part of the hex escape before it.
    EXPECT_TRUE(pw::equalIgnoringCase1252("\xC9P\xC9\x45 \x8C", "\xE9p\xE9\x65 \x9C"));
    EXPECT_TRUE(pw::equalIgnoringCase1252("", ""));
    EXPECT_FALSE(pw::equalIgnoringCase1252("Knife", "Knife "));
    EXPECT_FALSE(pw::equalIgnoringCase1252("Knife", "Knifd"));
    EXPECT_FALSE(pw::equalIgnoringCase1252("\xD7", "\xF7")); // × is not the capital of ÷
}
