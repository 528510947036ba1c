/*
 * Sets up small game folders on disk, with real archives, loose folders and sometimes a
 * configuration file, and checks how pw::gameLayersOf stacks them. The stack is ordered from the
 * top down: a file is taken from the lowest layer index that has it, and the same indexes come
 * back from find, list and saveLayer. A test therefore creates its files first and asks for the
 * layers afterwards. Archives are opened through a cache shared across tests, which the fixture
 * empties after each one.
 */
#include "common/GameLayers.h"

#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class GameLayersTest : public ::testing::Test {
  protected:
    // TearDown runs before the fixture's members are destroyed, so the cache is emptied while the
    // temporary folder still exists and no entry is carried into the next test.
    void TearDown() override { pw::clearArchiveCache(); }

    std::string folder(const std::string& name) {
        std::filesystem::create_directories(pw::toFsPath(dir.file(name)));
        return dir.file(name);
    }
    // Missing parent folders are made first, so a test can name a nested file straight away.
    // Writing a name a second time replaces its bytes, which the test of refused configurations
    // relies on.
    std::string file(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(pw::toFsPath(dir.file(name)).parent_path());
        return dir.write(name, bytes);
    }
    // An archive holding each (name, content), names with backslashes.
    std::string archive(const std::string& name,
                        std::initializer_list<std::pair<const char*, const char*>> files) {
        pw::ArchiveWriter writer;
        for (auto [inner, content] : files)
            writer.compressed(inner, content);
        return file(name, writer.bytes());
    }
    // Flattens the layers to strings so that one comparison covers their order, their paths as
    // spelt on disk and whether each is an archive.
    std::vector<std::string> paths(const pw::GameLayers& layers) {
        std::vector<std::string> out;
        for (const auto& layer : layers.layers())
            out.push_back(layer.path + (layer.archive ? " (archive)" : ""));
        return out;
    }

    TempDir dir;
};

// The game's configuration file decides the layers; numbered patches come
// before the main archives, the highest number first; case never matters.
TEST_F(GameLayersTest, TheConfigurationFileNamesTheLayers) {
    archive("game/MAIN.DAT", {{"proto\\items\\a.pro", "m"}});
    archive("game/crit.dat", {{"art\\critters\\c.frm", "c"}});
    archive("game/patch000.dat", {{"x", "0"}});
    archive("game/Patch002.DAT", {{"x", "2"}});
    archive("game/other.dat", {{"x", "o"}}); // not named: not a layer
    folder("game/Mods/Loose");
    folder("game/data"); // not named either
    // The master_dat under [sound] must be ignored, since only the [system] section counts. The
    // other lines try blanks around the key and value, a trailing backslash, names in another case
    // than on disk, and a patch folder that does not exist, which gives no layer and no error.
    file("game/game.cfg", "; the game's own\r\n[sound]\r\nmaster_dat=wrong.dat\r\n"
                          "[SYSTEM]\r\n master_dat = main.dat\r\ncritter_dat=CRIT.dat\r\n"
                          "master_patches=mods\\loose\\\r\ncritter_patches=absent\r\n");
    const std::string game = dir.file("game");
    const std::string sep = pw::kPathSeparator;
    // Five layers, top first: the loose folder, patch 2, patch 0, then the two main archives. The
    // paths carry the spelling found on disk, MAIN.DAT, and not the main.dat of the configuration.
    EXPECT_EQ(paths(pw::gameLayersOf(game)),
              (std::vector<std::string>{
                  game + sep + "Mods" + sep + "Loose", game + sep + "Patch002.DAT (archive)",
                  game + sep + "patch000.dat (archive)", game + sep + "MAIN.DAT (archive)",
                  game + sep + "crit.dat (archive)"}));
}

// A file the configuration names as an archive that no archive reader takes
// is named, not taken for an empty layer.
TEST_F(GameLayersTest, AConfigurationNamingNoArchiveIsRefused) {
    file("game/readme.txt", "not an archive");
    file("game/broken.dat", "not an archive either");
    const std::string game = dir.file("game");
    const std::string sep = pw::kPathSeparator;
    // One file fails by its name, the other has the right ending but fails by its content. The
    // second message stops at the colon because the reason that follows is the archive reader's
    // own wording.
    const std::pair<const char*, std::string> cases[] = {
        {"master_dat=readme.txt", "\"" + game + sep +
                                      "readme.txt\" as master_dat, which is no "
                                      "data archive: its name does not end in .dat"},
        {"critter_dat=broken.dat",
         "\"" + game + sep + "broken.dat\" as critter_dat, which is no data archive: "},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        // Each round replaces the configuration with a single entry, so the error can only come
        // from the line under test.
        file("game/game.cfg", std::string("[system]\r\n") + line + "\r\n");
        const std::string error = errorOf([&] { pw::gameLayersOf(game); });
        EXPECT_NE(
            error.find("The game's configuration \"" + game + sep + "game.cfg\" names " + message),
            std::string::npos)
            << error;
    }
}

// critter.dat is made first and also sorts before master.dat, so the expected order shows a fixed
// rule and not the order of creation or of the alphabet. Patch 10 comes above patch 1.
TEST_F(GameLayersTest, WithoutConfigurationDataThenPatchesThenArchives) {
    archive("game/critter.dat", {{"x", "c"}});
    archive("game/master.dat", {{"x", "m"}});
    archive("game/patch001.dat", {{"x", "1"}});
    archive("game/patch010.dat", {{"x", "10"}});
    // With no configuration naming it, a .dat file that is no archive is passed over, where the
    // test above expects an error.
    file("game/broken.dat", "not an archive");
    folder("game/DATA");
    const std::string game = dir.file("game");
    const std::string sep = pw::kPathSeparator;
    EXPECT_EQ(paths(pw::gameLayersOf(game)),
              (std::vector<std::string>{game + sep + "DATA", game + sep + "patch010.dat (archive)",
                                        game + sep + "patch001.dat (archive)",
                                        game + sep + "master.dat (archive)",
                                        game + sep + "critter.dat (archive)"}));
}

// A loose override above a patch above the main archive: each file from the
// top layer that has it, and a listing of the union that says what hides what.
TEST_F(GameLayersTest, TheTopLayerThatHasAFileWins) {
    const std::string data = folder("game/data");
    file("game/data/Proto/Items/00000001.PRO", "loose");
    const std::string patch =
        archive("game/patch000.dat",
                {{"proto\\items\\00000001.pro", "patched"}, {"proto\\items\\00000002.pro", "p2"}});
    const std::string master = archive("game/master.dat", {{"PROTO\\ITEMS\\00000001.pro", "master"},
                                                           {"proto\\items\\00000002.pro", "m2"},
                                                           {"proto\\items\\00000003.pro", "m3"},
                                                           {"art\\items\\items.lst", "a.frm"}});
    const pw::GameLayers layers = pw::gameLayersOf(dir.file("game"));
    ASSERT_EQ(layers.layers().size(), 3u);

    // Gives the content and the layer index in one string, such as "p2@1", or "none" where no
    // layer has the file. The path found may lead into an archive, and readFile opens it all the
    // same.
    auto read = [&](const char* gamePath) {
        auto found = layers.find(gamePath);
        return found ? pw::readFile(found->path) + "@" + std::to_string(found->layer)
                     : std::string("none");
    };
    EXPECT_EQ(read("proto/items/00000001.pro"), "loose@0");
    EXPECT_EQ(read("PROTO\\items\\00000002.PRO"), "p2@1");
    EXPECT_EQ(read("proto/items/00000003.pro"), "m3@2");
    EXPECT_EQ(read("proto/items/00000004.pro"), "none");
    EXPECT_EQ(read("art/items/items.lst"), "a.frm@2");

    auto listed = layers.list("proto/items");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 3u);
    // hidden holds the indexes of the lower layers that have the same file. 00000001 is in all
    // three layers, so layer 0 hides 1 and 2, and the name shown is the winner's spelling, with
    // .PRO in capitals.
    const struct {
        const char* name;
        std::size_t layer;
        std::vector<std::size_t> hidden;
    } expected[] = {{"00000001.PRO", 0, {1, 2}}, {"00000002.pro", 1, {2}}, {"00000003.pro", 2, {}}};
    for (std::size_t i = 0; i < listed->size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ((*listed)[i].name, expected[i].name);
        EXPECT_EQ((*listed)[i].layer, expected[i].layer);
        EXPECT_EQ((*listed)[i].hidden, expected[i].hidden);
        EXPECT_EQ(pw::readFile((*listed)[i].path).empty(), false);
    }
    // Only the folder listed: the art folder's list file is not an item.
    auto art = layers.list("art/items");
    ASSERT_TRUE(art);
    ASSERT_EQ(art->size(), 1u);
    EXPECT_EQ((*art)[0].name, "items.lst");
    // A folder that no layer has and a path that leads to a file both give no listing, which
    // differs from an empty one.
    EXPECT_FALSE(layers.list("proto/critters"));
    EXPECT_FALSE(layers.list("proto/items/00000001.pro"));
}

// Saves go to the top loose folder, into the folders already there.
TEST_F(GameLayersTest, SavesGoToTheTopLooseFolder) {
    folder("game/data/PROTO");
    archive("game/master.dat", {{"proto\\items\\00000001.pro", "m"}});
    const pw::GameLayers layers = pw::gameLayersOf(dir.file("game"));
    ASSERT_EQ(layers.saveLayer(), 0u);
    const std::string sep = pw::kPathSeparator;
    // PROTO exists in the loose folder, so its spelling is kept, while items does not exist there
    // yet and is spelt as asked. Without this, a system that tells case apart would end up with
    // proto beside PROTO.
    EXPECT_EQ(layers.savePath("proto/items/00000001.pro"), dir.file("game") + sep + "data" + sep +
                                                               "PROTO" + sep + "items" + sep +
                                                               "00000001.pro");

    // Layers can also be built directly from path and archive flag. With archives alone there is
    // no save layer, and savePath throws instead of returning a path.
    const pw::GameLayers archivesOnly({{dir.file("game/master.dat"), true}});
    EXPECT_EQ(archivesOnly.saveLayer(), std::nullopt);
    EXPECT_EQ(errorOf([&] { archivesOnly.savePath("proto/items/00000001.pro"); }),
              "The game's layers hold no loose folder to save to: every layer is an archive, "
              "which is never written");
}

} // namespace
