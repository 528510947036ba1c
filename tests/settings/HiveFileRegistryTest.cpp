/*
 * Tests a settings registry kept as a text file in the Windows registry export format. Opening the
 * key loads the file, a write stores it at once, and closing drops the values until the key is
 * opened again. The tests lay down exact file text, work through the registry, then compare its
 * answers and the bytes on disk. Errors are checked by their text, and folder entries are counted
 * to catch a temporary file left behind.
 */
#include "settings/HiveFileRegistry.h"
#include "common/WriteFaults.h"
#include "settings/SettingsTestSupport.h"
#include "support/EnvGuard.h"
#include "support/FaultGuard.h"
#include "support/SystemErrors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The key line comes last, so a test can append value lines straight after it and they belong to
// the key that the registry reads.
const std::string kHead = "Windows Registry Editor Version 5.00\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Protowright]\n";

// Counts direct entries without going into subfolders; a temporary file left by a store would
// raise the count.
std::size_t entriesIn(const std::string& dir) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

} // namespace

TEST(HiveFileRegistry, ReadsEachValueFormAsItsType) {
    // nullopt means that this read must fail. Where both are nullopt the value still exists, but
    // is neither a number nor a string.
    struct Case {
        const char* data;
        std::optional<std::uint32_t> dword;
        std::optional<std::string> text;
    };
    // Hex strings are UTF-16 little-endian: e9,00 is U+00E9, and 3d,d8,00,de is the surrogate pair
    // D83D DE00, which becomes four UTF-8 bytes. Text ends at the first NUL, so the B is dropped.
    // In hex(4), 05,01,00,00 gives 0x105.
    const Case cases[] = {
        {"dword:00000005", 5u, std::nullopt},
        {"dword:FFFFFFFF", 0xFFFFFFFFu, std::nullopt},
        {R"("C:\\Games\\\"Dusk\"")", std::nullopt, R"(C:\Games\"Dusk")"},
        {R"("")", std::nullopt, ""},
        {"\"caf\xC3\xA9\"", std::nullopt, "caf\xC3\xA9"},
        // REG_EXPAND_SZ is taken as it stands, nothing expanded.
        {"hex(2):25,00,41,00,25,00,2f,00,00,00", std::nullopt, "%A%/"},
        {"hex(2):2f,00,74,\\\n  00,00,00", std::nullopt, "/t"},
        {"hex(2):e9,00,3d,d8,00,de,00,00", std::nullopt, "\xC3\xA9\xF0\x9F\x98\x80"},
        {"hex(1):41,00,00,00,42,00,00,00", std::nullopt, "A"},
        {"hex(4):05,01,00,00", 0x105u, std::nullopt},
        {"hex:01,02", std::nullopt, std::nullopt},
        {"hex(7):41,00,00,00,00,00", std::nullopt, std::nullopt},
        {"hex(b):01,00,00,00,00,00,00,00", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        TempDir dir;
        auto path = dir.write("hive.reg", kHead + "\"Value\"=" + c.data + "\n");
        pw::HiveFileRegistry registry(path);
        registry.openKey();
        ASSERT_TRUE(registry.valueExists("value")) << "names match ignoring case";
        if (c.dword)
            EXPECT_EQ(registry.readDword("Value"), *c.dword);
        else
            EXPECT_EQ(errorOf([&] { registry.readDword("Value"); }),
                      "Invalid data type for 'Value'");
        if (c.text)
            EXPECT_EQ(registry.readString("Value"), *c.text);
        else
            EXPECT_EQ(errorOf([&] { registry.readString("Value"); }),
                      "Invalid data type for 'Value'");
        EXPECT_FALSE(registry.valueExists("Other"));
        registry.closeKey();
    }
}

TEST(HiveFileRegistry, LastMentionOfAValueWinsAsOnImport) {
    TempDir dir;
    // Names match ignoring case, so the line for A replaces the 1 with 2, and the closing "b"=-
    // deletes the string set before it.
    auto path = dir.write("hive.reg", kHead + "\"a\"=dword:00000001\n\"b\"=\"x\"\n"
                                              "\"A\"=dword:00000002\n\"b\"=-\n");
    pw::HiveFileRegistry registry(path);
    registry.openKey();
    EXPECT_EQ(registry.readDword("a"), 2u);
    EXPECT_FALSE(registry.valueExists("b"));
}

TEST(HiveFileRegistry, UnusableFileIsAnUnopenedKeyAndIsNeverOverwritten) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Protowright]\n";
    // This well-formed value is in each of the texts below, so a parser that kept the good part of
    // a bad file would show w.
    const std::string good = "\"w\"=dword:00000002\n";
    const std::string header = "Windows Registry Editor Version 5.00\n\n";
    const std::pair<const char*, std::string> cases[] = {
        {"no header", key + good},
        {"older header", "REGEDIT4\n\n" + key + good},
        {"value outside a key", header + "\"v\"=dword:1\n" + key + good},
        {"unknown escape", header + key + good + "\"v\"=\"a\\q\"\n"},
        {"unterminated string", header + key + good + "\"v\"=\"abc\n"},
        {"text after a string", header + key + good + "\"v\"=\"abc\" x\n"},
        {"unquoted name", header + key + good + "v=dword:00000001\n"},
        {"dword too long", header + key + good + "\"v\"=dword:000000001\n"},
        {"dword not hex", header + key + good + "\"v\"=dword:12g4\n"},
        {"bad hex byte", header + key + good + "\"v\"=hex:01,zzz\n"},
        {"dangling comma", header + key + good + "\"v\"=hex:01,\n"},
        {"continuation at end", header + key + good + "\"v\"=hex:01,\\\n"},
        {"unknown data", header + key + good + "\"v\"=qword:1\n"},
        {"unterminated key", header + "[HKEY_CURRENT_USER\\Software\n" + good},
        {"UTF-16 export", std::string("\xFF\xFEW\0i\0n\0", 8) + "\n" + key + good},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        auto path = dir.write("hive.reg", text);
        pw::HiveFileRegistry registry(path);
        registry.openKey();
        EXPECT_FALSE(registry.valueExists("w"));
        EXPECT_EQ(errorOf([&] { registry.readDword("w"); }), "Invalid data type for 'w'");
        // A store would replace text that could not be understood, so both writes are refused and
        // the file keeps its bytes.
        EXPECT_EQ(errorOf([&] { registry.writeDword("w", 3); }), "Failed to set data for 'w'");
        EXPECT_EQ(errorOf([&] { registry.writeString("s", "x"); }), "Failed to set data for 's'");
        registry.closeKey();
        EXPECT_EQ(TempDir::read(path), text);
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }

    // A folder in the file's place cannot be read as a file. A missing file is different: it opens
    // as an empty key that can be stored.
    TempDir dir;
    fs::create_directory(dir.file("hive.reg"));
    pw::HiveFileRegistry unreadable(dir.file("hive.reg"));
    unreadable.openKey();
    EXPECT_EQ(errorOf([&] { unreadable.writeDword("w", 1); }), "Failed to set data for 'w'");
    EXPECT_TRUE(fs::is_directory(dir.file("hive.reg")));
}

TEST(HiveFileRegistry, WritesAnExportThatReadsBack) {
    TempDir dir;
    // The folder is made on the first store.
    auto path = dir.file("a/b/Protowright.reg");
    const std::string twoLines = "a\nb";
    {
        pw::HiveFileRegistry registry(path);
        registry.openKey();
        EXPECT_FALSE(registry.valueExists("Only List FileNames"));
        EXPECT_FALSE(fs::exists(dir.file("a"))) << "opening writes nothing";
        registry.writeDword("Only List FileNames", 1);
        registry.writeString("quoted", R"(C:\Games\"Dusk")");
        registry.writeString("empty", "");
        registry.writeString("accent", "caf\xC3\xA9");
        // A line break cannot stand inside a quoted value, so this string is written as hex(1),
        // with two bytes for each character and a closing NUL.
        registry.writeString("two lines", twoLines);
        registry.writeDword("max", 0xFFFFFFFF);
        registry.closeKey();
    }
    // Values stand in the order they were first written. In quoted text a backslash or a quote
    // gains a backslash before it.
    const std::string written = kHead + "\"Only List FileNames\"=dword:00000001\n"
                                        "\"quoted\"=\"C:\\\\Games\\\\\\\"Dusk\\\"\"\n"
                                        "\"empty\"=\"\"\n"
                                        "\"accent\"=\"caf\xC3\xA9\"\n"
                                        "\"two lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
                                        "\"max\"=dword:ffffffff\n";
    EXPECT_EQ(TempDir::read(path), written);

    pw::HiveFileRegistry again(path);
    again.openKey();
    EXPECT_EQ(again.readDword("Only List FileNames"), 1u);
    EXPECT_EQ(again.readString("quoted"), R"(C:\Games\"Dusk")");
    EXPECT_EQ(again.readString("empty"), "");
    EXPECT_EQ(again.readString("accent"), "caf\xC3\xA9");
    EXPECT_EQ(again.readString("two lines"), twoLines);
    EXPECT_EQ(again.readDword("max"), 0xFFFFFFFFu);

    // Set again under another case: replaced in place, the name keeps its spelling.
    again.writeDword("ONLY LIST FILENAMES", 0);
    std::string expected = written;
    // The first match is the line for Only List FileNames, and both texts are 14 characters long,
    // so nothing else moves.
    expected.replace(expected.find("dword:00000001"), 14, "dword:00000000");
    // The key is still open here, so the store has to happen in writeDword and not wait for
    // closeKey.
    EXPECT_EQ(TempDir::read(path), expected);
    EXPECT_EQ(entriesIn(dir.file("a/b")), 1u);
}

TEST(HiveFileRegistry, RewriteKeepsWhatItDoesNotKnow) {
    TempDir dir;
    const std::string other = "[HKEY_CURRENT_USER\\Software\\Other]\n"
                              "\"x\"=dword:00000001\n";
    // Rebuilding the file from the parsed values would lose the byte order mark, the comment and
    // the split line, so the rewrite must keep the text itself.
    const std::string original = "\xEF\xBB\xBF" + kHead +
                                 "; hand-made\n"
                                 "@=\"default\"\n"
                                 "\"list\"=hex(7):41,00,00,00,\\\n"
                                 "  00,00\n"
                                 "\"stat.msg Directory\"=\"/old\"\n"
                                 "\n" +
                                 other;
    auto path = dir.write("hive.reg", original);
    pw::HiveFileRegistry registry(path);
    registry.openKey();
    registry.writeString("stat.msg Directory", "/new");
    // A new value goes after the key's last value and before the blank line, so it does not end up
    // under the next key.
    registry.writeDword("Only List FileNames", 1);
    registry.closeKey();
    EXPECT_EQ(TempDir::read(path), "\xEF\xBB\xBF" + kHead +
                                       "; hand-made\n"
                                       "@=\"default\"\n"
                                       "\"list\"=hex(7):41,00,00,00,\\\n"
                                       "  00,00\n"
                                       "\"stat.msg Directory\"=\"/new\"\n"
                                       "\"Only List FileNames\"=dword:00000001\n"
                                       "\n" +
                                       other);

    // A file without the key gets the key appended after what it holds.
    auto bare = dir.write("bare.reg", "Windows Registry Editor Version 5.00\n\n" + other);
    pw::HiveFileRegistry second(bare);
    second.openKey();
    second.writeDword("Only List FileNames", 0);
    // kHead from its bracket on is just the key line, as the header is already in the file and
    // must not appear twice.
    EXPECT_EQ(TempDir::read(bare), "Windows Registry Editor Version 5.00\n\n" + other + "\n" +
                                       kHead.substr(kHead.find('[')) +
                                       "\"Only List FileNames\"=dword:00000000\n");
}

TEST(HiveFileRegistry, FailedStoreLeavesFileAndValueAsTheyWere) {
    // Fault makes one step of the store fail; the other two put a real obstacle on disk and leave
    // step and err unused.
    enum class Cause { Fault, ReadOnly, FolderIsAFile };
    struct Case {
        const char* what;
        Cause cause;
        pw::WriteStep step;
        int err;
    };
    // A store creates a temporary file, writes and flushes it, then renames it over the old one,
    // so the original stays complete until the last step.
    const Case cases[] = {
        {"creating the temporary file", Cause::Fault, pw::WriteStep::CreateTemp, syserr::kDiskFull},
        {"writing", Cause::Fault, pw::WriteStep::Write, syserr::kDiskFull},
        {"flushing", Cause::Fault, pw::WriteStep::Flush, syserr::kIo},
        {"renaming", Cause::Fault, pw::WriteStep::Rename, syserr::kIo},
        {"read-only file", Cause::ReadOnly, {}, 0},
        {"its folder is a file", Cause::FolderIsAFile, {}, 0},
    };
    for (const auto& [what, cause, step, err] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        const std::string original = kHead + "\"n\"=dword:00000007\n";
        auto path = dir.write("hive.reg", original);
        FaultGuard guard;
        if (cause == Cause::Fault)
            pw::setWriteFault(step, err);
        // On POSIX systems a rename depends on the folder's permissions, not on those of the
        // replaced file, so a read-only file has to be noticed separately.
        if (cause == Cause::ReadOnly)
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        // The path now runs through hive.reg, a regular file, so the folder it needs cannot be
        // made.
        if (cause == Cause::FolderIsAFile)
            path = dir.file("hive.reg/sub/hive.reg");

        pw::HiveFileRegistry registry(path);
        registry.openKey();
        EXPECT_EQ(errorOf([&] { registry.writeDword("n", 8); }), "Failed to set data for 'n'");
        EXPECT_EQ(errorOf([&] { registry.writeString("s", "x"); }), "Failed to set data for 's'");
        EXPECT_FALSE(registry.valueExists("s"));
        if (cause != Cause::FolderIsAFile) {
            EXPECT_EQ(registry.readDword("n"), 7u);
        }
        EXPECT_EQ(TempDir::read(dir.file("hive.reg")), original);
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

TEST(HiveFileRegistry, HostileContentReadsAndRewritesWithoutLoss) {
    // A value name of 100,000 characters, NUL bytes and byte 26 in a comment and a string.
    const std::string longName(100000, 'n');
    // The s suffix keeps the NUL bytes, where a plain literal would be cut at the first. Byte 26
    // ends a file read in text mode on Windows, so reading has to be binary.
    const std::string original =
        kHead + "\"" + longName + "\"=dword:00000003\n" + "; \0 and \x1A\n\"s\"=\"a\0b\x1A\"\n"s;
    TempDir dir;
    auto path = dir.write("hive.reg", original);
    // This is longName plus one character, so cutting names to a fixed length would make the two
    // collide.
    const std::string otherName = longName + "2";
    {
        pw::HiveFileRegistry registry(path);
        registry.openKey();
        EXPECT_EQ(registry.readDword(longName), 3u);
        EXPECT_EQ(registry.readString("s"), "a\0b\x1A"s);
        registry.writeString(otherName, "x");
        registry.closeKey();
    }
    EXPECT_EQ(TempDir::read(path), original + "\"" + otherName + "\"=\"x\"\n");
    pw::HiveFileRegistry again(path);
    again.openKey();
    EXPECT_EQ(again.readString(otherName), "x");
    EXPECT_EQ(again.readDword(longName), 3u);
}

TEST(HiveFileRegistry, ClosedKeyHoldsNothingUntilOpenedAgain) {
    TempDir dir;
    auto path = dir.write("hive.reg", kHead + "\"n\"=dword:00000007\n");
    pw::HiveFileRegistry registry(path);
    EXPECT_FALSE(registry.valueExists("n"));
    registry.openKey();
    EXPECT_TRUE(registry.valueExists("n"));
    registry.closeKey();
    EXPECT_FALSE(registry.valueExists("n"));
    // A write to a closed key is refused, and the 7 read after reopening shows that it did not
    // reach the file.
    EXPECT_EQ(errorOf([&] { registry.writeDword("n", 1); }), "Failed to set data for 'n'");
    registry.openKey();
    EXPECT_EQ(registry.readDword("n"), 7u);
}

TEST(HiveFileRegistry, UserHiveFollowsXdgConfigHome) {
    {
        EnvGuard xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(pw::defaultHivePath(), "/cfg/Quillmoor/Protowright.reg");
    }
    // An empty variable counts as unset, as in the XDG base directory rules, so both cases fall
    // back to HOME.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        EnvGuard xdg("XDG_CONFIG_HOME", unset);
        EnvGuard home("HOME", "/home/me");
        EXPECT_EQ(pw::defaultHivePath(), "/home/me/.config/Quillmoor/Protowright.reg");
    }

#ifndef _WIN32 // there the user's settings are in the real registry
    TempDir dir;
    // Points the user's config folder at the temporary one, so the test does not write to the real
    // settings.
    EnvGuard xdg("XDG_CONFIG_HOME", dir.path().c_str());
    auto registry = pw::makeUserRegistry();
    registry->openKey();
    registry->writeString("stat.msg Directory", "/game");
    registry->closeKey();
    EXPECT_EQ(TempDir::read(dir.file("Quillmoor/Protowright.reg")),
              kHead + "\"stat.msg Directory\"=\"/game\"\n");
#endif
}
