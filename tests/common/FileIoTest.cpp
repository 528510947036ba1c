/*
 * Checks reading, scanning, safe replacement and batched commits against real files, comparing
 * both the bytes on disk and the exact error texts. A test that writes usually follows one path:
 * it puts known bytes in a temporary folder, makes the call, reads the file back and counts the
 * folder's entries, so that a stray temporary file shows up as one entry too many. Failures come
 * from real conditions, such as a read-only file or a size limit, or from a fault set for one step
 * of the write. That fault, the working folder and the size limit outlive a single call, so their
 * order within a test matters.
 */
#include "common/FileIo.h"
#include "common/Error.h"
#include "common/FileCommit.h"
#include "common/WriteFaults.h"
#include "support/ErrorOf.h"
#include "support/FaultGuard.h"
#include "support/SystemErrors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Counts the direct entries of a folder by walking a directory iterator to its end. Names that
// start with a dot are counted too, which matters because leftover temporary files may be hidden
// that way, and a subfolder counts as one whatever it holds. A folder that cannot be opened throws
// rather than giving 0.
std::ptrdiff_t entriesIn(const std::string& dir) {
    return std::distance(fs::directory_iterator(pw::toFsPath(dir)), fs::directory_iterator{});
}

} // namespace

// A missing file and a missing folder must give different texts, although POSIX systems report
// ENOENT for both; the difference therefore has to come from looking at the path as well as the
// code. A folder that is named like an item file counts as denied.
TEST(FileIo, ReadErrorsCarryTheProgramsTexts) {
    TempDir dir;
    fs::create_directory(pw::toFsPath(dir.file("folder.pro")));
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("absent")); }), "File not found");
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("nodir/absent")); }), "Invalid filename");
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("folder.pro")); }), "File access denied");
    // A scan opens as a read does.
    auto scan = [](const std::string& path) {
        return errorOf([&] { pw::scanFile(path, [](std::string_view) { return true; }); });
    };
    EXPECT_EQ(scan(dir.file("absent")), "File not found");
    EXPECT_EQ(scan(dir.file("nodir/absent")), "Invalid filename");
    EXPECT_EQ(scan(dir.file("folder.pro")), "File access denied");
    EXPECT_EQ(pw::ioErrorText(syserr::kDiskFull, "x"), "Disk full");
    EXPECT_EQ(pw::ioErrorText(syserr::kFileTooLarge, "x"), "Disk full");
    // A code without a text of its own falls back to its number, so the expected string is built
    // from the platform's own value.
    EXPECT_EQ(pw::ioErrorText(syserr::kIo, "x"), "I/O error " + std::to_string(syserr::kIo));
    // The standard library's errno codes give the same texts on every platform.
    EXPECT_EQ(pw::ioErrorText(std::make_error_code(std::errc::no_space_on_device), "x"),
              "Disk full");
    // The path matters for this code: it lies directly in the existing temporary folder, so the
    // text is "File not found". Under nodir/ the same condition reads "Invalid filename".
    EXPECT_EQ(pw::ioErrorText(std::make_error_code(std::errc::no_such_file_or_directory),
                              dir.file("absent")),
              "File not found");
    EXPECT_EQ(pw::ioErrorText(std::make_error_code(std::errc::permission_denied), "x"),
              "File access denied");
}

#ifdef _WIN32
// A device or a pipe is no item file: a pipe whose writer sends nothing would
// keep a read waiting for ever.
TEST(FileIo, DevicesAndPipesAreNotRead) {
    EXPECT_EQ(errorOf([&] { pw::readFile("NUL"); }), "File access denied");
    const wchar_t* name = L"\\\\.\\pipe\\protowright-test-pipe.pro";
    // The server end never sends a byte, so a read that got as far as the pipe would hang the test
    // instead of failing it.
    HANDLE server = CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                     4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errorOf([&] { pw::readFileHead("\\\\.\\pipe\\protowright-test-pipe.pro", 56); }),
              "File access denied");
    CloseHandle(server);
}

// Another program holding the file open without sharing it (the game, say)
// refuses reads and writes alike; the file stays as it was.
TEST(FileIo, FileHeldOpenWithoutSharingIsDenied) {
    TempDir dir;
    auto path = dir.write("held.pro", "original");
    // A share mode of 0 makes every further open of the file fail with a sharing violation,
    // including those from this same process.
    HANDLE held = CreateFileW(pw::toFsPath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errorOf([&] { pw::readFile(path); }), "File access denied");
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely(path, "new"); }), "File access denied");
    // The handle has to be closed before the file is read back, since its share mode would refuse
    // the check as well.
    CloseHandle(held);
    EXPECT_EQ(TempDir::read(path), "original");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

// Each system code is turned into text directly, without provoking the failure. ERROR_CRC stands
// for the codes without a text of their own: its value is 23, hence "I/O error 23".
TEST(FileIo, WindowsErrorCodesGiveTheProgramsTexts) {
    TempDir dir;
    const std::pair<DWORD, std::string> cases[] = {
        {ERROR_FILE_NOT_FOUND, "File not found"},
        {ERROR_PATH_NOT_FOUND, "Invalid filename"},
        {ERROR_INVALID_NAME, "Invalid filename"},
        {ERROR_SHARING_VIOLATION, "File access denied"},
        {ERROR_WRITE_PROTECT, "File access denied"},
        {ERROR_HANDLE_DISK_FULL, "Disk full"},
        {ERROR_CRC, "I/O error 23"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(pw::ioErrorText(static_cast<int>(code), dir.file("x.pro")), text);
    }
    // The code that gave "File not found" in the table gives "Invalid filename" here, because the
    // folder nodir does not exist.
    EXPECT_EQ(pw::ioErrorText(ERROR_FILE_NOT_FOUND, dir.file("nodir/x.pro")), "Invalid filename");
}
#else
TEST(FileIo, PipesAndDevicesAreNotRead) {
    TempDir dir;
    // A pipe would block the open and a device would never end: neither is read.
    ASSERT_EQ(::mkfifo(dir.file("pipe.pro").c_str(), 0600), 0);
    // The device is reached through a link, so the kind of file has to be judged at the link's
    // target; a link taken for an ordinary file would be read without end.
    fs::create_symlink("/dev/zero", dir.file("zero.msg"));
    EXPECT_EQ(errorOf([&] { pw::readFileHead(dir.file("pipe.pro"), 56); }), "File access denied");
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("zero.msg")); }), "File access denied");
    EXPECT_EQ(
        errorOf([&] { pw::scanFile(dir.file("pipe.pro"), [](std::string_view) { return true; }); }),
        "File access denied");
}
#endif

// Each size is read whole, as a head and as a scan, and the three must agree with the bytes
// written. Heads are asked for one byte below, at and above the file's size, since a limit past
// the end must give the whole file and no error.
TEST(FileIo, ReadsWholeFilesAndHeads) {
    TempDir dir;
    // Sizes about the reads' blocks of 64 KiB and the end found without a further read.
    for (std::size_t size : {0, 1, 56, 57, 65535, 65536, 65537, 131072, 200000}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // Neighbouring bytes differ by 7 and the start depends on the size, so a lost or shifted
        // byte shows up in the comparison. At size 57, for example, the file begins with 57, 64,
        // 71.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7 + size);
        auto path = dir.write("file", bytes);
        EXPECT_EQ(pw::readFile(path), bytes);
        EXPECT_EQ(pw::readFileHead(path, 56), bytes.substr(0, 56));
        EXPECT_EQ(pw::readFileHead(path, size), bytes);
        EXPECT_EQ(pw::readFileHead(path, size + 1), bytes);
        // For the empty file size - 1 would wrap round to the largest size_t, so that case is left
        // out.
        if (size > 0) {
            EXPECT_EQ(pw::readFileHead(path, size - 1), bytes.substr(0, size - 1));
        }
        std::string scanned;
        // A block handed to the callback is never empty, which for the file of size 0 means the
        // callback must not be called at all. Joined in the order they come, the blocks give the
        // file.
        pw::scanFile(path, [&](std::string_view block) {
            EXPECT_FALSE(block.empty());
            scanned.append(block);
            return true;
        });
        EXPECT_EQ(scanned, bytes);
    }
    EXPECT_EQ(pw::readFileHead(dir.write("short", "abc"), 56), "abc");
}

// The callback's result steers the scan: true asks for the next block, false ends it. Here the
// second call returns false, so exactly two calls are expected. With blocks of 64 KiB that is
// 131072 of the 300000 bytes, which leaves enough unread to prove the early stop.
TEST(FileIo, AScanStopsWhereItIsToldTo) {
    TempDir dir;
    const std::string bytes(300000, 'x');
    auto path = dir.write("big", bytes);
    int blocks = 0;
    std::size_t seen = 0;
    pw::scanFile(path, [&](std::string_view block) {
        seen += block.size();
        return ++blocks < 2;
    });
    EXPECT_EQ(blocks, 2);
    EXPECT_LT(seen, bytes.size());
}

#ifdef __linux__
// Files of the system report no size and still have bytes: they are read to their end.
TEST(FileIo, FilesWithoutASizeAreReadToTheirEnd) {
    // The status text can change between two reads, so a field name is looked for in each result
    // instead of comparing the two.
    const std::string status = pw::readFile("/proc/self/status");
    EXPECT_NE(status.find("Name:"), std::string::npos);
    std::string scanned;
    pw::scanFile("/proc/self/status", [&](std::string_view block) {
        scanned.append(block);
        return true;
    });
    EXPECT_NE(scanned.find("Name:"), std::string::npos);
}
#endif

// What a read of the start of a file gives: its bytes or its error's message.
std::string headOrError(const std::function<std::string()>& read) {
    try {
        // The prefixes keep a file whose bytes happen to spell an error message apart from a real
        // error. Exceptions other than pw::Error pass through and fail the test.
        return "bytes " + read();
    } catch (const pw::Error& e) {
        return std::string("error ") + e.what();
    }
}

// A folder scan meets the entries the directory iterator meets, in its order,
// and reads each as readFileHead reads its path, whatever kind of entry it is.
TEST(FileIo, FolderScanReadsAsThePathsDo) {
    TempDir dir;
    fs::create_directory(pw::toFsPath(dir.file("items")));
    std::string bytes(100, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + 1);
    dir.write("items/long.pro", bytes);
    dir.write("items/exact.pro", bytes.substr(0, 56));
    dir.write("items/short.pro", "abc");
    dir.write("items/empty.pro", "");
    dir.write("items/M\xC3\xBCll.pro", "xyz");
    fs::create_directory(pw::toFsPath(dir.file("items/folder.pro")));
#ifndef _WIN32
    // These entries cover a link to a file, to nothing, to a folder and to an endless device,
    // besides a pipe that has no writer. A scan that opened the last two as ordinary files would
    // hang.
    fs::create_symlink("long.pro", dir.file("items/link.pro"));
    fs::create_symlink("absent.pro", dir.file("items/dangling.pro"));
    fs::create_symlink("folder.pro", dir.file("items/folderlink.pro"));
    fs::create_symlink("/dev/zero", dir.file("items/zero.pro"));
    ASSERT_EQ(::mkfifo(dir.file("items/pipe.pro").c_str(), 0600), 0);
#endif
    // The order of a directory iterator is up to the file system, so the names are recorded as
    // they come and compared unsorted: the scan has to meet them in that very order.
    std::vector<std::string> expected;
    for (const auto& e : fs::directory_iterator(pw::toFsPath(dir.file("items"))))
        expected.push_back(pw::fromFsPath(e.path().filename()));

    // The limits are chosen against the files above: 0 asks for nothing, 3 is the length of
    // short.pro, 56 that of exact.pro, and 4096 is more than any of the regular files holds.
    const std::size_t sizes[] = {0, 3, 56, 4096};
    for (std::size_t maxBytes : sizes) {
        SCOPED_TRACE(maxBytes);
        pw::FolderScan scan(dir.file("items"));
        std::vector<std::string> names;
        // One string serves all reads and starts with old text, so readHead has to replace what it
        // holds. If it appended, or left the string alone for empty.pro, the comparison with
        // readFileHead would fail.
        std::string head = "left from the last read";
        while (const std::string* name = scan.next()) {
            SCOPED_TRACE(*name);
            names.push_back(*name);
            const std::string path = dir.file("items/" + *name);
            EXPECT_EQ(headOrError([&] {
                          scan.readHead(maxBytes, head);
                          return head;
                      }),
                      headOrError([&] { return pw::readFileHead(path, maxBytes); }));
        }
        EXPECT_EQ(names, expected);
    }
    // A missing folder, or a path that is a file, gives a scan without entries: next() returns
    // null at once and nothing is thrown.
    EXPECT_EQ(pw::FolderScan(dir.file("nowhere")).next(), nullptr);
    EXPECT_EQ(pw::FolderScan(dir.file("items/long.pro")).next(), nullptr);
}

// A UTF-8 path names the file whose name holds those characters, on Windows
// too, where the system's names are UTF-16.
TEST(FileIo, NonAsciiNamesAreUtf8) {
    TempDir dir;
    const std::string folder = dir.file("M\xC3\xBCll");
    // The folder is made through the standard library's own path, while the program is given the
    // UTF-8 bytes C3 BC for the same letter. If those bytes were read in another encoding, the
    // write would look for a folder that does not exist.
    const fs::path expected = pw::toFsPath(dir.path()) / fs::path(u8"M\u00fcll");
    fs::create_directory(expected);
    const std::string path = folder + pw::kPathSeparator + "pro_item.msg";
    pw::writeFileSafely(path, "{100}{}{Stone}");
    EXPECT_TRUE(fs::is_regular_file(expected / "pro_item.msg"));
    EXPECT_EQ(pw::readFile(path), "{100}{}{Stone}");
    EXPECT_EQ(pw::fromFsPath(expected), folder);
    EXPECT_EQ(entriesIn(folder), 1);
}

// Replacing leaves the folder with one entry and creating adds exactly one, so the temporary file
// must have become the target rather than stay beside it.
TEST(FileIo, SafeWriteReplacesAndCreates) {
    TempDir dir;
    auto path = dir.write("f", "old content");
    pw::writeFileSafely(path, "new");
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1);

    pw::writeFileSafely(dir.file("created"), "fresh");
    EXPECT_EQ(TempDir::read(dir.file("created")), "fresh");
    EXPECT_EQ(entriesIn(dir.path()), 2);

    // A bare name, in the working folder, as `protowright-cli load -o a.pro` gives it.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process. The outcome is therefore kept as text and
    // the old folder restored before anything is checked.
    fs::current_path(pw::toFsPath(dir.path()));
    const std::string bare = errorOf([] { pw::writeFileSafely("f", "bare"); });
    fs::current_path(before);
    EXPECT_EQ(bare, "no error");
    EXPECT_EQ(TempDir::read(path), "bare");
    EXPECT_EQ(entriesIn(dir.path()), 2);
}

#ifdef _WIN32
// The hidden attribute belongs to the file being replaced, so a new file moved into its place
// would lose it unless the write carries it over.
TEST(FileIo, SafeWriteKeepsAttributes) {
    TempDir dir;
    auto path = dir.write("hidden.pro", "old");
    const std::wstring wide = pw::toFsPath(path).native();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    pw::writeFileSafely(path, "new");
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_TRUE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(entriesIn(dir.path()), 1);
}
#else
// A file renamed over another brings its own permissions, so the old ones have to be carried over;
// here they are 0640. A rename onto a link would replace the link itself, so the write has to find
// the link's target first and replace that.
TEST(FileIo, SafeWriteKeepsPermissionsAndFollowsLinks) {
    TempDir dir;
    auto path = dir.write("f", "old content");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    pw::writeFileSafely(path, "new");
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A modder's link to the game's file stays a link, and the game's file changes.
    fs::create_directory(dir.file("game"));
    auto real = dir.write("game/pro_item.msg", "old");
    fs::create_symlink(real, dir.file("linked.msg"));
    pw::writeFileSafely(dir.file("linked.msg"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("linked.msg")));
    EXPECT_EQ(TempDir::read(real), "new");
    EXPECT_EQ(entriesIn(dir.file("game")), 1);
}
#endif

// Each round makes one step of the safe write fail, from creating the temporary file to the final
// rename. Whatever the step, the target keeps its old bytes and the folder its single entry. The
// two arrays go together by index: fault 1, a full disk while writing, expects text 1, "Disk
// full".
TEST(FileIo, FailedWriteLeavesTargetWholeAndNoTemporaryFile) {
    const std::pair<pw::WriteStep, int> faults[] = {
        {pw::WriteStep::CreateTemp, syserr::kDenied},
        {pw::WriteStep::Write, syserr::kDiskFull},
        {pw::WriteStep::Flush, syserr::kIo},
        {pw::WriteStep::Rename, syserr::kCrossDevice},
    };
    const std::string expected[] = {"File access denied", "Disk full",
                                    "I/O error " + std::to_string(syserr::kIo),
                                    "I/O error " + std::to_string(syserr::kCrossDevice)};
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(i);
        TempDir dir;
        auto path = dir.write("target", "original bytes");
        FaultGuard guard;
        pw::setWriteFault(faults[i].first, faults[i].second);
        EXPECT_EQ(errorOf([&] { pw::writeFileSafely(path, "replacement"); }), expected[i]);
        EXPECT_EQ(TempDir::read(path), "original bytes");
        EXPECT_EQ(entriesIn(dir.path()), 1);
    }
}

// On POSIX systems a rename asks for write permission on the folder, not on the file it replaces.
// A read-only target would thus be replaced without complaint unless the write checks the file
// itself.
TEST(FileIo, ReadOnlyTargetIsDeniedAndUntouched) {
    TempDir dir;
    auto path = dir.write("ro", "keep me");
    fs::permissions(pw::toFsPath(path), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely(path, "x"); }), "File access denied");
    EXPECT_EQ(TempDir::read(path), "keep me");
    EXPECT_EQ(entriesIn(dir.path()), 1);
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely(dir.file("nodir/f"), "x"); }), "Invalid filename");
}

#ifdef _WIN32
// The file system ignores case itself: the name stays as given and opens.
TEST(FileIo, ResolvingLeavesNamesAsTheyAre) {
    TempDir dir;
    dir.write("PROTO.MSG", "upper");
    EXPECT_EQ(pw::resolveFileName(dir.file("proto.msg")), dir.file("proto.msg"));
    EXPECT_EQ(pw::readFile(pw::resolveFileName(dir.file("proto.msg"))), "upper");
}
#else
// The four cases are a name found only in another case, an exact match, no match at all and a
// missing folder. The first returns the spelling on disk; the last two return the path as given
// and throw nothing, so the error is left to whoever opens it.
TEST(FileIo, ResolvesFileNamesIgnoringAsciiCase) {
    TempDir dir;
    dir.write("PROTO.MSG", "");
    dir.write("pro_item.msg", "");
    EXPECT_EQ(pw::resolveFileName(dir.file("proto.msg")), dir.file("PROTO.MSG"));
    EXPECT_EQ(pw::resolveFileName(dir.file("pro_item.msg")), dir.file("pro_item.msg"));
    EXPECT_EQ(pw::resolveFileName(dir.file("stat.msg")), dir.file("stat.msg"));
    EXPECT_EQ(pw::resolveFileName(dir.file("nodir/x")), dir.file("nodir/x"));
}
#endif

// errorText puts the file's path on a line below the message, and for a missing folder a further
// line of explanation. The exception is caught here by hand because errorText needs the object,
// not only its message. An error without a path gives its message alone.
TEST(FileIo, ErrorsNameTheirFile) {
    TempDir dir;
    const struct {
        std::string path;
        std::string text;
    } cases[] = {
        {dir.file("absent.pro"), "File not found\n" + dir.file("absent.pro")},
        {dir.file("nodir/a.pro"),
         "Invalid filename\n" + dir.file("nodir/a.pro") + "\nIts folder does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            pw::readFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const pw::Error& e) {
            EXPECT_EQ(pw::errorText(e), c.text);
        }
    }
    EXPECT_EQ(pw::errorText(pw::Error("Plain")), "Plain");
}

#ifndef _WIN32
// A file-size limit makes the system store fewer bytes than asked and then
// refuse with EFBIG; the old file stays whole and the message is the one of a
// full disk.
TEST(FileIo, WriteBeyondTheFileSizeLimitIsDiskFull) {
    TempDir dir;
    auto path = dir.write("target", "original bytes");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process; only while it is ignored does the write
    // return EFBIG instead.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights. Of
    // the 1000 bytes written below, at most 100 fit.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error = errorOf([&] { pw::writeFileSafely(path, std::string(1000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal are put back before the checks, since both hold for the whole
    // process and would affect every later write.
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(error, "Disk full");
    EXPECT_EQ(TempDir::read(path), "original bytes");
    EXPECT_EQ(entriesIn(dir.path()), 1);
}

// In a shared mod folder the file must stay the group's after a save by
// another member; changing owners needs the superuser, so the test does too.
TEST(FileIo, SafeWriteKeepsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs the superuser";
    TempDir dir;
    auto path = dir.write("shared.pro", "old");
    // A file newly made by the superuser would not belong to these ids, so finding them after the
    // save shows that they were carried over.
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    pw::writeFileSafely(path, "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(TempDir::read(path), "new");
}
#endif

namespace {

// A batch of commits with one sync: each commit all or nothing, a commit
// that fails undone alone, a failed sync replacing nothing.
TEST(FileCommitBatch, EachCommitAllOrNothingWithOneSync) {
    TempDir dir;
    const std::string a = dir.write("a.txt", "old a");
    const std::string b = dir.write("b.txt", "old b");
    const std::string readOnly = dir.write("r.txt", "old r");
    std::filesystem::permissions(pw::toFsPath(readOnly), std::filesystem::perms::owner_read);

    pw::FileCommit first, second, third;
    // The third argument is what the file is expected to hold when the commit runs; nullopt, as
    // for sub/c.txt, means that it must not exist yet.
    first.stage(a, "new a", std::string("old a"));
    second.stage(b, "new b", std::string("old b"));
    second.stage(readOnly, "new r", std::string("old r")); // fails: b is left alone
    // The folder sub does not exist beforehand; it is there once the commit has gone through.
    third.stage(dir.file("sub/c.txt"), "new c", std::nullopt, true);
    const auto failures = pw::FileCommit::runBatch({&first, &second, &third});
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_FALSE(failures[0]);
    EXPECT_TRUE(failures[1]);
    EXPECT_FALSE(failures[2]);
    EXPECT_EQ(TempDir::read(a), "new a");
    EXPECT_EQ(TempDir::read(b), "old b");
    EXPECT_EQ(TempDir::read(readOnly), "old r");
    EXPECT_EQ(TempDir::read(dir.file("sub/c.txt")), "new c");

    FaultGuard guard;
    // The fault is set only after the first batch, which has to succeed. The fourth commit expects
    // "new a", the result of that batch, so the failed sync is what stops it and not a stale file.
    pw::setWriteFault(pw::WriteStep::Flush, 5);
    pw::FileCommit fourth;
    fourth.stage(a, "newer a", std::string("new a"));
    const auto synced = pw::FileCommit::runBatch({&fourth});
    ASSERT_TRUE(synced[0]);
    EXPECT_EQ(TempDir::read(a), "new a");
    // No temporary file is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        ++entries;
    EXPECT_EQ(entries, 4u); // a, b, r and sub
}

// A batch large enough to be replaced by several threads: every commit ends
// as it would alone, and each failure stays at its own index.
TEST(FileCommitBatch, ManyCommitsEachEndAsAlone) {
    TempDir dir;
    const std::string readOnly = dir.write("r.txt", "old r");
    std::filesystem::permissions(pw::toFsPath(readOnly), std::filesystem::perms::owner_read);
    constexpr std::size_t kCommits = 300;
    // The vector gets its full size at once because the batch holds pointers to its elements,
    // which growing it would leave dangling.
    std::vector<pw::FileCommit> commits(kCommits);
    std::vector<const pw::FileCommit*> batch;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < kCommits; ++i) {
        paths.push_back(dir.write("f" + std::to_string(i) + ".txt", "old"));
        commits[i].stage(paths[i], "new " + std::to_string(i), std::string("old"));
        // Commits 7, 57, 107, 157, 207 and 257 also stage the read-only file. Their own file is
        // staged first and could be replaced by itself, so finding "old" in it shows that the
        // whole commit was held back or undone.
        if (i % 50 == 7)
            commits[i].stage(readOnly, "new r", std::string("old r"));
        batch.push_back(&commits[i]);
    }
    const auto failures = pw::FileCommit::runBatch(batch);
    ASSERT_EQ(failures.size(), kCommits);
    for (std::size_t i = 0; i < kCommits; ++i) {
        const bool fails = i % 50 == 7;
        EXPECT_EQ(static_cast<bool>(failures[i]), fails) << i;
        EXPECT_EQ(TempDir::read(paths[i]), fails ? "old" : "new " + std::to_string(i)) << i;
    }
    EXPECT_EQ(TempDir::read(readOnly), "old r");

    // Every replacement failing: every commit reports it, and nothing changed.
    FaultGuard guard;
    pw::setWriteFault(pw::WriteStep::Rename, 5);
    std::vector<pw::FileCommit> again(kCommits);
    batch.clear();
    for (std::size_t i = 0; i < kCommits; ++i) {
        // The expected bytes are read from disk because they differ by now: file 7 still holds
        // "old", file 8 holds "new 8". A wrong expectation would have the commit refused as stale
        // before it reached the rename.
        again[i].stage(paths[i], "newer", TempDir::read(paths[i]));
        batch.push_back(&again[i]);
    }
    const auto refused = pw::FileCommit::runBatch(batch);
    for (std::size_t i = 0; i < kCommits; ++i) {
        EXPECT_TRUE(refused[i]) << i;
        EXPECT_NE(TempDir::read(paths[i]), "newer") << i;
    }
}

} // namespace
