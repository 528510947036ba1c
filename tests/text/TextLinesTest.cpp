/*
 * Checks that splitLines cuts at CR LF, a lone CR or a lone LF, and keeps all other bytes, NUL
 * included.
 */
#include "text/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

TEST(TextLines, SplitsAtEveryKindOfLineBreak) {
    struct Case {
        std::string content;
        Lines lines;
    };
    // A break ends a line, so a final one adds no empty entry. LF CR counts as two breaks.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {std::string("\x80\xFF\0x y\t", 7), {std::string("\x80\xFF\0x y\t", 7)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.content));
        EXPECT_EQ(pw::splitLines(c.content), c.lines);
    }
}
