/*
 * Checks saveNameDesc, which stores a name under a text ID and a description under the next number
 * in a message file. It finds the old lines by comparing whole lines with the texts kept in
 * NameDescState, replaces or appends, and updates the state, so one save prepares the search of
 * the next. The tests run on real files in a temporary directory and compare the bytes afterwards.
 * Failures, forced at single write steps or by the file itself, must leave the file's bytes and
 * the old texts as they were.
 */
#include "text/NameDesc.h"
#include "common/Error.h"
#include "common/WriteFaults.h"
#include "support/ErrorOf.h"
#include "text/MessageFile.h"
#include "text/TextLines.h"

#include "support/FaultGuard.h"
#include "support/SystemErrors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const std::string kKnifeFile = "{99}{}{Rock}\r\n"
                               "{100}{}{Knife}\r\n"
                               "{101}{}{Short blade}\r\n"
                               "{102}{}{Spear}\r\n";

} // namespace

TEST(NameDesc, ReplacesInPlaceAndASecondSaveChangesNothing) {
    TempDir dir;
    auto path = dir.write("pro_item.msg", kKnifeFile);
    // The state must hold the texts as they are in the file, because the search goes by key and
    // old text together; the line list starts empty and is filled by the save.
    pw::NameDescState state{"Knife", "Short blade", {}};

    pw::saveNameDesc(state, path, "100", "Dagger", "Short blade");
    const std::string expected = "{99}{}{Rock}\r\n"
                                 "{100}{}{Dagger}\r\n"
                                 "{101}{}{Short blade}\r\n"
                                 "{102}{}{Spear}\r\n";
    EXPECT_EQ(TempDir::read(path), expected);
    EXPECT_EQ(state.oldName, "Dagger");
    EXPECT_EQ(state.oldDesc, "Short blade");
    EXPECT_EQ(state.textLines, pw::splitLines(expected));
    EXPECT_EQ(pw::getMsgText(path, "100"), "Dagger");

    // The state now says Dagger, so the save finds the line it wrote. With Knife still in it, no
    // line would match and a second {100} entry would be appended.
    pw::saveNameDesc(state, path, "100", "Dagger", "Short blade");
    EXPECT_EQ(TempDir::read(path), expected);
}

TEST(NameDesc, FindsOrAppendsTheEntryLines) {
    struct Case {
        const char* what;
        std::string before;
        std::string oldName, oldDesc, textId, name, desc;
        std::string after;
    };
    // A line counts as the entry only if the whole of it equals key, empty group and old text,
    // letter case aside. One trailing blank or a text over two lines is enough to miss, and the
    // entry is then appended. The description's key is the text ID as a number plus 1: $64 is 100
    // and gives 101, 0100 also gives 101, and 2147483647 wraps to -2147483648. In \xC9\x45 the E
    // is written as an escape, since a plain E would be read as a further hex digit.
    const Case cases[] = {
        {"no entries yet: name then description appended", "{1}{}{A}\r\n", "Knife", "Blade", "100",
         "Dagger", "Edge", "{1}{}{A}\r\n{100}{}{Dagger}\r\n{101}{}{Edge}\r\n"},
        {"letter case ignored", "{100}{}{KNIFE}\r\n{101}{}{short BLADE}\r\n", "Knife",
         "Short blade", "100", "Dagger", "Edge", "{100}{}{Dagger}\r\n{101}{}{Edge}\r\n"},
        {"letter case of the code page ignored", "{100}{}{\xC9P\xC9\x45}\r\n{101}{}{\x8C\x9F}\r\n",
         "\xE9p\xE9\x65", "\x9C\xFF", "100", "Foil", "Edge", "{100}{}{Foil}\r\n{101}{}{Edge}\r\n"},
        {"only the first equal line", "{100}{}{Knife}\r\n{100}{}{Knife}\r\n{101}{}{Blade}\r\n",
         "Knife", "Blade", "100", "Dagger", "Edge",
         "{100}{}{Dagger}\r\n{100}{}{Knife}\r\n{101}{}{Edge}\r\n"},
        {"a line holding more is not the entry", "{100}{}{Knife} \r\n{101}{x}{Blade}\r\n", "Knife",
         "Blade", "100", "Dagger", "Edge",
         "{100}{}{Knife} \r\n{101}{x}{Blade}\r\n{100}{}{Dagger}\r\n{101}{}{Edge}\r\n"},
        {"multi-line entry is appended again",
         "{100}{}{Knife}\r\n{101}{}{Line one\r\nline two}\r\n", "Knife", "Line one\r\nline two",
         "100", "Knife", "Line one\r\nline two",
         "{100}{}{Knife}\r\n{101}{}{Line one\r\nline two}\r\n{101}{}{Line one\r\nline two}\r\n"},
        {"new text with breaks replaces one line", "{100}{}{Knife}\r\n{101}{}{Blade}\r\n{5}{}{x}",
         "Knife", "Blade", "100", "Knife", "One\nTwo\rThree",
         "{100}{}{Knife}\r\n{101}{}{One\r\nTwo\r\nThree}\r\n{5}{}{x}"},
        {"key kept as typed, description key by number", "{0100}{}{Knife}\r\n{101}{}{Blade}\r\n",
         "Knife", "Blade", "0100", "Dagger", "Edge", "{0100}{}{Dagger}\r\n{101}{}{Edge}\r\n"},
        {"hexadecimal text ID", "", "", "", "$64", "Dagger", "Edge",
         "{$64}{}{Dagger}\r\n{101}{}{Edge}"},
        {"description key wraps at 32 bits", "", "", "", "2147483647", "Top", "Wrapped",
         "{2147483647}{}{Top}\r\n{-2147483648}{}{Wrapped}"},
        {"empty name", "{100}{}{Knife}\r\n{101}{}{Blade}\r\n", "Knife", "Blade", "100", "", "Blade",
         "{100}{}{}\r\n{101}{}{Blade}\r\n"},
        {"empty old texts find empty entries", "{100}{}{}\r\n{101}{}{}\r\n", "", "", "100",
         "Dagger", "Edge", "{100}{}{Dagger}\r\n{101}{}{Edge}\r\n"},
        {"brace in a name written unchanged", "", "", "", "7", "a}b", "", "{7}{}{a}b}\r\n{8}{}{}"},
        {"no final break kept so", "{100}{}{Knife}", "Knife", "Blade", "100", "Dagger", "Edge",
         "{100}{}{Dagger}\r\n{101}{}{Edge}"},
        {"lone LF and CR become CR LF", "{1}{}{A}\n{100}{}{Knife}\r{2}{}{B}\n", "Knife", "Blade",
         "100", "Dagger", "Edge", "{1}{}{A}\r\n{100}{}{Dagger}\r\n{2}{}{B}\r\n{101}{}{Edge}\r\n"},
        {"empty line kept", "{1}{}{A}\r\n\r\n{100}{}{Knife}\r\n", "Knife", "", "100", "Dagger", "",
         "{1}{}{A}\r\n\r\n{100}{}{Dagger}\r\n{101}{}{}\r\n"},
        {"NUL bytes and byte 26 kept",
         "{1}{}{a\0b\x1A}\r\n\x1A\r\n{100}{}{Knife}\r\n{101}{}{Bl\0de}\r\n"s, "Knife", "Bl\0de"s,
         "100", "Dagger", "Edge",
         "{1}{}{a\0b\x1A}\r\n\x1A\r\n{100}{}{Dagger}\r\n{101}{}{Edge}\r\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto path = dir.write("pro_item.msg", c.before);
        // The "stale" line must not reach the file: the save works on the lines it reads from
        // disk.
        pw::NameDescState state{c.oldName, c.oldDesc, {"stale"}};
        pw::saveNameDesc(state, path, c.textId, c.name, c.desc);
        EXPECT_EQ(TempDir::read(path), c.after);
        // The state's lines must match the bytes just written, including texts whose breaks made
        // several lines out of one.
        EXPECT_EQ(state.textLines, pw::splitLines(c.after));
        EXPECT_EQ(state.oldName, c.name);
        EXPECT_EQ(state.oldDesc, c.desc);
    }
}

TEST(NameDesc, WritesBackToTheFileFoundIgnoringCase) {
    TempDir dir;
    dir.write("PRO_ITEM.MSG", kKnifeFile);
    pw::NameDescState state{"Knife", "Short blade", {}};
    pw::saveNameDesc(state, dir.file("pro_item.msg"), "100", "Dagger", "Short blade");
    EXPECT_EQ(pw::getMsgText(dir.file("PRO_ITEM.MSG"), "100"), "Dagger");
    // A save under the lower-case spelling would leave a second file beside the old one where
    // letter case counts, so the directory is listed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
#ifdef _WIN32
    // The file system ignores case: one file, whichever spelling it keeps.
    EXPECT_EQ(names.size(), 1u);
#else
    EXPECT_EQ(names, std::vector<std::string>{"PRO_ITEM.MSG"});
#endif
    EXPECT_EQ(pw::loadTextLines(dir.file("pro_item.msg")), state.textLines);
}

TEST(NameDesc, FailureWritesNothingAndKeepsTheOldTexts) {
    struct Case {
        const char* what;
        std::string textId;
        std::function<void(const std::string& path)> prepare;
        std::function<std::string(const std::string& path)> message;
    };
    auto none = [](const std::string&) {};
    // An injected fault stops the save at one step, and the message still names the message file
    // and not the temporary one. The later the step, the more is left to undo: at the rename the
    // temporary file already exists and must go again.
    const Case cases[] = {
        {"empty text ID", "", none, [](auto&) { return "'' is not a valid integer value"; }},
        {"letters as text ID", "abc", none,
         [](auto&) { return "'abc' is not a valid integer value"; }},
        {"read-only file", "100",
         [](const std::string& path) {
             // On POSIX a rename may replace a file that is itself read-only, so this refusal does
             // not follow from the directory's permissions.
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
         },
         [](const std::string& path) {
             return "Cannot open file \"" + path + "\". File access denied";
         }},
        {"failing creation of the temporary file", "100",
         [](const std::string&) { pw::setWriteFault(pw::WriteStep::CreateTemp, syserr::kDenied); },
         [](const std::string& path) {
             return "Cannot open file \"" + path + "\". File access denied";
         }},
        {"failing write", "100",
         [](const std::string&) { pw::setWriteFault(pw::WriteStep::Write, syserr::kDiskFull); },
         [](const std::string& path) { return "Cannot open file \"" + path + "\". Disk full"; }},
        {"failing flush", "100",
         [](const std::string&) { pw::setWriteFault(pw::WriteStep::Flush, syserr::kIo); },
         [](const std::string& path) {
             return "Cannot open file \"" + path + "\". I/O error " + std::to_string(syserr::kIo);
         }},
        {"failing rename", "100",
         [](const std::string&) { pw::setWriteFault(pw::WriteStep::Rename, syserr::kIo); },
         [](const std::string& path) {
             return "Cannot open file \"" + path + "\". I/O error " + std::to_string(syserr::kIo);
         }},
        {"file absent", "100", [](const std::string& path) { fs::remove(path); },
         [](const std::string& path) {
             return "Cannot open file \"" + path + "\". File not found";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto path = dir.write("pro_item.msg", kKnifeFile);
        FaultGuard guard;
        // This runs after the file is written, because some cases change or remove it.
        c.prepare(path);
        // Taken before the save: false only for the case that removes the file.
        bool existed = fs::exists(path);
        pw::NameDescState state{"Knife", "Short blade", {}};
        EXPECT_EQ(errorOf([&] { pw::saveNameDesc(state, path, c.textId, "Dagger", "Edge"); }),
                  c.message(path));
        // The old texts stay so that another try still finds the old lines.
        EXPECT_EQ(state.oldName, "Knife");
        EXPECT_EQ(state.oldDesc, "Short blade");
        if (existed) {
            EXPECT_EQ(TempDir::read(path), kKnifeFile);
        }
        // One entry means that no temporary file is left behind; 0 means that a missing message
        // file was not created.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}),
                  existed ? 1 : 0);
    }
}

TEST(NameDesc, LoadsTheLinesOrNamesTheFile) {
    TempDir dir;
    EXPECT_EQ(pw::loadTextLines(dir.write("pro_item.msg", kKnifeFile)), pw::splitLines(kKnifeFile));
    // The error names the path here, where getMsgText gives the I/O text alone.
    auto absent = dir.file("missing.msg");
    EXPECT_EQ(errorOf([&] { pw::loadTextLines(absent); }),
              "Cannot open file \"" + absent + "\". File not found");
}

// Readers stop at byte 26: a line appended behind it would never be found,
// and every later save would append it again.
TEST(NameDesc, AppendedLinesGoInFrontOfTheEndOfFileMark) {
    // The new lines go in front of the line that holds the mark, and what stood from the mark on
    // stays as it was, its line break included.
    const struct {
        const char* what;
        std::string content;
        std::string expected;
    } cases[] = {
        {"mark on a line of its own", "{99}{}{Rock}\r\n\x1a",
         "{99}{}{Rock}\r\n{300}{}{Dagger}\r\n{301}{}{Edge}\r\n\x1a"},
        {"mark after a line break", "{99}{}{Rock}\r\n\x1a\r\n",
         "{99}{}{Rock}\r\n{300}{}{Dagger}\r\n{301}{}{Edge}\r\n\x1a\r\n"},
        {"no mark", "{99}{}{Rock}\r\n", "{99}{}{Rock}\r\n{300}{}{Dagger}\r\n{301}{}{Edge}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto path = dir.write("pro_item.msg", c.content);
        // Empty old texts match no line here, so the first save must append.
        pw::NameDescState state;
        pw::saveNameDesc(state, path, "300", "Dagger", "Edge");
        EXPECT_EQ(TempDir::read(path), c.expected);
        EXPECT_EQ(pw::getMsgText(path, "300"), "Dagger");
        pw::saveNameDesc(state, path, "300", "Dagger", "Edge"); // finds its lines now
        EXPECT_EQ(TempDir::read(path), c.expected);
    }
}

// Save writes the item after the names: when the item cannot be written, the
// message file gets its old bytes back and the item's error is the one reported.
TEST(NameDesc, FailingItemWritePutsTheMessageFileBack) {
    TempDir dir;
    auto path = dir.write("pro_item.msg", kKnifeFile);
    pw::NameDescState state{"Knife", "Short blade", {}};
    // Shows that the callback was reached; an error from an earlier step could otherwise pass for
    // its own.
    bool ran = false;
    EXPECT_EQ(errorOf([&] {
                  pw::saveNameDesc(state, path, "100", "Dagger", "Edge", [&] {
                      ran = true;
                      EXPECT_NE(TempDir::read(path), kKnifeFile); // the names come first
                      // The error must come out unchanged, with no path put in front of it.
                      throw pw::Error("File access denied");
                  });
              }),
              "File access denied");
    EXPECT_TRUE(ran);
    EXPECT_EQ(TempDir::read(path), kKnifeFile);
    EXPECT_EQ(state.oldName, "Knife");
    EXPECT_EQ(state.oldDesc, "Short blade");
    // Neither a backup nor a temporary file may remain after the old bytes are put back.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);

    // The state still says Knife, which matches the restored file, so a second try with a callback
    // that succeeds replaces the line.
    pw::saveNameDesc(state, path, "100", "Dagger", "Edge", [] {});
    EXPECT_EQ(pw::getMsgText(path, "100"), "Dagger");
    EXPECT_EQ(state.oldName, "Dagger");
}
