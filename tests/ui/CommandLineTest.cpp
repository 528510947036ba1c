/*
 * Follows a command line from its parsing to its effect. The parser is called directly on argument
 * lists, a parsed item is handed to openItemAtStart in a program the fixture has started, and the
 * built executable is run as a child process for its output and exit code. Items are written, or
 * packed into an archive, before the parse, because the parser itself tells files, folders and
 * missing paths apart. In the fixture's tests start() comes before openItemAtStart, and the result
 * is read back from the document, the windows and the collected errors. The closing tests look at
 * the about window's texts and compare icons picture by picture with ones built the plain way.
 */
#include "UiFixture.h"

#include "common/FileIo.h"
#include "common/Version.h"
#include "common/VirtualFs.h"
#include "settings/HiveFileRegistry.h"
#include "settings/SettingsStore.h"
#include "support/ArchiveBuilder.h"
#include "ui/App.h"
#include "ui/CommandLine.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

using pw::ui::CommandLine;
using Action = pw::ui::CommandLine::Action;

namespace {

// Reads the bytes as UTF-8, so it does not suit a path in another encoding; the test of such a
// name goes through commandLineArguments instead.
QString ui(const std::string& path) {
    return QString::fromStdString(path);
}

// With the line end the program prints; the about window shows pw::kVersion alone.
std::string version() {
    return std::string("Protowright ") + pw::kVersion + "\n";
}

// An item file of the first kind, named by its text ID in the fixture's pro_item.msg.
std::string writeItem(const std::string& path, std::int32_t textId) {
    // The parent folders are made first, so callers can name a path several levels deep in an
    // empty temporary folder.
    std::filesystem::create_directories(pw::toFsPath(path).parent_path());
    pw::ItemImage built;
    built.itemKind = pw::kindTextOf(0);
    built.itemFile = path;
    // The kind is set twice, as text in itemKind and as a byte in the header, and both must mean
    // kind 0.
    built.putByte(pw::Area::Header, pw::kKindCodeOffset, 0);
    built.putInt(pw::Area::Header, textId, 4, -1);
    built.storeItem();
    return path;
}

// Runs a table of command lines through the parser against real files, folders and archives, then
// checks rules that hold for each action as a whole.
TEST(CommandLineParse, AnswersEachKindOfCommandLine) {
    TempDir dir;
    std::filesystem::create_directories(pw::toFsPath(dir.file("mod")));
    // A folder whose name ends like an item's, so the ending alone cannot pass for a file.
    std::filesystem::create_directories(pw::toFsPath(dir.file("folder.pro")));
    // Nothing in this test opens the item, so its bytes are mere filler.
    const std::string item = dir.write("mod/00000003.pro", std::string(120, '\0'));
    // Its folder exists and the file does not, so the answer has to come from looking for the file
    // itself.
    const std::string missing = dir.file("mod/00000004.pro");
    const std::string archive = dir.write(
        "master.dat", archive_test::ArchiveBuilder()
                          .compressed("proto\\items\\00000001.pro", std::string(120, '\1'))
                          .bytes());
    // Inner paths are asked for with forward slashes although the archive stores its names with
    // backslashes: proto/items/00000001.pro must find proto\items\00000001.pro.
    auto inArchive = [&](const std::string& inner) { return archive + pw::kPathSeparator + inner; };
    const std::string archived = inArchive("proto/items/00000001.pro");
    // The path runs through damaged.dat as if it were an archive, but that file holds five bytes.
    // The error has to name the archive, not report the item as missing.
    const std::string damaged = dir.file("damaged.dat/proto/items/00000001.pro");
    dir.write("damaged.dat", "short");

    struct Case {
        const char* what;
        QStringList arguments; // after the program's name
        Action action;
        std::string itemFile;
        QStringList textHas; // parts the answer's text must hold
    };
    // Help wins over a file given beside it, and an unknown option makes an error even with a good
    // file. The dotted path must come back cleaned: mod/../mod/./00000003.pro as mod/00000003.pro.
    // Among Qt's options, -platform and -qwindowtitle take the next argument as their value,
    // --style=Fusion carries its own and -reverse has none; a value miscounted as a file would
    // give two files and an error.
    const Case cases[] = {
        {"nothing", {}, Action::Run, "", {}},
        {"an item file", {ui(item)}, Action::Run, item, {}},
        {"a path with dots", {ui(dir.file("mod/../mod/./00000003.pro"))}, Action::Run, item, {}},
        {"--help",
         {"--help"},
         Action::Help,
         "",
         {"Usage: protowright [options] [FILE.pro]\n", "--version", "FILE.pro"}},
        {"-h, with a file", {"-h", ui(item)}, Action::Help, "", {"Usage: protowright"}},
        {"--version", {"--version"}, Action::Version, "", {ui(version())}},
        {"-v", {"-v"}, Action::Version, "", {ui(version())}},
        {"an unknown option",
         {"--frobnicate"},
         Action::Error,
         "",
         {"protowright: ", "frobnicate", "protowright --help"}},
        {"an unknown option beside a file", {ui(item), "-x"}, Action::Error, "", {"'x'"}},
        {"two files", {ui(item), ui(item)}, Action::Error, "", {"One item file at a time: 2"}},
        {"a missing file", {ui(missing)}, Action::Error, "", {"No such file: " + ui(missing)}},
        {"an empty name", {""}, Action::Error, "", {"No such file"}},
        {"a folder", {ui(dir.file("folder.pro"))}, Action::Error, "", {"is a folder"}},
        {"Qt's own options around a file",
         {"-platform", "offscreen", "--style=Fusion", ui(item), "-reverse", "-qwindowtitle", "T"},
         Action::Run,
         item,
         {}},
        {"Qt's own option beside an unknown one",
         {"-platform", "offscreen", "-frobnicate"},
         Action::Error,
         "",
         {"'frobnicate'"}},
        {"Qt's option without its value", {"-platform"}, Action::Error, "", {"platform"}},
        {"an item inside an archive", {ui(archived)}, Action::Run, archived, {}},
        {"a missing item inside an archive",
         {ui(inArchive("proto/items/00000002.pro"))},
         Action::Error,
         "",
         {"No such file: " + ui(inArchive("proto/items/00000002.pro"))}},
        {"a folder inside an archive",
         {ui(inArchive("proto"))},
         Action::Error,
         "",
         {"is a folder"}},
        {"an item inside a damaged archive",
         {ui(damaged)},
         Action::Error,
         "",
         {"protowright: Damaged archive \"" + ui(dir.file("damaged.dat")) + "\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser expects the whole list as a program receives it, so the program's name goes
        // in front of the case's arguments.
        const CommandLine got =
            pw::ui::parseCommandLine(QStringList{"/usr/bin/protowright"} + c.arguments);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.itemFile, c.itemFile);
        for (const QString& part : c.textHas) {
            EXPECT_TRUE(got.text.contains(part))
                << got.text.toStdString() << "\nlacks: " << part.toStdString();
        }
        // A run has nothing to print, so leftover text would mean an answer was composed for the
        // wrong action.
        if (c.action == Action::Run) {
            EXPECT_TRUE(got.text.isEmpty()) << got.text.toStdString();
        }
        if (c.action == Action::Error) {
            EXPECT_TRUE(got.text.endsWith(u'\n'));
        }
    }
    // Qt's options are taken, not offered.
    const QString help = pw::ui::parseCommandLine({"protowright", "--help"}).text;
    // This is a plain search for the word, so a help sentence that merely mentions "style" or
    // "platform" fails here too.
    for (const char* qtOption : {"platform", "style", "reverse"})
        EXPECT_FALSE(help.contains(QString::fromLatin1(qtOption))) << help.toStdString();
}

TEST(CommandLineParse, RelativeFileIsTakenFromTheWorkingDirectory) {
    TempDir dir;
    const std::string item = dir.write("00000003.pro", std::string(120, '\0'));
    const auto old = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is changed for the parse alone and
    // put back before the checks.
    std::filesystem::current_path(pw::toFsPath(dir.path()));
    const CommandLine got = pw::ui::parseCommandLine({"protowright", "00000003.pro"});
    std::filesystem::current_path(old);
    EXPECT_EQ(got.action, Action::Run);
    // Both sides are resolved first, since the temporary folder may be reached through a symbolic
    // link and the working directory may then be reported under its real path.
    EXPECT_EQ(std::filesystem::weakly_canonical(pw::toFsPath(got.itemFile)),
              std::filesystem::weakly_canonical(pw::toFsPath(item)));
    // An absolute path keeps its meaning if the working directory changes between the parse and
    // the opening.
    EXPECT_TRUE(pw::toFsPath(got.itemFile).is_absolute());
}

#ifndef _WIN32
TEST(CommandLineParse, FileNameThatIsNotUtf8ComesBackByteForByte) {
    TempDir dir;
    // The byte FC cannot occur in UTF-8, so an ordinary conversion to QString would replace it and
    // the file would no longer be found.
    const std::string item = dir.write("M\xfcll.pro", std::string(120, '\0'));
    char program[] = "protowright";
    std::string file = item;
    // Built the way main receives it, as pointers to writable characters; both arrays must outlive
    // the call.
    char* argv[] = {program, file.data()};
    const CommandLine got = pw::ui::parseCommandLine(pw::ui::commandLineArguments(2, argv));
    EXPECT_EQ(got.action, Action::Run) << got.text.toStdString();
    // Equality with the original bytes covers the whole way: from argv into a QString and back to
    // a file path.
    EXPECT_EQ(got.itemFile, item);
}
#endif

// The item given on the command line, opened in a started program.
class CommandLineFileTest : public UiFixture {};

TEST_F(CommandLineFileTest, OpensTheItemAndItsFolderForThisRunOnly) {
    const std::string item = writeItem(dir.file("mod/proto/items/00000007.pro"), 100);
    start();
    // Taken after the start and compared after the opening, so what is shown is that
    // openItemAtStart leaves the stored folder alone.
    const std::string before = storedDirectory();
    // Kept to prove that the open window's folder really moved; otherwise a match with the item's
    // folder could be chance.
    const QString openFolderBefore = windows().open.directory();

    pw::ui::openItemAtStart(program(), windows(), item);

    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(program().document().path(), item);
    // The name comes from the fixture's message file through text ID 100, so the texts were loaded
    // by the time the item was shown.
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    EXPECT_TRUE(control<QPushButton>("saveButton")->isEnabled());
    // Filling the fields from the file must not count as an edit.
    EXPECT_FALSE(mainWindow().isWindowModified());
    EXPECT_EQ(windows().open.directory().toStdString(), dir.file("mod/proto/items"));
    EXPECT_NE(windows().open.directory(), openFolderBefore);
    EXPECT_EQ(storedDirectory(), before);

    // The open window, when next shown, lists the item's folder.
    auto& open = windows().open;
    open.show();
    // The entries are counted only after the wait, since showing the window does not by itself
    // mean the list is filled.
    waitForListing();
    auto* list = open.findChild<QListWidget*>(QStringLiteral("itemList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    // Only the end is compared, because the item's name stands before the file name in an entry.
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("00000007.pro")))
        << list->item(0)->text().toStdString();
    open.hide();
}

TEST_F(CommandLineFileTest, OpensAnItemInsideAnArchiveWhichSavesToItsLooseCopy) {
    // The item is first written as a loose file so that its bytes can be packed; that copy lies in
    // unpacked, outside the game folder, and plays no further part.
    const std::string bytes = TempDir::read(writeItem(dir.file("unpacked/00000007.pro"), 100));
    std::filesystem::create_directories(pw::toFsPath(dir.file("game")));
    const std::string archive = dir.write(
        "game/master.dat",
        archive_test::ArchiveBuilder().compressed("proto\\items\\00000007.pro", bytes).bytes());
    // Built with the platform's separator throughout, because the open window's folder is compared
    // with it as exact text.
    const std::string folder =
        archive + pw::kPathSeparator + "proto" + pw::kPathSeparator + "items";
    const std::string item = folder + pw::kPathSeparator + "00000007.pro";
    const CommandLine parsed = pw::ui::parseCommandLine({"protowright", ui(item)});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.text.toStdString();
    start();

    pw::ui::openItemAtStart(program(), windows(), parsed.itemFile);

    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(program().document().path(), item);
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    // The loose copy belongs in data beside the archive, under the same inner path:
    // game/master.dat with proto/items gives game/data/proto/items. The test does not create this
    // folder, so saving has to.
    const std::string looseFolder = dir.file("game/data/proto/items");
    EXPECT_TRUE(caption().endsWith(" (from master.dat, saved to " + ui(looseFolder) + ")"))
        << caption().toStdString();
    EXPECT_EQ(windows().open.directory().toStdString(), folder);

    // Read before the click, so the comparison after saving shows that the archive was not written
    // to.
    const std::string archiveBytes = TempDir::read(archive);
    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    const std::string loose = looseFolder + pw::kPathSeparator + "00000007.pro";
    EXPECT_EQ(pw::pathKind(loose), pw::PathKind::File);
    // After the save the document stands for the loose copy, no longer for the item in the
    // archive.
    EXPECT_EQ(program().document().path(), loose);
    EXPECT_EQ(TempDir::read(archive), archiveBytes);
}

// A path inside the game, through the layers the editor keeps: opened from
// the top layer that has it, saved to the top loose folder.
TEST_F(CommandLineFileTest, OpensAPathInsideTheLayeredGame) {
    const std::string bytes = TempDir::read(writeItem(dir.file("unpacked/00000007.pro"), 100));
    // The loose folder exists but holds no item, so the item can only be found in the archive
    // layer below it.
    std::filesystem::create_directories(pw::toFsPath(dir.file("game/data")));
    const std::string archive = dir.write(
        "game/master.dat",
        archive_test::ArchiveBuilder().compressed("proto\\items\\00000007.pro", bytes).bytes());
    {
        // The layers must be stored before the parse, which needs them to find a path given from
        // the game's root. The block ends the registry object before that.
        pw::HiveFileRegistry registry(pw::defaultHivePath());
        pw::writeLayers(registry, pw::gameLayersOf(dir.file("game")));
    }
    // The archive has proto in small letters and the command line PROTO, so the lookup must ignore
    // case.
    const CommandLine parsed =
        pw::ui::parseCommandLine({"protowright", "PROTO/items/00000007.pro"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.text.toStdString();
    // The game path keeps the spelling it was given, and the open window's folder and the saved
    // file below follow it.
    EXPECT_EQ(parsed.itemGamePath, "PROTO/items/00000007.pro");
    start();
    // Both paths are passed on: the file that was found and its place in the game.
    pw::ui::openItemAtStart(program(), windows(), parsed.itemFile, parsed.itemGamePath);
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    EXPECT_EQ(windows().open.directory(), "PROTO/items");

    const std::string archiveBytes = TempDir::read(archive);
    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    // Only the size is compared, so this shows a whole item was written without claiming that its
    // bytes are unchanged.
    EXPECT_EQ(TempDir::read(dir.file("game/data/PROTO/items/00000007.pro")).size(), bytes.size());
    EXPECT_EQ(TempDir::read(archive), archiveBytes);

    // A path inside the game that no layer has is an error at the parse, before any window is
    // involved.
    const CommandLine absent = pw::ui::parseCommandLine({"protowright", "proto/items/x.pro"});
    EXPECT_EQ(absent.action, Action::Error);
}

TEST_F(CommandLineFileTest, AnItemThatCannotBeReadIsReportedAndNothingIsOpen) {
    const std::string item = dir.write("items/00000009.pro", "short"); // fewer bytes than any item
    start();
    pw::ui::openItemAtStart(program(), windows(), item);

    // Exactly one message: a failed opening must not be reported again by the steps after it.
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages.first().contains(ui(item)))
        << errors.messages.first().toStdString();
    EXPECT_TRUE(program().document().path().empty());
    EXPECT_FALSE(control<QPushButton>("saveButton")->isEnabled());
    // The open window still moves to the item's folder, although the item itself could not be
    // read.
    EXPECT_EQ(windows().open.directory().toStdString(), dir.file("items"));
}

// The built program: what it prints and its exit code.
struct Finished {
    // Stays -1 when the program had to be killed, which matches neither 0 nor 2, so the caller's
    // own check fails as well.
    int exitCode = -1;
    QString out;
    QString err;
};

Finished runProgram(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    // Has to be set before start(), since the child receives its environment when it is launched.
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PROTOWRIGHT_APP), arguments);
    Finished run;
    // Waits at most 30 seconds. After the kill it waits again, so the child has ended before the
    // failure is recorded and the empty result returned.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "still running: " << arguments.join(' ').toStdString();
        return run;
    }
    // Checked apart from the exit code, because that code means nothing after a crash.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// `text` holds `part`; an empty `part` means nothing at all.
void expectHolds(const QString& text, const QString& part) {
    // Each text contains the empty string, so without this branch a case that expects silence
    // would pass on any output.
    if (part.isEmpty()) {
        EXPECT_EQ(text, "");
    } else {
        EXPECT_TRUE(text.contains(part)) << text.toStdString() << "\nlacks: " << part.toStdString();
    }
}

// Every answer, with a display (offscreen) and without any: a wrong command
// line must not reach Qt's display error and its abort.
TEST(CommandLineProgram, PrintsAnswersAndExitsWithTheirCodes) {
    TempDir dir;
    const std::string item = dir.write("00000003.pro", std::string(120, '\0'));
    QProcessEnvironment withDisplay = QProcessEnvironment::systemEnvironment();
    withDisplay.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Points the settings folder into the temporary one, so the result does not depend on the
    // settings of whoever runs the tests.
    withDisplay.insert(QStringLiteral("XDG_CONFIG_HOME"), ui(dir.file("config")));
    // Else Qt warns on standard error, where only the program's own messages may be.
    std::filesystem::create_directories(pw::toFsPath(dir.file("runtime")));
    // Qt accepts a runtime folder only if its owner alone has access, and warns about wider
    // permissions.
    std::filesystem::permissions(pw::toFsPath(dir.file("runtime")),
                                 std::filesystem::perms::owner_all);
    withDisplay.insert(QStringLiteral("XDG_RUNTIME_DIR"), ui(dir.file("runtime")));
    // Copied once the folders above are set, so the two environments differ in the display
    // variables and nothing else.
    QProcessEnvironment withoutDisplay = withDisplay;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        withoutDisplay.remove(QString::fromLatin1(name));

    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
        QString outHas; // empty: nothing on standard output
        QString errHas; // empty: nothing on standard error
    };
    // Answers that were asked for go to standard output with code 0; wrong command lines go to
    // standard error with code 2. The other stream must stay empty in each case.
    const Case cases[] = {
        {"--version", {"--version"}, 0, ui(version()), ""},
        {"--help", {"--help"}, 0, "Usage: protowright [options] [FILE.pro]", ""},
        {"an unknown option", {"--frobnicate"}, 2, "", "protowright: Unknown option 'frobnicate'."},
        {"Qt's own option then an unknown one",
         {"-platform", "offscreen", "--frobnicate"},
         2,
         "",
         "frobnicate"},
        {"Qt's own option and --version",
         {"-platform", "offscreen", "--version"},
         0,
         ui(version()),
         ""},
        {"Qt's own option with an unknown one after a file",
         {"--platform", "offscreen", ui(item), "-x"},
         2,
         "",
         "protowright: Unknown option 'x'."},
        {"two files", {ui(item), ui(item)}, 2, "", "One item file at a time"},
        {"a missing file",
         {ui(dir.file("none.pro"))},
         2,
         "",
         "No such file: " + ui(dir.file("none.pro"))},
    };
    // The pairs hold references to the two environments above, which therefore have to outlive the
    // loops.
    const std::pair<const char*, const QProcessEnvironment&> environments[] = {
        {"offscreen", withDisplay}, {"no display", withoutDisplay}};
    for (const auto& [where, environment] : environments) {
        for (const Case& c : cases) {
            // Each case runs twice, so the trace names the environment as well as the command
            // line.
            SCOPED_TRACE(std::string(c.what) + ", " + where);
            const Finished run = runProgram(c.arguments, environment);
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
            expectHolds(run.out, c.outHas);
            expectHolds(run.err, c.errHas);
            // Whatever the error, the message is followed by the same two closing lines. The
            // leading line break makes sure they start on a line of their own.
            if (c.exitCode == 2) {
                EXPECT_TRUE(
                    run.err.endsWith(QStringLiteral("\nUsage: protowright [options] [FILE.pro]\n"
                                                    "Run 'protowright --help' for the options.\n")))
                    << run.err.toStdString();
            }
        }
    }
}

// Uses the caller's environment with just the display variables removed. Standard error is shown
// on failure but not required to be empty, as no runtime folder is prepared here.
TEST(CommandLineProgram, HelpAndVersionNeedNoDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const Finished shown = runProgram({"--version"}, environment);
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // Compared whole, so anything printed before or after the version line would fail.
    EXPECT_EQ(shown.out.toStdString(), version());
    const Finished help = runProgram({"--help"}, environment);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: protowright")))
        << help.out.toStdString();
}

} // namespace

TEST(AboutWindow, ShowsTheProgramsVersionUnderItsOwnCaption) {
    pw::ui::TaboutWindow about;
    // Labels are found by object name, so renaming the widget breaks this test even if the window
    // looks the same.
    auto* version = about.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QString::fromLatin1(pw::kVersion));
    EXPECT_EQ(about.windowTitle(), "About");
    auto* group = about.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "[ About PWR ]");
}

// The style's icons that read their pictures only when first drawn (a
// field's clear button, the folder buttons) draw as the plain style's.
TEST(StyleIcons, ReadLaterDrawTheSame) {
    // The factory hands the style over to its caller, hence the unique_ptr; the application's own
    // style below is only borrowed.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap which : {QStyle::SP_LineEditClearButton, QStyle::SP_DirOpenIcon}) {
        SCOPED_TRACE(which);
        const QIcon ours = QApplication::style()->standardIcon(which);
        const QIcon theirs = plain->standardIcon(which);
        // Two null icons would agree on sizes and pictures, so this rules out an empty match.
        EXPECT_FALSE(ours.isNull());
        // Sizes are asked for before anything is drawn, so they must be right while the pictures
        // are still unread.
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes());
        // Three sizes in three modes make nine pictures for each icon.
        for (int size : {16, 22, 32})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(ours.pixmap(QSize(size, size), mode).toImage(),
                          theirs.pixmap(QSize(size, size), mode).toImage())
                    << size << " " << mode;
    }
}

TEST(ProgramIcon, ComesFromTheResourcesInSmallAndLargeSizes) {
    const QIcon icon = pw::ui::programIcon();
    EXPECT_FALSE(icon.isNull());
    // The four sizes below must be present; further ones are allowed.
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // Read when first asked for, the pictures are those of the files, scaled
    // as any icon scales them, disabled as any icon shows it.
    QIcon files;
    // The reference icon is made from every file in the resource folder, so a picture added there
    // must also be known to programIcon() or the two can differ.
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList(QDir::Files))
        files.addFile(QStringLiteral(":/icons/") + name);
    // 16, 48 and 256 are sizes the icon has, while 20 and 100 are not among those required above
    // and try the choice and scaling of a picture.
    for (int size : {16, 20, 48, 100, 256}) {
        SCOPED_TRACE(size);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QImage picture = icon.pixmap(QSize(size, size), mode).toImage();
            // Two null images are equal, so the comparison alone would not notice a picture that
            // failed to load.
            EXPECT_FALSE(picture.isNull());
            EXPECT_EQ(picture, files.pixmap(QSize(size, size), mode).toImage());
        }
    }
}
