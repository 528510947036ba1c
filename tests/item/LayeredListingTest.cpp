/*
 * Checks the listing of an item folder spread over two layers, loose files under game/data and the
 * archive master.dat. The loose copy of an item wins over the packed one, even when their names
 * differ in case, and names come from a message file that lies in the archive.
 */
#include "item/LayeredListing.h"

#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string item(std::int32_t textId) {
    std::string bytes(57, '\0');
    // Byte 7 is the lowest byte of the text ID, the other three stay zero, so this helper suits
    // small IDs only.
    bytes[7] = static_cast<char>(textId);
    bytes[35] = 5;
    return bytes;
}

// Each item once, from the top layer that has it, named from the winning
// message file; only item files of the folder listed.
TEST(LayeredListing, ListsEachItemOnceFromItsTopLayer) {
    TempDir dir;
    std::filesystem::create_directories(pw::toFsPath(dir.file("game/data/proto/items")));
    dir.write("game/data/proto/items/00000002.PRO", item(20));
    dir.write("game/data/proto/items/notes.txt", "not an item");
    pw::ArchiveWriter master;
    master.stored("proto\\items\\00000001.pro", item(10))
        .stored("proto\\items\\00000002.pro", item(10))
        .stored("text\\english\\game\\pro_item.msg", "{10}{}{Ten}\r\n{20}{}{Twenty}\r\n");
    dir.write("game/master.dat", master.bytes());
    const pw::GameLayers layers = pw::gameLayersOf(dir.file("game"));
    const std::string msg = layers.find("text/english/game/pro_item.msg")->path;

    // The folder is asked for in another letter case than either layer uses.
    auto entries = pw::listLayeredItemFiles(layers, "PROTO/items", msg, false);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry.text, "Twenty - 00000002.PRO");
    EXPECT_FALSE(entries[0].archived);
    EXPECT_EQ(entries[1].entry.text, "Ten - 00000001.pro");
    EXPECT_TRUE(entries[1].archived);
    auto files = pw::layeredItemFiles(layers, "proto/items");
    // Stops here if no layer has the folder, before the result is dereferenced.
    ASSERT_TRUE(files);
    EXPECT_EQ((*files)[0].hidden, std::vector<std::size_t>{1});
    EXPECT_FALSE(pw::layeredItemFiles(layers, "proto/critters"));
    // Done while `dir` still exists, so that nothing cached from this master.dat stays for later
    // tests.
    pw::clearArchiveCache();
}

} // namespace
