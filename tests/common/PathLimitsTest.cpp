#include "common/FileIo.h"
#include "common/FileIoPlatform.h"
#include "common/FolderNames.h"
#include "common/VirtualFs.h"
#include "support/ErrorOf.h"
#include "support/LongFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    pw::FolderScan scan(folder);
    while (const std::string* name = scan.next())
        names.push_back(*name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

// A name may take the whole limit of 255 (bytes on POSIX, UTF-16 units on
// Windows); the temporary file of a save must fit beside it all the same,
// and a character must not be cut in two.
TEST(PathLimits, NamesOfTheFullLengthAreSavedAndReplaced) {
    // Wine keeps a Windows name as UTF-8 bytes on the host, whose limit is
    // 255 bytes too: longer names of wide characters are left to the test of
    // fittedName below.
    const std::string names[] = {
        std::string(251, 'a') + ".pro",
#ifndef _WIN32
        // 255 bytes whose 244th is inside a two-byte character.
        "a" + repeated("\xC3\xBC", 125) + ".pro",
#endif
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.size());
        TempDir dir;
        const std::string path = dir.file(name);
        pw::writeFileSafely(path, "first");
        EXPECT_EQ(pw::readFile(path), "first");
        pw::writeFileSafely(path, "second, longer");
        EXPECT_EQ(pw::readFile(path), "second, longer");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{name});
    }
}

// The start of a name that fits the room a temporary name leaves, counted
// as the system counts a name, and never cut inside a character.
TEST(PathLimits, NamesAreCutBetweenCharacters) {
    const std::string u = "\xC3\xBC";             // U+00FC: two bytes, one UTF-16 unit
    const std::string smile = "\xF0\x9F\x98\x80"; // U+1F600: four bytes, two UTF-16 units
    const struct {
        std::string name;
        std::size_t room;
        std::string expected;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"", 3, ""},
#ifdef _WIN32
        {repeated(u, 251) + ".pro", 237, repeated(u, 237)},
        {repeated(smile, 125) + "x.pro", 237, repeated(smile, 118)},
        {"a" + repeated(smile, 3), 4, "a" + smile},
#else
        {"a" + repeated(u, 125) + ".pro", 244, "a" + repeated(u, 121)},
        {repeated(smile, 3), 7, smile},
        // Bytes that are no UTF-8 are cut like characters of their length.
        {"ab\xFF\xFE", 3, "ab\xFF"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pw::fileio::fittedName(c.name, c.room), c.expected);
    }
}

// A folder path far beyond 260 characters is listed, read and written like
// any other, on Windows through the long form of its paths.
TEST(PathLimits, LongFolderPathsAreListedReadAndWritten) {
    TempDir dir;
    LongFolder folder(dir, 320);
    ASSERT_GE(folder.path().size(), 320u);
    LongFolder::make(folder.file("items"));
    const std::string items = folder.file("items");
    pw::writeFileSafely(pw::joinPath(items, "00000001.pro"), "one");
    pw::writeFileSafely(pw::joinPath(items, "00000002.PRO"), "two!");
    pw::writeFileSafely(pw::joinPath(items, "Game.cfg"), "");
    LongFolder::make(pw::joinPath(items, "art"));
    const std::string longName = std::string(251, 'n') + ".pro";
    pw::writeFileSafely(pw::joinPath(items, longName), "long");
    pw::writeFileSafely(pw::joinPath(items, longName), "longer");
    EXPECT_EQ(pw::readFile(pw::joinPath(items, longName)), "longer");

    EXPECT_EQ(namesIn(items), (std::vector<std::string>{"00000001.pro", "00000002.PRO", "Game.cfg",
                                                        "art", longName}));
    EXPECT_EQ(pw::childrenNamed(folder.path(), "ITEMS", pw::PathKind::Folder),
              std::vector<std::string>{items});
    EXPECT_EQ(pw::childrenNamed(items, "ART", pw::PathKind::File), std::vector<std::string>{});
    EXPECT_EQ(pw::childrenNamed(items, "game.CFG", pw::PathKind::File),
              std::vector<std::string>{pw::joinPath(items, "Game.cfg")});
    EXPECT_EQ(pw::pathKind(items), pw::PathKind::Folder);
    EXPECT_EQ(pw::pathKind(pw::joinPath(items, "00000002.PRO")), pw::PathKind::File);
    EXPECT_EQ(pw::pathKind(pw::joinPath(items, "absent.pro")), pw::PathKind::None);

    const std::string two = pw::joinPath(items, "00000002.PRO");
    EXPECT_EQ(pw::readFile(two), "two!");
    EXPECT_EQ(pw::readFileHead(two, 2), "tw");
    EXPECT_EQ(pw::fileSize(two), 4u);
    pw::writeFileSafely(two, "replaced");
    EXPECT_EQ(pw::readFile(two), "replaced");
    pw::removeFile(two);
    EXPECT_EQ(errorOf([&] { pw::readFile(two); }), "File not found");
    EXPECT_EQ(namesIn(items),
              (std::vector<std::string>{"00000001.pro", "Game.cfg", "art", longName}));
}

// A character the system cannot hold in a name is named in the message
// before anything is opened: no read, write or removal reaches the system,
// and no message speaks of a missing folder.
TEST(PathLimits, ForbiddenCharactersAreNamed) {
    const struct {
        std::string name;
        std::string error; // empty where the system takes the name
    } cases[] = {
        {std::string("a\0b.pro", 7), "The name contains a character that is not allowed: U+0000"},
#ifdef _WIN32
        {"a<b.pro", "The name contains a character that is not allowed: <"},
        {"a?.pro", "The name contains a character that is not allowed: ?"},
        {"a*.pro", "The name contains a character that is not allowed: *"},
        {"a>b.pro", "The name contains a character that is not allowed: >"},
        {"a|b.pro", "The name contains a character that is not allowed: |"},
        {"a\"b.pro", "The name contains a character that is not allowed: \""},
        {"a:b.pro", "The name contains a character that is not allowed: :"},
        {"a\tb.pro", "The name contains a character that is not allowed: U+0009"},
#else
        {"a<b.pro", ""},
        {"a?.pro", ""},
        {"a\tb.pro", ""},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file(c.name);
        if (c.error.empty()) {
            pw::writeFileSafely(path, "bytes");
            EXPECT_EQ(pw::readFile(path), "bytes");
            continue;
        }
        EXPECT_EQ(errorOf([&] { pw::writeFileSafely(path, "bytes"); }), c.error);
        EXPECT_EQ(errorOf([&] { pw::readFile(path); }), c.error);
        EXPECT_EQ(errorOf([&] { pw::readFileHead(path, 4); }), c.error);
        EXPECT_EQ(errorOf([&] { pw::fileSize(path); }), c.error);
        EXPECT_EQ(errorOf([&] { pw::removeFile(path); }), c.error);
        try {
            pw::writeFileSafely(path, "bytes");
        } catch (const pw::Error& e) {
            EXPECT_EQ(pw::errorText(e).find("folder"), std::string::npos) << pw::errorText(e);
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
    }
#ifdef _WIN32
    // Only the name counts: a drive's colon is no part of it.
    TempDir dir;
    const std::string drive = dir.path().substr(0, 2);
    ASSERT_EQ(drive[1], ':');
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely(drive + "a<b.pro", "x"); }),
              "The name contains a character that is not allowed: <");
#endif
}

// Windows takes these names for devices in any folder, with or without an
// extension; a file of such a name would be the console or a port.
TEST(PathLimits, DeviceNamesAreKnown) {
    const std::string devices[] = {
        "CON",  "con",  "Nul",      "PRN.pro", "aux.msg",     "COM1",        "com9.pro",
        "LPT1", "lpt0", "NUL .pro", "CONIN$",  "conout$.txt", "COM\xC2\xB9", "LPT\xC2\xB3.pro"};
    for (const auto& name : devices)
        EXPECT_TRUE(pw::isWindowsDeviceName(name)) << name;
    const std::string files[] = {"CONSOLE.pro", "COM10",        "COM.pro",   "LPTA", "NULL.pro",
                                 "xcon",        "00000001.pro", "con_1.pro", ".con", ""};
    for (const auto& name : files)
        EXPECT_FALSE(pw::isWindowsDeviceName(name)) << name;
}

// A save to a device, or to anything else that is no regular file, is
// refused with one message before anything is opened, and nothing is left
// beside it.
TEST(PathLimits, SavesToDevicesAreRefused) {
    TempDir dir;
#ifdef _WIN32
    const std::string targets[] = {"CON", "COM1", "LPT1", "NUL", "nul.pro", "Com1.msg"};
    for (const auto& name : targets) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { pw::writeFileSafely(dir.file(name), "bytes"); }),
                  "Not a regular file");
        EXPECT_EQ(errorOf([&] { pw::removeFile(dir.file(name)); }), "Not a regular file");
    }
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely("NUL", "bytes"); }), "Not a regular file");
#else
    ASSERT_EQ(::mkfifo(dir.file("pipe.pro").c_str(), 0600), 0);
    for (const auto& path : {dir.file("pipe.pro"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errorOf([&] { pw::writeFileSafely(path, "bytes"); }), "Not a regular file");
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("pipe.pro").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The names Windows keeps for devices are plain names here.
    pw::writeFileSafely(dir.file("CON"), "bytes");
    EXPECT_EQ(pw::readFile(dir.file("CON")), "bytes");
#endif
#ifdef _WIN32
    const std::vector<std::string> left;
#else
    const std::vector<std::string> left{"CON", "pipe.pro"};
#endif
    EXPECT_EQ(namesIn(dir.path()), left);
}

#ifdef _WIN32
// "\name" is the root of the current drive: the temporary file goes there
// too, not to a network path "\\name...".
TEST(PathLimits, RootRelativePathsAreSaved) {
    TempDir dir;
    wchar_t before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(pw::toFsPath(dir.path()).c_str()));
    const std::string name = "pw-rootrel-" + std::to_string(GetCurrentProcessId()) + ".pro";
    const std::string onDrive = dir.path().substr(0, 2) + "\\" + name;
    std::string bytes;
    const std::string error = errorOf([&] {
        pw::writeFileSafely("\\" + name, "at the root");
        pw::writeFileSafely("\\" + name, "replaced");
        bytes = pw::readFile("\\" + name);
    });
    const std::string onDisk = TempDir::read(onDrive);
    DeleteFileW(pw::toFsPath(onDrive).c_str());
    SetCurrentDirectoryW(before);
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(bytes, "replaced");
    EXPECT_EQ(onDisk, "replaced");
}

// Once long, a path reaches the system in its absolute "\\?\" form, which
// lifts the limit of 260 characters; short paths are left as they are.
TEST(PathLimits, LongPathsTakeTheirLongForm) {
    const std::string part(100, 'p');
    const std::string longTail = part + "\\" + part + "\\" + part + "\\x.pro";
    const struct {
        std::string path;
        std::wstring expected;
    } cases[] = {
        {"C:\\short\\x.pro", L"C:\\short\\x.pro"},
        {"x.pro", L"x.pro"},
        {"C:\\" + longTail, pw::toFsPath("\\\\?\\C:\\" + longTail).native()},
        {"C:/" + part + "/" + part + "/" + part + "/x.pro",
         pw::toFsPath("\\\\?\\C:\\" + longTail).native()},
        {"C:\\" + part + "\\..\\" + longTail, pw::toFsPath("\\\\?\\C:\\" + longTail).native()},
        {"\\\\server\\share\\" + longTail,
         pw::toFsPath("\\\\?\\UNC\\server\\share\\" + longTail).native()},
        {"\\\\?\\C:\\" + longTail, pw::toFsPath("\\\\?\\C:\\" + longTail).native()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pw::windowsPath(c.path), c.expected);
    }
}
#endif

#ifdef _WIN32
// The programs carry a manifest that makes Windows take long paths; this
// test program is given it the same way.
TEST(PathLimits, ProgramsAreLongPathAware) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    const std::string manifest(static_cast<const char*>(LockResource(loaded)),
                               SizeofResource(nullptr, found));
    EXPECT_NE(manifest.find("<ws2:longPathAware>true</ws2:longPathAware>"), std::string::npos)
        << manifest;
}
#endif
