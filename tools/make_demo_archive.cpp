// Packs the demo into a game folder as a stock install ships it: the items and
// text files inside GAME/master.dat, in the folders the game uses, most of
// them compressed, and the names in the mixed letter case real archives have.
//
// Usage: make_demo_archive GAME ITEMS FILES
//   ITEMS: the folder make_demo_items wrote; FILES: demo/files.

#include "common/FileIo.h"
#include "item/ItemListing.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Packed {
    std::string name; // inside the archive, with backslashes
    std::string data;
};

void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string deflated(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress " + std::to_string(data.size()) +
                                 " bytes");
    out.resize(length);
    return out;
}

// The files' data back to back, the directory, its size and the archive's length.
std::string archiveOf(const std::vector<Packed>& files) {
    std::string data, tree;
    putU32(tree, static_cast<std::uint32_t>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Packed& file = files[i];
        // Every third file is stored, as archives mix both.
        const bool compress = i % 3 != 2;
        const std::string bytes = compress ? deflated(file.data) : file.data;
        putU32(tree, static_cast<std::uint32_t>(file.name.size()));
        tree += file.name;
        tree += static_cast<char>(compress ? 1 : 0);
        putU32(tree, static_cast<std::uint32_t>(file.data.size()));
        putU32(tree, static_cast<std::uint32_t>(bytes.size()));
        putU32(tree, static_cast<std::uint32_t>(data.size()));
        data += bytes;
    }
    std::string out = data + tree;
    putU32(out, static_cast<std::uint32_t>(tree.size()));
    putU32(out, static_cast<std::uint32_t>(out.size() + 4));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_demo_archive GAME ITEMS FILES\n";
        return 2;
    }
    try {
        const std::string game = argv[1], items = argv[2], files = argv[3];
        std::vector<Packed> packed;
        for (const auto& name : pw::itemFileNames(items))
            packed.push_back({"proto\\items\\" + name, pw::readFile(pw::joinPath(items, name))});
        const std::pair<const char*, const char*> texts[] = {
            {"pro_item.msg", "TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG"},
            {"pro_crit.msg", "text\\english\\game\\pro_crit.msg"},
            {"pro_misc.msg", "text\\english\\game\\pro_misc.msg"},
            {"proto.msg", "Text\\English\\Game\\proto.msg"},
            {"stat.msg", "text\\english\\game\\STAT.MSG"},
            {"items.lst", "art\\items\\items.lst"},
            {"inven.lst", "ART\\INVEN\\INVEN.LST"},
            {"critters.lst", "art\\critters\\critters.lst"},
        };
        for (const auto& [file, inside] : texts)
            packed.push_back({inside, pw::readFile(pw::joinPath(files, file))});
        std::filesystem::create_directories(pw::toFsPath(game));
        pw::writeFileSafely(pw::joinPath(game, "master.dat"), archiveOf(packed));
    } catch (const std::exception& e) {
        std::cerr << "make_demo_archive: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
