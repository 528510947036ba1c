// The game's configuration file of arbitrary text, in a game folder with
// loose folders, a data archive and files that are none: every layer found
// lies inside the game folder, is of the kind it claims, and comes once; a
// configuration that names no archive as one is refused with a message.
#include "FuzzSupport.h"

#include "common/ArchiveWriter.h"
#include "common/Error.h"
#include "common/GameLayers.h"
#include "common/VirtualFs.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string game = [] {
        pw::ArchiveWriter archive;
        archive.compressed("proto\\items\\00000001.pro", std::string(65, '\0'));
        fuzz::putFile("game/master.dat", archive.bytes());
        fuzz::putFile("game/patch000.dat", archive.bytes());
        fuzz::putFile("game/notes.dat", "not an archive");
        fuzz::putFile("game/readme.txt", "text");
        fuzz::putFile("game/data/proto/items/00000001.pro", std::string(65, '\0'));
        fuzz::putFile("game/Mods/Loose/x", "");
        fuzz::putFile("outside/master.dat", archive.bytes());
        return fuzz::scratchDir() + "/game";
    }();
    fuzz::putFile("game/game.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
    pw::GameLayers layers;
    try {
        layers = pw::gameLayersOf(game);
    } catch (const pw::Error& e) {
        fuzz::check(std::string(e.what()).find("game.cfg") != std::string::npos,
                    "a refusal that does not name the configuration");
        return 0;
    }
    std::set<std::string> seen;
    for (const auto& layer : layers.layers()) {
        const auto normal = std::filesystem::path(layer.path).lexically_normal().string();
        // The game folder itself may be a layer ("master_patches=.").
        fuzz::check(normal == game || normal.rfind(game + "/", 0) == 0,
                    "a layer outside the game folder");
        fuzz::check(seen.insert(normal).second, "a layer twice");
        fuzz::check(pw::pathKind(layer.path) ==
                        (layer.archive ? pw::PathKind::File : pw::PathKind::Folder),
                    "a layer of another kind than it claims");
    }
    return 0;
}
