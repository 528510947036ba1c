/*
 * These tests check how settings move between a registry, a set of controls and the file paths
 * derived from them. Reading fills the controls and paths from stored values or from defaults
 * based on a working directory; writing stores the controls row by row, derives each path and
 * calls back to the caller in between. Many expectations depend on the numeric order of
 * SettingRow, since the tests use it to say which rows come before or after a failure. Hive files
 * under temporary folders let stored text be compared exactly, while LoggingRegistry shows the
 * order of opening, storing and closing. The later tests cover the save folder and the game
 * layers, which have values of their own, and the lookup of text files through those layers.
 */
#include "settings/SettingsStore.h"
#include "common/FileIo.h"
#include "settings/HiveFileRegistry.h"
#include "settings/SettingsTestSupport.h"
#include "support/EnvGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;
using pw::SettingRow;
using settings_test::LoggingRegistry;
using settings_test::ScratchRegistry;

namespace {

// Stands in for the check box and the nine directory fields. A field that was
// never set has no entry.
class FakeControls : public pw::SettingsControls {
  public:
    bool checked = false;
    // A missing entry means the field was never set, which differs from one set to empty text.
    // Tests that need the difference use count(), because operator[] would add an empty entry just
    // by looking.
    std::map<SettingRow, std::string> fields;

    bool fileNamesOnly() const override { return checked; }
    void setFileNamesOnly(bool value) override { checked = value; }
    // Looks up with find() so that asking for a field doesn't create it; a field never set reads
    // as empty text, as an empty edit box would.
    std::string directory(SettingRow row) const override {
        auto it = fields.find(row);
        return it == fields.end() ? std::string() : it->second;
    }
    void setDirectory(SettingRow row, const std::string& text) override { fields[row] = text; }
};

// Ties a directory row to the path derived from it and the file name appended to get there, so one
// loop can check the eight text files alike.
struct TextFileRow {
    SettingRow row;
    // A pointer to member, so `paths.*r.path` picks this row's string out of whichever
    // TextFilePaths object is being checked.
    std::string pw::TextFilePaths::*path;
    const char* fileName;
};

// Table order, which is also the order of the write step.
const TextFileRow kTextFileRows[] = {
    {SettingRow::ProItemDir, &pw::TextFilePaths::proItemMsgFile, "pro_item.msg"},
    {SettingRow::ProCritDir, &pw::TextFilePaths::proCritMsgFile, "pro_Crit.msg"},
    {SettingRow::ProMiscDir, &pw::TextFilePaths::proMiscMsgFile, "pro_Misc.msg"},
    {SettingRow::ItemsLstDir, &pw::TextFilePaths::itemsLstFile, "items.lst"},
    {SettingRow::ProtoMsgDir, &pw::TextFilePaths::protoMsgFile, "proto.msg"},
    {SettingRow::StatMsgDir, &pw::TextFilePaths::statMsgFile, "stat.msg"},
    {SettingRow::InvenLstDir, &pw::TextFilePaths::invenLstFile, "inven.lst"},
    {SettingRow::CritLstDir, &pw::TextFilePaths::critLstFile, "critters.lst"},
};

// The text file rows plus the two that derive no path: the flag and the open directory. Kept in
// table order, so a hive body built from it lists its values in that order too.
const SettingRow kAllRows[] = {
    SettingRow::FileNamesOnly, SettingRow::OpenDirectory, SettingRow::ProItemDir,
    SettingRow::ProCritDir,    SettingRow::ProMiscDir,    SettingRow::ItemsLstDir,
    SettingRow::ProtoMsgDir,   SettingRow::StatMsgDir,    SettingRow::InvenLstDir,
    SettingRow::CritLstDir,
};

// Gives the row's place in the table: FileNamesOnly is 0, OpenDirectory 1, ProItemDir 2, and so on
// to CritLstDir at 9. Tests compare these numbers to tell earlier rows from later ones and build
// distinct folders from them, such as "/d5" for ItemsLstDir.
int indexOf(SettingRow row) {
    return static_cast<int>(row);
}

// The text a hive file begins with. Several tests compare the whole file with this head plus the
// expected values, so an extra or reordered value fails them as well.
const std::string kHead = "Windows Registry Editor Version 5.00\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Protowright]\n";

// `dir` and `name` joined with the platform's separator, as the store derives paths.
std::string in(const std::string& dir, const std::string& name) {
    // The separator is added whatever `dir` ends with. An empty `dir` therefore gives a separator
    // followed by the name, and "/game/text/" gets a second separator; the tests expect the store
    // to join in the same plain way.
    return dir + pw::kPathSeparator + name;
}

// Fills each path with a marker no derivation produces, so a path the write step has not reached
// can be told from one it has set.
pw::TextFilePaths stalePaths() {
    pw::TextFilePaths paths;
    for (const auto& r : kTextFileRows)
        paths.*r.path = "stale";
    return paths;
}

} // namespace

// The names are the keys under which users' settings are already stored, so a changed spelling
// would leave the old values unread. The array is indexed by the row's number and must stay in
// table order.
TEST(SettingsStore, ValueNamesFollowTheTable) {
    const char* names[] = {"Only List FileNames",    "Default Open Directory",
                           "pro_item.msg Directory", "pro_Crit.msg Directory",
                           "pro_Misc.msg Directory", "items.lst Directory",
                           "proto.msg Directory",    "stat.msg Directory",
                           "inven.lst Directory",    "critters.lst Directory"};
    for (SettingRow row : kAllRows)
        EXPECT_EQ(pw::registryValueName(row), names[indexOf(row)]);
}

TEST(SettingsStore, FirstRunGivesDefaultsOfTheWorkingDirectoryAndWritesNothing) {
    // Two different folders, one with a space in its name, show that the defaults follow the
    // argument and are not fixed text.
    for (const std::string cwd : {"/home/me/game", "/srv/other dir"}) {
        SCOPED_TRACE(cwd);
        ScratchRegistry user;
        LoggingRegistry registry(user.registry());
        FakeControls controls;
        // Checked beforehand so that the default has to be set actively: a read that merely left
        // the box alone would fail.
        controls.checked = true;
        pw::TextFilePaths paths;

        pw::readSettings(registry, controls, paths, cwd);

        EXPECT_FALSE(controls.checked);
        EXPECT_EQ(controls.fields[SettingRow::OpenDirectory], in(cwd, "items"));
        for (const auto& r : kTextFileRows) {
            EXPECT_EQ(controls.fields[r.row], in(cwd, "files"));
            EXPECT_EQ(paths.*r.path, in(in(cwd, "files"), r.fileName));
        }
        // LoggingRegistry notes openings, closings and stores, so a log of just these two entries
        // proves that reading stored no defaults.
        EXPECT_EQ(registry.log, (std::vector<std::string>{"open", "close"}));
        EXPECT_TRUE(user.holdsNothing());
    }
}

// The hive mixes the awkward cases: a flag of 5, an empty string, a trailing slash, an expandable
// string, a name in other letter case, escaped backslashes and a value the store does not know.
// "proto.msg Directory" is left out, so that row alone falls back to a default.
TEST(SettingsStore, StoredValuesAreTakenAsTheyStandAndWrittenBack) {
    TempDir dir;
    const std::string window = "\"Window Position\"=hex:01,02\n";
    auto path =
        dir.write("hive.reg", kHead +
                                  "\"Only List FileNames\"=dword:00000005\n"
                                  "\"Default Open Directory\"=\"/game/items\"\n"
                                  "\"pro_item.msg Directory\"=\"\"\n"
                                  "\"pro_Crit.msg Directory\"=\"/game/text/\"\n"
                                  // "%G%/t" as REG_EXPAND_SZ
                                  "\"pro_Misc.msg Directory\"=hex(2):25,00,47,00,25,00,2f,00,74,"
                                  "00,00,00\n"
                                  "\"items.lst Directory\"=\"/art\"\n"
                                  "\"stat.msg Directory\"=\"/game/text\"\n"
                                  "\"INVEN.LST DIRECTORY\"=\"/inv\"\n"
                                  "\"critters.lst Directory\"=\"C:\\\\crit\"\n" +
                                  window);
    pw::HiveFileRegistry registry(path);
    FakeControls controls;
    pw::TextFilePaths paths;
    pw::readSettings(registry, controls, paths, "/cwd");

    // A flag other than 0 counts as checked; here it is 5.
    EXPECT_TRUE(controls.checked);
    EXPECT_EQ(controls.fields[SettingRow::OpenDirectory], "/game/items");
    // For each row, first the text the control should show, then the derived path. The empty
    // pro_item value is a stored value and not a missing one, so it stays empty instead of
    // becoming "/cwd" plus "files". "%G%/t" is not expanded.
    const std::map<SettingRow, std::pair<std::string, std::string>> expected = {
        {SettingRow::ProItemDir, {"", in("", "pro_item.msg")}},
        {SettingRow::ProCritDir, {"/game/text/", in("/game/text/", "pro_Crit.msg")}},
        {SettingRow::ProMiscDir, {"%G%/t", in("%G%/t", "pro_Misc.msg")}},
        {SettingRow::ItemsLstDir, {"/art", in("/art", "items.lst")}},
        {SettingRow::ProtoMsgDir, {in("/cwd", "files"), in(in("/cwd", "files"), "proto.msg")}},
        {SettingRow::StatMsgDir, {"/game/text", in("/game/text", "stat.msg")}},
        {SettingRow::InvenLstDir, {"/inv", in("/inv", "inven.lst")}},
        {SettingRow::CritLstDir, {"C:\\crit", in("C:\\crit", "critters.lst")}},
    };
    for (const auto& r : kTextFileRows) {
        SCOPED_TRACE(r.fileName);
        EXPECT_EQ(controls.fields[r.row], expected.at(r.row).first);
        EXPECT_EQ(paths.*r.path, expected.at(r.row).second);
    }

    // Done without changes: the flag goes back as 1, each value in place, the
    // missing one at the end, the unknown value kept.
    pw::writeSettings(registry, controls, paths, {});
    // The expandable string comes back as a plain one with the same text, and the name in capitals
    // keeps its spelling because the existing value is replaced, not joined by a second. The
    // separator in the last value is doubled where it is a backslash, since the hive format
    // escapes it.
    EXPECT_EQ(TempDir::read(path), kHead +
                                       "\"Only List FileNames\"=dword:00000001\n"
                                       "\"Default Open Directory\"=\"/game/items\"\n"
                                       "\"pro_item.msg Directory\"=\"\"\n"
                                       "\"pro_Crit.msg Directory\"=\"/game/text/\"\n"
                                       "\"pro_Misc.msg Directory\"=\"%G%/t\"\n"
                                       "\"items.lst Directory\"=\"/art\"\n"
                                       "\"stat.msg Directory\"=\"/game/text\"\n"
                                       "\"INVEN.LST DIRECTORY\"=\"/inv\"\n"
                                       "\"critters.lst Directory\"=\"C:\\\\crit\"\n" +
                                       window + "\"proto.msg Directory\"=\"/cwd" +
                                       (*pw::kPathSeparator == '\\' ? "\\\\" : "/") + "files\"\n");

    FakeControls reread;
    pw::TextFilePaths rereadPaths;
    // Another working directory is passed on purpose. The default for proto.msg was stored by the
    // write above, so nothing may depend on the folder any more.
    pw::readSettings(registry, reread, rereadPaths, "/elsewhere");
    EXPECT_EQ(reread.checked, controls.checked);
    EXPECT_EQ(reread.fields, controls.fields);
    for (const auto& r : kTextFileRows)
        EXPECT_EQ(rereadPaths.*r.path, paths.*r.path);
}

// Each case gives one row data of the wrong type and the others good data. The read works through
// the rows in table order, so rows before the bad one must have arrived and the bad one and those
// after it must be untouched.
TEST(SettingsStore, WrongTypeStopsTheReadAtItsRow) {
    const std::pair<SettingRow, const char*> cases[] = {
        {SettingRow::FileNamesOnly, "\"1\""},
        {SettingRow::OpenDirectory, "dword:00000001"},
        {SettingRow::ItemsLstDir, "hex:2f,00"},
        {SettingRow::CritLstDir, "hex(7):41,00,00,00,00,00"},
    };
    for (const auto& [bad, data] : cases) {
        const std::string name = pw::registryValueName(bad);
        SCOPED_TRACE(name);
        std::string body;
        for (SettingRow row : kAllRows) {
            // The bad row gets the case's data, the flag a valid 1, and each other row a folder
            // with its own number, so a value landing in the wrong row would show.
            std::string value = row == bad ? data
                                : row == SettingRow::FileNamesOnly
                                    ? "dword:00000001"
                                    : "\"/d" + std::to_string(indexOf(row)) + "\"";
            body += "\"" + pw::registryValueName(row) + "\"=" + value + "\n";
        }
        TempDir dir;
        pw::HiveFileRegistry hive(dir.write("hive.reg", kHead + body));
        LoggingRegistry registry(hive);
        FakeControls controls;
        // Set beforehand only where the read must leave it alone.
        controls.checked = bad == SettingRow::FileNamesOnly;
        pw::TextFilePaths paths;

        EXPECT_EQ(errorOf([&] { pw::readSettings(registry, controls, paths, "/cwd"); }),
                  "Invalid data type for '" + name + "'");
        // The key must be closed even though the read ended with an exception.
        EXPECT_EQ(registry.log.back(), "close");
        // Holds in each case for one of two reasons: either the stored 1 was read before the bad
        // row, or the flag itself was bad and the value set beforehand survived.
        EXPECT_TRUE(controls.checked);
        for (const auto& r : kTextFileRows) {
            SCOPED_TRACE(r.fileName);
            // With ItemsLstDir (5) as the bad row, rows 2, 3 and 4 were read, while row 5 and
            // those after it have neither a field nor a path.
            bool read = indexOf(r.row) < indexOf(bad);
            EXPECT_EQ(controls.fields.count(r.row), read ? 1u : 0u);
            EXPECT_EQ(paths.*r.path,
                      read ? in("/d" + std::to_string(indexOf(r.row)), r.fileName) : "");
        }
        // The open directory is row 1, so it stays unset only when the flag before it or the row
        // itself is bad.
        EXPECT_EQ(controls.fields.count(SettingRow::OpenDirectory),
                  bad == SettingRow::FileNamesOnly || bad == SettingRow::OpenDirectory ? 0u : 1u);
    }
}

// The callback lets the caller act after each stored row, so each row has to be on disk and its
// path derived before the callback runs, not at the end of the write.
TEST(SettingsStore, WriteStoresRowsInOrderWithTheCallerBetween) {
    TempDir dir;
    auto path = dir.file("hive.reg");
    pw::HiveFileRegistry hive(path);
    LoggingRegistry registry(hive);
    FakeControls controls;
    controls.checked = true;
    // The open directory gets "/d1" here too, although the write step must not store it; its
    // absence from the file below is part of the check.
    for (SettingRow row : kAllRows)
        controls.fields[row] = "/d" + std::to_string(indexOf(row));
    pw::TextFilePaths paths = stalePaths();

    std::vector<SettingRow> calls;
    pw::writeSettings(registry, controls, paths, [&](SettingRow row) {
        calls.push_back(row);
        EXPECT_EQ(registry.log.back(), "store " + pw::registryValueName(row));
        // What a refill between rows sees: this row stored and derived, the later ones not yet.
        pw::HiveFileRegistry onDisk(path);
        // A second registry on the same file sees only what has been written out, so this fails if
        // stores are held back until the key is closed.
        onDisk.openKey();
        for (const auto& r : kTextFileRows) {
            // Uses <= because the row being reported is already finished. During the call for
            // ItemsLstDir (5), rows 2 to 5 are done and 6 to 9 still "stale"; during the call for
            // the flag (0), none of them is.
            bool done = indexOf(r.row) <= indexOf(row);
            EXPECT_EQ(onDisk.valueExists(pw::registryValueName(r.row)), done);
            EXPECT_EQ(paths.*r.path,
                      done ? in("/d" + std::to_string(indexOf(r.row)), r.fileName) : "stale");
        }
    });

    // The open directory does not appear: it is written separately by writeOpenDirectory.
    EXPECT_EQ(calls, (std::vector<SettingRow>{
                         SettingRow::FileNamesOnly, SettingRow::ProItemDir, SettingRow::ProCritDir,
                         SettingRow::ProMiscDir, SettingRow::ItemsLstDir, SettingRow::ProtoMsgDir,
                         SettingRow::StatMsgDir, SettingRow::InvenLstDir, SettingRow::CritLstDir}));
    // One opening and one closing surround the whole write, so the callbacks run while the key is
    // open.
    std::vector<std::string> log = {"open"};
    for (SettingRow row : calls)
        log.push_back("store " + pw::registryValueName(row));
    log.push_back("close");
    EXPECT_EQ(registry.log, log);
    EXPECT_EQ(TempDir::read(path), kHead + "\"Only List FileNames\"=dword:00000001\n"
                                           "\"pro_item.msg Directory\"=\"/d2\"\n"
                                           "\"pro_Crit.msg Directory\"=\"/d3\"\n"
                                           "\"pro_Misc.msg Directory\"=\"/d4\"\n"
                                           "\"items.lst Directory\"=\"/d5\"\n"
                                           "\"proto.msg Directory\"=\"/d6\"\n"
                                           "\"stat.msg Directory\"=\"/d7\"\n"
                                           "\"inven.lst Directory\"=\"/d8\"\n"
                                           "\"critters.lst Directory\"=\"/d9\"\n");

    controls.checked = false;
    // Writes over the existing values with the flag cleared and with an empty callback, which the
    // write step has to accept.
    pw::writeSettings(registry, controls, paths, {});
    FakeControls reread;
    pw::TextFilePaths rereadPaths;
    pw::readSettings(registry, reread, rereadPaths, "/cwd");
    EXPECT_FALSE(reread.checked);
    EXPECT_EQ(reread.fields[SettingRow::OpenDirectory], in("/cwd", "items"))
        << "not stored by Done";
    for (const auto& r : kTextFileRows) {
        EXPECT_EQ(reread.fields[r.row], controls.fields[r.row]);
        EXPECT_EQ(rereadPaths.*r.path, paths.*r.path);
    }
}

// A row can fail in two places with different results. If its store fails, the row is neither
// stored nor derived and its callback is not called; if the callback throws, the row is already
// complete. Either way, later rows stay untouched and earlier ones are not rolled back.
TEST(SettingsStore, FailureEndsTheWriteStepAtItsRow) {
    struct Case {
        SettingRow row;
        bool inCallback; // else the store itself fails
    };
    const Case cases[] = {
        {SettingRow::FileNamesOnly, false}, {SettingRow::FileNamesOnly, true},
        {SettingRow::ItemsLstDir, false},   {SettingRow::ItemsLstDir, true},
        {SettingRow::StatMsgDir, false},    {SettingRow::CritLstDir, true},
    };
    for (const Case& c : cases) {
        const std::string name = pw::registryValueName(c.row);
        SCOPED_TRACE(name + (c.inCallback ? " (refill)" : " (store)"));
        TempDir dir;
        pw::HiveFileRegistry hive(dir.file("hive.reg"));
        LoggingRegistry registry(hive);
        // LoggingRegistry throws for this name before passing the store on, so the hive behind it
        // never receives the value.
        if (!c.inCallback)
            registry.failName = name;
        FakeControls controls;
        for (SettingRow row : kAllRows)
            controls.fields[row] = "/d" + std::to_string(indexOf(row));
        pw::TextFilePaths paths = stalePaths();
        std::vector<SettingRow> calls;

        std::string error = errorOf([&] {
            pw::writeSettings(registry, controls, paths, [&](SettingRow row) {
                calls.push_back(row);
                if (c.inCallback && row == c.row)
                    throw pw::Error("File not found");
            });
        });

        // An error thrown by the callback reaches the caller with its own text, not reworded as a
        // failure to store.
        EXPECT_EQ(error, c.inCallback ? "File not found" : "Failed to set data for '" + name + "'");
        EXPECT_EQ(registry.log.back(), "close");
        // False only in the first case, where storing the flag itself fails.
        bool flagDone = c.inCallback || c.row != SettingRow::FileNamesOnly;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), SettingRow::FileNamesOnly),
                  flagDone ? 1 : 0);
        // Reads through the inner registry, whose key the write step has closed again, so it has
        // to be opened here first.
        hive.openKey();
        EXPECT_EQ(hive.valueExists(pw::registryValueName(SettingRow::FileNamesOnly)), flagDone);
        for (const auto& r : kTextFileRows) {
            SCOPED_TRACE(r.fileName);
            // For ItemsLstDir (5), a failed store leaves rows 2 to 4 done, and a failed callback
            // leaves rows 2 to 5 done.
            bool done = indexOf(r.row) < indexOf(c.row) || (c.inCallback && r.row == c.row);
            EXPECT_EQ(hive.valueExists(pw::registryValueName(r.row)), done);
            EXPECT_EQ(paths.*r.path,
                      done ? in("/d" + std::to_string(indexOf(r.row)), r.fileName) : "stale");
            // The callback notes its row before throwing, so the row it failed on is counted once
            // as well.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), r.row), done ? 1 : 0);
        }
        hive.closeKey();
    }
}

#ifndef _WIN32
// The user's settings are a hive file only where there is no Windows registry.
TEST(SettingsStore, CorruptHiveGivesDefaultsFailsTheFirstStoreAndStaysAsItWas) {
    TempDir config;
    // Set before makeUserRegistry is called, so that the registry finds its hive in the temporary
    // folder and not in the user's own configuration.
    EnvGuard xdg("XDG_CONFIG_HOME", config.path().c_str());
    fs::create_directory(config.file("Quillmoor"));
    // The string for stat.msg has no closing quote. The flag on the next line is well formed, yet
    // it must not be picked up: one broken line makes the whole file count as unreadable.
    const std::string corrupt = kHead + "\"stat.msg Directory\"=\"/kept\n"
                                        "\"Only List FileNames\"=dword:00000001\n";
    auto path = config.write("Quillmoor/Protowright.reg", corrupt);
    auto registry = pw::makeUserRegistry();
    FakeControls controls;
    pw::TextFilePaths paths;

    // Reading does not throw here, so the program can still start with defaults; the damage is
    // first reported when something is stored.
    pw::readSettings(*registry, controls, paths, "/cwd");
    EXPECT_FALSE(controls.checked);
    EXPECT_EQ(controls.fields[SettingRow::OpenDirectory], in("/cwd", "items"));
    for (const auto& r : kTextFileRows) {
        EXPECT_EQ(controls.fields[r.row], in("/cwd", "files"));
        EXPECT_EQ(paths.*r.path, in(in("/cwd", "files"), r.fileName));
    }

    bool called = false;
    EXPECT_EQ(errorOf([&] {
                  pw::writeSettings(*registry, controls, paths, [&](SettingRow) { called = true; });
              }),
              "Failed to set data for 'Only List FileNames'");
    // The very first store fails, so the caller is never told of a finished row.
    EXPECT_FALSE(called);
    EXPECT_EQ(errorOf([&] { pw::writeOpenDirectory(*registry, "/game"); }),
              "Failed to set data for 'Default Open Directory'");
    // Writing a new file from the defaults would lose "/kept" and whatever else could be rescued
    // by hand, so the file must keep its exact bytes.
    EXPECT_EQ(TempDir::read(path), corrupt);
}
#endif

// Storing this one value must not bring defaults for the other rows into the hive; the rows not
// stored still follow the working directory on the next read.
TEST(SettingsStore, OpenDirectoryIsStoredAlone) {
    TempDir dir;
    auto path = dir.file("hive.reg");
    pw::HiveFileRegistry hive(path);
    LoggingRegistry registry(hive);

    pw::writeOpenDirectory(registry, "/game/proto/items");
    EXPECT_EQ(registry.log,
              (std::vector<std::string>{"open", "store Default Open Directory", "close"}));
    EXPECT_EQ(TempDir::read(path), kHead + "\"Default Open Directory\"=\"/game/proto/items\"\n");

    FakeControls controls;
    pw::TextFilePaths paths;
    pw::readSettings(registry, controls, paths, "/cwd");
    EXPECT_EQ(controls.fields[SettingRow::OpenDirectory], "/game/proto/items");
    EXPECT_EQ(controls.fields[SettingRow::StatMsgDir], in("/cwd", "files"));

    // Emptied so that the entries checked next belong to the failing call.
    registry.log.clear();
    registry.failName = "Default Open Directory";
    EXPECT_EQ(errorOf([&] { pw::writeOpenDirectory(registry, "/other"); }),
              "Failed to set data for 'Default Open Directory'");
    EXPECT_EQ(registry.log.back(), "close");
}

TEST(SettingsStore, CurrentDirectoryIsTheWorkingDirectoryOfTheMoment) {
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. The destructor puts it back however the
    // test ends, so later tests do not run from a deleted folder.
    struct Restore {
        fs::path path;
        ~Restore() { fs::current_path(path); }
    } restore{before};
    TempDir dir;
    fs::create_directory(dir.file("game"));
    fs::current_path(pw::toFsPath(dir.file("game")));
    EXPECT_EQ(pw::currentDirectory(), dir.file("game"));
#ifndef _WIN32
    // Windows refuses to remove a process's working directory.
    fs::remove(dir.file("game"));
    // Only the fact that an error is raised is checked, not its wording.
    EXPECT_NE(errorOf([] { pw::currentDirectory(); }), "no error");
#endif
}

// A folder whose name is not ASCII is stored and read back byte for byte, and
// the paths derived from it open their files.
TEST(SettingsStore, NonAsciiFolderNamesComeBackUnchanged) {
    TempDir dir;
    const std::string folder = dir.file("Spiele/M\xC3\xBCll");
    fs::create_directories(pw::toFsPath(folder));
    // A real file in the folder lets the end of the test open it through the path derived after
    // reading back, which a comparison of strings alone would not prove.
    pw::writeFileSafely(in(folder, "pro_item.msg"), "{100}{}{Stone}\r\n");
    ScratchRegistry user;
    FakeControls controls;
    for (const auto& r : kTextFileRows)
        controls.fields[r.row] = folder;
    pw::TextFilePaths paths;
    pw::writeSettings(user.registry(), controls, paths, {});
    pw::writeOpenDirectory(user.registry(), folder);

    FakeControls reread;
    pw::TextFilePaths rereadPaths;
    pw::readSettings(user.registry(), reread, rereadPaths, "/cwd");
    EXPECT_EQ(reread.fields[SettingRow::OpenDirectory], folder);
    for (const auto& r : kTextFileRows)
        EXPECT_EQ(reread.fields[r.row], folder) << r.fileName;
    EXPECT_EQ(rereadPaths.proItemMsgFile, in(folder, "pro_item.msg"));
    EXPECT_EQ(pw::readFile(rereadPaths.proItemMsgFile), "{100}{}{Stone}\r\n");
}

// A start-up from a folder that was removed: stored values need no working
// directory and are read; only the missing ones fail, and the error names them.
TEST(SettingsStore, StoredValuesAreReadWithoutAWorkingDirectory) {
    ScratchRegistry user;
    pw::Registry* registry = &user.registry();
    {
        // The guard holds the key open for the direct writes, and the block ends its life before
        // readSettings opens the key for itself.
        pw::OpenRegistryKey key(*registry);
        registry->writeString("Default Open Directory", "/game/items");
        for (const auto& r : kTextFileRows)
            if (r.row != SettingRow::StatMsgDir)
                registry->writeString(pw::registryValueName(r.row), "/game/text");
    }
    FakeControls controls;
    pw::TextFilePaths paths;
    int asked = 0;
    // Takes the place of the working directory text: readSettings also accepts a function it can
    // call when a default is needed. This one counts its calls and fails as a removed folder
    // would.
    auto gone = [&]() -> std::string {
        ++asked;
        throw pw::Error("File not found");
    };
    EXPECT_EQ(errorOf([&] { pw::readSettings(*registry, controls, paths, gone); }),
              "The working directory no longer exists, so these settings have no default "
              "folder: \"stat.msg Directory\"");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(controls.fields[SettingRow::OpenDirectory], "/game/items");
    // Unlike a value of the wrong type, a missing default does not stop the read: inven.lst and
    // critters.lst come after stat.msg in the table and are still filled in.
    for (const auto& r : kTextFileRows) {
        SCOPED_TRACE(r.fileName);
        if (r.row == SettingRow::StatMsgDir) {
            // Checked with count(), since reading the field with operator[] would create it.
            EXPECT_EQ(controls.fields.count(r.row), 0u);
            EXPECT_EQ(paths.*r.path, "");
        } else {
            EXPECT_EQ(controls.fields[r.row], "/game/text");
            EXPECT_EQ(paths.*r.path, in("/game/text", r.fileName));
        }
    }

    // With every value stored, the working directory is never asked for.
    pw::writeOpenDirectory(*registry, "/game/items");
    {
        pw::OpenRegistryKey key(*registry);
        registry->writeString("stat.msg Directory", "/game/text");
    }
    asked = 0;
    pw::readSettings(*registry, controls, paths, gone);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(paths.statMsgFile, in("/game/text", "stat.msg"));
}

// A missing value reads as empty text, but one of the wrong type is an error, so damaged data is
// not mistaken for a folder that was never chosen.
TEST(SettingsStore, ArchiveSaveFolderIsAValueOfItsOwnEmptyWhenMissing) {
    TempDir dir;
    const std::string path = dir.file("hive.reg");
    pw::HiveFileRegistry hive(path);
    EXPECT_EQ(pw::readArchiveSaveFolder(hive), "");

    pw::writeArchiveSaveFolder(hive, "/mods/mine/proto/items");
    EXPECT_EQ(pw::readArchiveSaveFolder(hive), "/mods/mine/proto/items");
    EXPECT_EQ(TempDir::read(path),
              kHead + "\"Archived Items Save Directory\"=\"/mods/mine/proto/items\"\n");

    pw::HiveFileRegistry wrong(
        dir.write("wrong.reg", kHead + "\"Archived Items Save Directory\"=dword:00000001\n"));
    EXPECT_EQ(errorOf([&] { pw::readArchiveSaveFolder(wrong); }),
              "Invalid data type for 'Archived Items Save Directory'");
}

// Layers are stored top first under a count; what the key holds is read back
// in order, a regular file as an archive; shrinking the list leaves the old
// values unused behind the count.
TEST(SettingsStore, LayersRoundTripUnderTheirCountAndFilesAreArchives) {
    TempDir dir;
    fs::create_directories(dir.file("game/data"));
    const std::string archive = dir.write("game/master.dat", "not read here");
    pw::HiveFileRegistry hive(dir.file("hive.reg"));
    EXPECT_TRUE(pw::readLayers(hive).empty());

    // The three entries cover what a stored path can turn out to be when read back: an existing
    // folder, nothing at all, and a regular file.
    pw::writeLayers(
        hive, pw::GameLayers(
                  {{dir.file("game/data"), false}, {dir.file("missing"), false}, {archive, true}}));
    {
        // Checks the stored form itself: the numbering starts at 1, so with a count of 3 the last
        // entry is "Layer 3".
        pw::OpenRegistryKey key(hive);
        EXPECT_EQ(hive.readDword("Layer Count"), 3u);
        EXPECT_EQ(hive.readString("Layer 1"), dir.file("game/data"));
        EXPECT_EQ(hive.readString("Layer 3"), archive);
    }
    // Taken as a copy, because the GameLayers object returned by readLayers is gone after this
    // statement.
    const auto read = pw::readLayers(hive).layers();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].path, dir.file("game/data"));
    EXPECT_FALSE(read[0].archive);
    EXPECT_EQ(read[1].path, dir.file("missing")); // not there: a folder to save to
    EXPECT_FALSE(read[1].archive);
    EXPECT_EQ(read[2].path, archive);
    EXPECT_TRUE(read[2].archive);

    // The count drops to 1 and "Layer 1" is replaced by the archive; "Layer 2" and "Layer 3" no
    // longer matter to the read.
    pw::writeLayers(hive, pw::GameLayers({{archive, true}}));
    const auto shrunk = pw::readLayers(hive).layers();
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_EQ(shrunk[0].path, archive);
}

// With no layers stored, the former save folder is the one layer: the data
// folder its items folder lies in, or the folder itself when it is not one.
TEST(SettingsStore, FormerSaveFolderIsReadAsTheOneLayer) {
    struct Case {
        std::string stored;
        std::vector<std::string> layers;
    };
    // The ending proto/items is removed in any letter case and with or without a final slash, so
    // "/mods/mine/PROTO/Items" gives "/mods/mine". "/mods/loose" has no such ending and is kept
    // whole, and an empty value gives no layer rather than one with an empty path.
    const Case cases[] = {
        {"", {}},
        {"/mods/mine/PROTO/Items", {"/mods/mine"}},
        {"/mods/mine/proto/items/", {"/mods/mine"}},
        {"/mods/loose", {"/mods/loose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        pw::HiveFileRegistry hive(dir.file("hive.reg"));
        pw::writeArchiveSaveFolder(hive, c.stored);
        std::vector<std::string> read;
        // Kept under a name so that the list the loop walks through stays alive for the whole
        // loop.
        const pw::GameLayers layers = pw::readLayers(hive);
        for (const auto& layer : layers.layers())
            read.push_back(layer.path);
        EXPECT_EQ(read, c.layers);
    }
    // Once layers are stored, they alone count, an empty list included.
    TempDir dir;
    pw::HiveFileRegistry hive(dir.file("hive.reg"));
    pw::writeArchiveSaveFolder(hive, "/mods/mine/proto/items");
    pw::writeLayers(hive, pw::GameLayers());
    EXPECT_TRUE(pw::readLayers(hive).empty());
}

TEST(SettingsStore, BrokenLayerValuesAreNamed) {
    // The three cases are a count of the wrong type, a count of 2 with only one entry behind it,
    // and an entry of the wrong type. Each must raise an error naming the value at fault instead
    // of returning a shorter list.
    const std::pair<std::string, std::string> cases[] = {
        {"\"Layer Count\"=\"2\"\n", "Invalid data type for 'Layer Count'"},
        {"\"Layer Count\"=dword:00000002\n\"Layer 1\"=\"/a\"\n",
         "The setting 'Layer 2' is missing: set the layers again"},
        {"\"Layer Count\"=dword:00000001\n\"Layer 1\"=dword:00000001\n",
         "Invalid data type for 'Layer 1'"},
    };
    for (const auto& [values, message] : cases) {
        SCOPED_TRACE(values);
        TempDir dir;
        pw::HiveFileRegistry hive(dir.write("hive.reg", kHead + values));
        EXPECT_EQ(errorOf([&] { pw::readLayers(hive); }), message);
    }
}

// With layers, a row's folder is a folder inside the game: its file is read
// from the top layer that has it, and one no layer has is named in the save layer.
TEST(SettingsStore, LayeredRowsFindTheirFileThroughTheLayers) {
    TempDir dir;
    for (const char* folder :
         {"data/text/english/game", "patch/text/english/game", "patch/art/items"})
        fs::create_directories(dir.file(folder));
    dir.write("data/text/english/game/PRO_ITEM.MSG", "");
    dir.write("patch/text/english/game/pro_item.msg", "");
    dir.write("patch/art/items/items.lst", "");
    // "data" comes first and is therefore the top layer, and here also the one where files found
    // nowhere are placed.
    const pw::GameLayers layers({{dir.file("data"), false}, {dir.file("patch"), false}});
    FakeControls controls;
    controls.fields[SettingRow::ProItemDir] = "text/english/game";
    // Written with a backslash and in capitals to show that neither the separator nor the letter
    // case has to match the folder on disk.
    controls.fields[SettingRow::ItemsLstDir] = "ART\\ITEMS";
    controls.fields[SettingRow::StatMsgDir] = "text/english/game";
    pw::TextFilePaths paths;
    pw::deriveLayeredPaths(controls, layers, paths);
    // The top layer wins even though the lower one has the exact spelling, and the result carries
    // the name as it stands on disk, which matters where file names are case-sensitive.
    EXPECT_EQ(paths.proItemMsgFile, dir.file("data/text/english/game/PRO_ITEM.MSG"));
    // "data" has no such folder, so the search goes on to "patch".
    EXPECT_EQ(paths.itemsLstFile, dir.file("patch/art/items/items.lst"));
    // No layer holds a stat.msg, so the path is made from the top layer, the row's folder and the
    // plain file name.
    EXPECT_EQ(paths.statMsgFile, dir.file("data/text/english/game/stat.msg"));
    EXPECT_EQ(paths.proCritMsgFile, dir.file("data/pro_Crit.msg")); // an empty row: the top
}
