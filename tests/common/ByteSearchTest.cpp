#include "common/ByteSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

TEST(ByteSearch, FindsNeedlesAsFindDoes) {
    using namespace std::string_literals;
    struct Case {
        std::string haystack, needle;
        bool found;
    };
    const std::string filler(100, 'a');
    const Case cases[] = {
        {"", "", true},
        {"abc", "", true},
        {"", "a", false},
        {"abc", "c", true},
        {"abc", "abcd", false},
        {"{100}{}{x}", "{100", true},
        {"{1000}{}{x}", "{101", false},
        // First and last byte at their distance, the middle differing.
        {filler + "{1x0}" + filler, "{100", false},
        {filler + "{100" + filler, "{100", true},
        // Zero bytes and bytes above 127 are bytes as any other.
        {filler + "\0\xFF\x80\0"s + filler, "\0\xFF\x80\0"s, true},
        {filler + "\0\xFF\x81\0"s + filler, "\0\xFF\x80\0"s, false},
        // The needle at the very start and the very end of a long haystack.
        {"{key" + filler + filler, "{key", true},
        {filler + filler + "{key", "{key", true},
        {filler + filler + "{ke", "{key", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle + " in " + c.haystack);
        EXPECT_EQ(pw::containsBytes(c.haystack, c.needle), c.found);
    }
}

// Every place and length about the blocks the vector loops take at a time,
// against the standard library's search.
TEST(ByteSearch, AgreesWithFindAtEveryPlace) {
    std::mt19937 random(27);
    const std::string alphabet = "{}019";
    for (std::size_t needleSize = 1; needleSize <= 40; needleSize += 3) {
        std::string needle(needleSize, '\0');
        for (char& c : needle)
            c = alphabet[random() % alphabet.size()];
        for (std::size_t size = 0; size <= 200; ++size) {
            std::string haystack(size, '\0');
            for (char& c : haystack)
                c = alphabet[random() % alphabet.size()];
            // Planted at a place of its own in half the haystacks.
            if (size >= needleSize && random() % 2)
                haystack.replace(random() % (size - needleSize + 1), needleSize, needle);
            const bool expected = haystack.find(needle) != std::string::npos;
            ASSERT_EQ(pw::containsBytes(haystack, needle), expected)
                << "'" << needle << "' in '" << haystack << "'";
            // Within a larger buffer, so that no read passes the view's end unseen.
            const std::string padded = "}" + haystack + "{";
            ASSERT_EQ(pw::containsBytes(std::string_view(padded).substr(1, size), needle), expected)
                << "'" << needle << "' in '" << haystack << "'";
        }
    }
}
