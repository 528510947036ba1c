/*
 * Checks where a picture, a creature's frame and the palette are looked for, both in plain folders
 * beside their list files and through stacked game layers. A test writes small files into a
 * temporary folder, sometimes packs others into an archive, and points a PicturePlaces at them.
 * What a lookup returns goes through one helper that makes it a path relative to that folder, so
 * expectations read the same on every platform. Files are added between lookups, so the order of
 * the steps matters: a later expectation counts on the files written before it.
 */
#include "art/PicturePlaces.h"

#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "support/CaseSpelling.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class PicturePlacesTest : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the archive cache is emptied while the
    // temporary folder still exists.
    void TearDown() override { pw::clearArchiveCache(); }

    std::string file(const std::string& name, const std::string& bytes = "x") {
        std::filesystem::create_directories(pw::toFsPath(dir.file(name)).parent_path());
        return dir.write(name, bytes);
    }
    // What a lookup found, as a path below the test folder ("-" for nothing).
    std::string below(const std::optional<std::string>& found) {
        if (!found)
            return "-";
        // Cuts the test folder and its separator off the front. A path that lies elsewhere is kept
        // whole, so a wrong hit shows in the failure message.
        const std::string prefix = dir.path() + pw::kPathSeparator;
        std::string rest = found->rfind(prefix, 0) == 0 ? found->substr(prefix.size()) : *found;
        for (char& c : rest)
            if (c == '\\')
                c = '/';
        return rest;
    }

    TempDir dir;
};

// The name ends at the first semicolon and is then trimmed. The carriage return of a CRLF line
// counts as a blank, and a line with nothing but a comment gives an empty name.
TEST(PictureName, TheLineWithoutBlanksAndComment) {
    const std::pair<const char*, const char*> cases[] = {
        {"cup.frm", "cup.frm"},
        {"  cup.frm \r", "cup.frm"},
        {"cup.frm ; the old cup", "cup.frm"},
        {"cup.frm;note", "cup.frm"},
        {"", ""},
        {"   ", ""},
        {"; nothing", ""},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(pw::pictureNameOf(line), name) << '"' << line << '"';
}

TEST_F(PicturePlacesTest, WithoutLayersPicturesLieBesideTheirListAndThePaletteAboveIt) {
    file("data/art/items/items.lst");
    file("data/art/items/Cup.FRM");
    file("data/art/inven/inven.lst");
    file("data/art/inven/icup.frm");
    file("data/art/inven/cup.frm");
    pw::PicturePlaces places{
        {}, dir.file("data/art/items/items.lst"), dir.file("data/art/inven/inven.lst")};
    // The request differs in case from the file on disk; spelt gets the spelling on disk first and
    // the requested one second.
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Ground, "cup.frm")),
              spelt("data/art/items/Cup.FRM", "data/art/items/cup.frm"));
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Inventory, "ICUP.frm ; x")),
              spelt("data/art/inven/icup.frm", "data/art/inven/ICUP.frm"));
    // icup.frm lies in the inventory folder alone, so a ground lookup must not find it there.
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Ground, "icup.frm")), "-");
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Ground, "")), "-");
    EXPECT_EQ(below(pw::findPalette(places)), "-");

    // The palettes are written from the farthest folder to the nearest: two above the list, one
    // above, then beside it. Each new one must win over those already there.
    file("data/COLOR.PAL");
    EXPECT_EQ(below(pw::findPalette(places)), spelt("data/COLOR.PAL", "data/color.pal"));
    file("data/art/color.pal");
    EXPECT_EQ(below(pw::findPalette(places)), "data/art/color.pal");
    file("data/art/items/color.pal");
    EXPECT_EQ(below(pw::findPalette(places)), "data/art/items/color.pal");
    // Three folders up is no longer the game's data folder.
    file("top/color.pal");
    file("top/a/b/c/items.lst");
    // The inventory list still points below data/art, where a color.pal lies, so finding nothing
    // also shows that the search starts from the ground list.
    places.groundList = dir.file("top/a/b/c/items.lst");
    EXPECT_EQ(below(pw::findPalette(places)), "-");
    EXPECT_EQ(below(pw::findPaletteNear(dir.file("top/a/x.frm"))), "top/color.pal");
}

TEST_F(PicturePlacesTest, WithLayersTheTopLayerThatHasTheFileWins) {
    pw::ArchiveWriter writer;
    writer.compressed("ART\\ITEMS\\cup.frm", "archived");
    writer.compressed("art\\inven\\icup.frm", "archived");
    // This entry makes folder.frm a folder inside the archive, so a lookup of that name below must
    // come back empty.
    writer.compressed("art\\inven\\folder.frm\\x", "a folder, not a picture");
    writer.compressed("color.pal", "palette");
    const std::string archive = file("game/master.dat", writer.bytes());
    file("game/data/art/items/CUP.frm", "loose");
    // The first layer is the top one: the loose folder hides the archive's cup.frm, while icup.frm
    // is found further down.
    const pw::GameLayers layers({{dir.file("game/data"), false}, {archive, true}});
    // The list paths play no part with layers.
    pw::PicturePlaces places{layers, dir.file("elsewhere/items.lst"), std::string()};

    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Ground, "cup.frm")),
              "game/data/art/items/CUP.frm");
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Inventory, "icup.frm")),
              "game/master.dat/ART/inven/icup.frm"); // folders as the archive first spells them
    EXPECT_EQ(pw::readFile(*pw::findPicture(places, pw::PictureFolder::Inventory, "icup.frm")),
              "archived");
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Inventory, "cup.frm")), "-");
    EXPECT_EQ(below(pw::findPicture(places, pw::PictureFolder::Inventory, "folder.frm")), "-");
    EXPECT_EQ(pw::readFile(*pw::findPalette(places)), "palette");

    // Written after the layers were built, yet found by the next lookup and preferred to the
    // archive's palette.
    file("game/data/color.pal", "loose palette");
    EXPECT_EQ(below(pw::findPalette(places)), "game/data/color.pal");
}

} // namespace

// The name ends at the comma or semicolon and gets "aa.frm" added: "hmjmps,11,1" leads to
// hmjmpsaa.frm. Where that file is absent, as for mamrat, the .fr0 file is taken. An empty name
// finds nothing.
TEST_F(PicturePlacesTest, ACreaturesPictureIsItsStandingFrameOrTheFirstOfSixFiles) {
    file("art/critters/critters.lst");
    file("art/critters/hmjmpsaa.frm");
    file("art/critters/mamrataa.fr0");
    file("art/critters/mamrataa.fr1");
    pw::PicturePlaces places{
        {}, std::string(), std::string(), dir.file("art/critters/critters.lst")};
    const std::pair<const char*, const char*> cases[] = {
        {"hmjmps,11,1", "art/critters/hmjmpsaa.frm"},
        {"mamrat", "art/critters/mamrataa.fr0"},
        {" mamrat ; a rat", "art/critters/mamrataa.fr0"},
        {"nosuch,1", "-"},
        {",11", "-"},
        {"", "-"},
    };
    for (const auto& [line, found] : cases)
        EXPECT_EQ(below(pw::findCritterPicture(places, line)), found) << '"' << line << '"';

    pw::ArchiveWriter writer;
    writer.compressed("art\\critters\\mamrataa.frm", "archived");
    const std::string archive = file("master.dat", writer.bytes());
    // From here the layers decide and the critter list's folder no longer counts, although its
    // path is still set.
    places.layers = pw::GameLayers({{archive, true}});
    EXPECT_EQ(below(pw::findCritterPicture(places, "mamrat")),
              "master.dat/art/critters/mamrataa.frm");
    EXPECT_EQ(below(pw::findCritterPicture(places, "hmjmps")), "-"); // loose files are no layer
}
