#include "CliFixture.h"
#include "support/ShellOutput.h"

#include "cli/DescriptorOutput.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

class Output : public CliFixture {
  protected:
    // Runs the tool in-process with its output going to the file descriptor
    // `fd`, as the program's main hands it standard output.
    Run toDescriptor(int fd, std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"protowright-cli", "--files", dir.file("files")});
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::istringstream in(input);
        std::ostringstream err;
        int code = 0;
        {
            pw::cli::DescriptorOutput buffer(fd);
            std::ostream out(&buffer);
            code = pw::cli::runCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
        }
        return {code, std::string(), err.str()};
    }

    // The program itself, through the shell.
    static std::string program() { return "'" + std::string(PROTOWRIGHT_CLI) + "'"; }
};

// Output that cannot be written is a failure, whatever the command: exit code
// 1 and the system's reason, and an item piped through set keeps its name
// edit back with it.
TEST_F(Output, AFullDeviceFailsEveryCommandThatWrites) {
    const std::string path = item("a.pro", makeItem(5, {{"textId", 100}, {"price", 50}}));
    const std::string dump = cli({"dump", path}).out;
    const std::string messages = textFile("pro_item.msg");
    struct Case {
        std::vector<std::string> args;
        std::string input;
    };
    const Case cases[] = {
        {{"dump", path}, ""},
        {{"export", "--csv", dir.file("items")}, ""},
        {{"list", dir.file("items")}, ""},
        {{"show", path}, ""},
        {{"get", "price", path}, ""},
        {{"fields"}, ""},
        {{"--help"}, ""},
        {{"set", "-", "price=5", "name=Piped"}, TempDir::read(path)},
        {{"load", "-o", "-", "-"}, dump},
    };
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        Run run = toDescriptor(full, c.args, c.input);
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("Cannot write standard output: Disk full\n"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("-: price"), std::string::npos) << run.err; // not reported done
    }
    ::close(full);
    EXPECT_EQ(textFile("pro_item.msg"), messages);
}

// A reader that goes away (| head -1) stops no batch: every file is written,
// and the program says that its report was cut short.
TEST_F(Output, ABrokenPipeStopsNoBatch) {
    // The pipe is a shell's; Windows (and Wine) has no bash of its own.
    if (std::system("bash --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "bash is needed";
    std::vector<std::string> paths;
    const std::string bytes = makeItem(5, {{"price", 7}});
    std::string names;
    // Enough report lines to fill the program's buffer and the pipe's.
    for (int i = 0; i < 3000; ++i) {
        paths.push_back(
            item("an-item-with-a-rather-long-name-" + std::to_string(i) + ".pro", bytes));
        names += " '" + paths.back() + "'";
    }
    dir.write("pipe.sh", program() + " --files '" + dir.file("files") + "' set" + names +
                             " price+=1 2>'" + dir.file("err") +
                             "' | head -1 >/dev/null; echo ${PIPESTATUS[0]}\n");
    const ShellOutput run = runShell("bash '" + dir.file("pipe.sh") + "'");
    EXPECT_EQ(run.text, "1\n");
    EXPECT_EQ(TempDir::read(dir.file("err")),
              "The report was cut short; the batch went on: 3000 files written, each failure "
              "named above\nCannot write standard output: Broken pipe\n");
    for (const auto& path : paths)
        ASSERT_EQ(pw::readFieldValue(TempDir::read(path), *pw::findField("price")), 8) << path;
}

// On a file system that is really full (a small one of its own, where the
// system lets a test mount one), output and items fail alike and name why;
// every item stays whole.
TEST_F(Output, ASmallFullFileSystemFailsAndKeepsEveryFile) {
    if (std::system("command -v unshare >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unshare is not installed";
    const std::string mount = dir.file("small");
    std::filesystem::create_directories(mount);
    // A private mount namespace: the file system goes with the shell.
    const std::string script = "mount -t tmpfs -o size=256k tmpfs '" + mount +
                               "' || exit 77\n"
                               "cd '" +
                               mount + "' && mkdir items && cp '" + dir.file("items") +
                               "'/*.pro items/\n"
                               "head -c 1000000 /dev/zero > filler 2>/dev/null\n"
                               "cli() { " +
                               program() + " --files '" + dir.file("files") +
                               "' \"$@\"; }\n"
                               "cli dump items/*.pro > dump.json; echo dump $?\n"
                               "cli set items/*.pro price+=1 > set.out; echo set $?\n"
                               "sha256sum items/*.pro | sha256sum\n";
    for (int i = 0; i < 40; ++i)
        item("i" + std::to_string(i) + ".pro", makeItem(3, {{"price", i}}));
    const ShellOutput sums = runShell("cd '" + dir.file("items") +
                                      "' && sha256sum *.pro | sed "
                                      "'s|  |  items/|' | sha256sum");
    dir.write("script.sh", script);
    const ShellOutput run =
        runShell("unshare -m sh '" + dir.file("script.sh") + "' 2>&1 || unshare -rm sh '" +
                 dir.file("script.sh") + "' 2>&1");
    if (run.text.find("dump ") == std::string::npos)
        GTEST_SKIP() << "no file system can be mounted here: " << run.text;
    EXPECT_NE(run.text.find("dump 1\n"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("set 1\n"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("Cannot write standard output: Disk full\n"), std::string::npos)
        << run.text;
    EXPECT_NE(run.text.find("i0.pro\". Disk full\n"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find(sums.text), std::string::npos) << run.text << sums.text;
}

} // namespace
