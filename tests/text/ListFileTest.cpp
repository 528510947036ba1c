/*
 * Runs loadListFile on files written to a temporary directory and compares the whole result: the
 * lines in order, or the exact text of the pw::Error. Real files are used because finding a name
 * in another letter case and failing on a directory both depend on the file system.
 */
#include "text/ListFile.h"
#include "common/Error.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using Lines = std::vector<std::string>;
using namespace std::string_literals;

TEST(ListFile, LoadsTheLinesOfTheFileFoundIgnoringCase) {
    TempDir dir;
    // The second CR LF ends an empty line, which must stay in the result; the last CR LF adds no
    // fourth line.
    dir.write("ITEMS.LST", "knife.frm\r\n\r\nspear.frm\r\n");
    EXPECT_EQ(pw::loadListFile(dir.file("items.lst")), (Lines{"knife.frm", "", "spear.frm"}));
    EXPECT_EQ(pw::loadListFile(dir.write("empty.lst", "")), Lines{});
}

TEST(ListFile, HostileContentKeepsEveryByteInItsLine) {
    const std::string longLine(10u << 20, 'x');
    struct Case {
        const char* what;
        std::string content;
        Lines lines;
    };
    // The s suffix keeps the NUL bytes: as a plain literal the content of the last case would stop
    // at its first byte.
    const Case cases[] = {
        {"one line of 10 MiB", longLine, {longLine}},
        {"one line of 10 MiB and a break", longLine + "\r\n", {longLine}},
        {"NUL bytes and byte 26 anywhere", "\0a\x1A\r\n\x1A\r\nb\0"s, {"\0a\x1A"s, "\x1A", "b\0"s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        EXPECT_EQ(pw::loadListFile(dir.write("items.lst", c.content)), c.lines);
    }
}

TEST(ListFile, FailureNamesTheFile) {
    TempDir dir;
    // A directory exists under this name, so the failure is a denied access and not a missing
    // file.
    std::filesystem::create_directory(dir.file("folder.lst"));
    std::filesystem::create_directory(dir.file("100%s %d"));
    const std::pair<std::string, std::string> cases[] = {
        // The path goes into the message as it is, placeholders and all.
        {dir.file("100%s %d/absent.lst"),
         "Cannot open file \"" + dir.file("100%s %d/absent.lst") + "\". File not found"},
        {dir.file("absent.lst"),
         "Cannot open file \"" + dir.file("absent.lst") + "\". File not found"},
        {dir.file("folder.lst"),
         "Cannot open file \"" + dir.file("folder.lst") + "\". File access denied"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        try {
            pw::loadListFile(path);
            ADD_FAILURE() << "no error";
        } catch (const pw::Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}
