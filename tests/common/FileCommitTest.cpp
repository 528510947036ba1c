#include "common/FileCommit.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/FileLock.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

void put(const std::string& path, const std::string& bytes) {
    std::ofstream(pw::toFsPath(path), std::ios::binary) << bytes;
}

// Another program's change between a commit's read and its rename: the
// commit writes nothing, names the file, and the other program's bytes stay.
TEST(FileCommit, ARaceLostAtTheRenameWritesNothingOfTheCommit) {
    struct Case {
        const char* what;
        std::optional<std::string> expected;           // what the commit read of b
        std::function<void(const std::string&)> other; // the other program, on b
        std::optional<std::string> after;              // b after the commit
    };
    const Case cases[] = {
        {"b rewritten", "old b", [](const std::string& b) { put(b, "their b"); }, "their b"},
        {"b grown", "old b", [](const std::string& b) { put(b, "old b, and more"); },
         "old b, and more"},
        {"b removed", "old b", [](const std::string& b) { fs::remove(pw::toFsPath(b)); },
         std::nullopt},
        {"b made while absent", std::nullopt, [](const std::string& b) { put(b, "their new b"); },
         "their new b"},
    };
    for (bool batch : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (batch ? ", in a batch" : ""));
            TempDir dir;
            const std::string a = dir.write("a.txt", "old a");
            const std::string b = dir.file("b.txt");
            if (c.expected)
                put(b, *c.expected);
            pw::FileCommit commit;
            commit.stage(a, "new a", std::string("old a"));
            commit.stage(b, "new b", c.expected);
            c.other(b);
            const std::string message =
                "Another program changed it since it was read: nothing of this edit is written";
            if (batch) {
                const auto failures = pw::FileCommit::runBatch({&commit});
                ASSERT_TRUE(failures[0]);
                EXPECT_EQ(errorOf([&] { std::rethrow_exception(failures[0]); }), message);
            } else {
                try {
                    commit.run();
                    ADD_FAILURE() << "the commit went through";
                } catch (const pw::StaleFileError& e) {
                    EXPECT_EQ(std::string(e.what()), message);
                    EXPECT_EQ(e.path(), b);
                }
            }
            EXPECT_EQ(TempDir::read(a), "old a");
            if (c.after)
                EXPECT_EQ(TempDir::read(b), *c.after);
            else
                EXPECT_FALSE(fs::exists(pw::toFsPath(b)));
        }
}

#ifndef _WIN32
// A lock another program holds (flock(1) here, which locks as the program
// does) is waited for, and then the file that program put in place is the
// one locked, not the one there at the start.
TEST(FileLock, WaitsForAnotherProgramAndLocksTheFileThatIsThereThen) {
    if (std::system("command -v flock >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "flock is not installed";
    TempDir dir;
    const std::string path = dir.write("pro_item.msg", "first");
    dir.write("new", "second");
    const std::string ready = dir.file("ready");
    ASSERT_EQ(std::system(("flock '" + path + "' sh -c 'touch \"" + ready + "\"; sleep 0.4; mv \"" +
                           dir.file("new") + "\" \"" + path + "\"' &")
                              .c_str()),
              0);
    while (!fs::exists(pw::toFsPath(ready)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    pw::FileLock lock(path);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(TempDir::read(path), "second");
    // Held on the file there now: another program cannot take it.
    EXPECT_NE(std::system(("flock -n '" + path + "' true").c_str()), 0);

    // Within one program a second lock of a file does not wait for the first.
    pw::FileLock again(path);
    EXPECT_FALSE(again.held());
    EXPECT_FALSE(pw::FileLock(dir.file("absent")).held());
}

// What a killed save left is removed by the next save into its folder; what a
// running one is writing stays.
TEST(FileCommit, RemovesWhatKilledSavesLeft) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string self = std::to_string(::getpid());
    const std::string dead = dir.write(".a.pro.pw-" + std::to_string(gone) + "-Ab3dE9", "x");
    const std::string mine = dir.write(".a.pro.pw-" + self + "-Zz0000", "x");
    const std::string oldStyle = dir.write(".b.pro.pw-q1W2e3", "x");
    const std::string youngOldStyle = dir.write(".c.pro.pw-r4T5y6", "x");
    const std::string other = dir.write(".a.pro.pw-notmine", "x");
    fs::last_write_time(pw::toFsPath(oldStyle),
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    auto leftovers = pw::leftoverTemporaryFiles(dir.path());
    std::sort(leftovers.begin(), leftovers.end());
    EXPECT_EQ(leftovers, (std::vector<std::string>{dead, oldStyle}));

    pw::FileCommit commit;
    commit.stage(dir.file("a.pro"), "new", std::nullopt);
    commit.run();
    for (const auto& [path, stays] :
         {std::pair{dead, false}, std::pair{oldStyle, false}, std::pair{mine, true},
          std::pair{youngOldStyle, true}, std::pair{other, true}})
        EXPECT_EQ(fs::exists(pw::toFsPath(path)), stays) << path;
}
#endif

} // namespace
