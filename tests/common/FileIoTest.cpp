#include "common/FileIo.h"
#include "common/Error.h"
#include "common/WriteFaults.h"
#include "support/ErrorOf.h"
#include "support/FaultGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

TEST(FileIo, ReadErrorsCarryTheProgramsTexts) {
    TempDir dir;
    fs::create_directory(dir.file("folder.pro"));
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("absent")); }), "File not found");
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("nodir/absent")); }), "Invalid filename");
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("folder.pro")); }), "File access denied");
    // A pipe would block the open and a device would never end: neither is read.
    ASSERT_EQ(::mkfifo(dir.file("pipe.pro").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.file("zero.msg"));
    EXPECT_EQ(errorOf([&] { pw::readFileHead(dir.file("pipe.pro"), 56); }), "File access denied");
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("zero.msg")); }), "File access denied");
    EXPECT_EQ(pw::ioErrorText(ENOSPC, "x"), "Disk full");
    EXPECT_EQ(pw::ioErrorText(EFBIG, "x"), "Disk full");
    EXPECT_EQ(pw::ioErrorText(EIO, "x"), "I/O error " + std::to_string(EIO));
}

TEST(FileIo, ReadsWholeFilesAndHeads) {
    TempDir dir;
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    auto path = dir.write("big", bytes);
    EXPECT_EQ(pw::readFile(path), bytes);
    EXPECT_EQ(pw::readFileHead(path, 56), bytes.substr(0, 56));
    EXPECT_EQ(pw::readFileHead(dir.write("short", "abc"), 56), "abc");
}

TEST(FileIo, SafeWriteReplacesAndKeepsPermissions) {
    TempDir dir;
    auto path = dir.write("f", "old content");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    pw::writeFileSafely(path, "new");
    EXPECT_EQ(TempDir::read(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);

    pw::writeFileSafely(dir.file("created"), "fresh");
    EXPECT_EQ(TempDir::read(dir.file("created")), "fresh");

    // A modder's link to the game's file stays a link, and the game's file changes.
    fs::create_directory(dir.file("game"));
    auto real = dir.write("game/pro_item.msg", "old");
    fs::create_symlink(real, dir.file("linked.msg"));
    pw::writeFileSafely(dir.file("linked.msg"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("linked.msg")));
    EXPECT_EQ(TempDir::read(real), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("game")), fs::directory_iterator{}), 1);
}

TEST(FileIo, FailedWriteLeavesTargetWholeAndNoTemporaryFile) {
    const std::pair<pw::WriteStep, int> faults[] = {
        {pw::WriteStep::CreateTemp, EACCES},
        {pw::WriteStep::Write, ENOSPC},
        {pw::WriteStep::Flush, EIO},
        {pw::WriteStep::Rename, EXDEV},
    };
    const char* expected[] = {"File access denied", "Disk full", "I/O error 5", nullptr};
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        SCOPED_TRACE(i);
        TempDir dir;
        auto path = dir.write("target", "original bytes");
        FaultGuard guard;
        pw::setWriteFault(faults[i].first, faults[i].second);
        std::string error = errorOf([&] { pw::writeFileSafely(path, "replacement"); });
        EXPECT_EQ(error, expected[i] ? expected[i] : pw::ioErrorText(EXDEV, path));
        EXPECT_EQ(TempDir::read(path), "original bytes");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
    }
}

TEST(FileIo, ReadOnlyTargetIsDeniedAndUntouched) {
    TempDir dir;
    auto path = dir.write("ro", "keep me");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely(path, "x"); }), "File access denied");
    EXPECT_EQ(TempDir::read(path), "keep me");
    EXPECT_EQ(errorOf([&] { pw::writeFileSafely(dir.file("nodir/f"), "x"); }), "Invalid filename");
}

TEST(FileIo, ResolvesFileNamesIgnoringAsciiCase) {
    TempDir dir;
    dir.write("PROTO.MSG", "");
    dir.write("pro_item.msg", "");
    EXPECT_EQ(pw::resolveFileName(dir.file("proto.msg")), dir.file("PROTO.MSG"));
    EXPECT_EQ(pw::resolveFileName(dir.file("pro_item.msg")), dir.file("pro_item.msg"));
    EXPECT_EQ(pw::resolveFileName(dir.file("stat.msg")), dir.file("stat.msg"));
    EXPECT_EQ(pw::resolveFileName(dir.file("nodir/x")), dir.file("nodir/x"));
}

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

// A file-size limit makes the system store fewer bytes than asked and then
// refuse with EFBIG; the old file stays whole and the message is the one of a
// full disk.
TEST(FileIo, WriteBeyondTheFileSizeLimitIsDiskFull) {
    TempDir dir;
    auto path = dir.write("target", "original bytes");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error = errorOf([&] { pw::writeFileSafely(path, std::string(1000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(error, "Disk full");
    EXPECT_EQ(TempDir::read(path), "original bytes");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

// In a shared mod folder the file must stay the group's after a save by
// another member; changing owners needs the superuser, so the test does too.
TEST(FileIo, SafeWriteKeepsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs the superuser";
    TempDir dir;
    auto path = dir.write("shared.pro", "old");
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
