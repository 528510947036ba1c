// Packs the demo into a game folder as a stock install ships it: the items,
// text files, pictures and palette inside GAME/master.dat, in the folders the
// game uses, most of them compressed, and the names in the mixed letter case
// real archives have.
//
// Usage: make_demo_archive GAME ITEMS FILES
//   ITEMS: the folder make_demo_items wrote; FILES: demo/files.

#include "art/PicturePlaces.h"
#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "item/ItemListing.h"
#include "text/ListFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_demo_archive GAME ITEMS FILES\n";
        return 2;
    }
    try {
        const std::string game = argv[1], items = argv[2], files = argv[3];
        pw::ArchiveWriter archive;
        std::size_t count = 0;
        // Every third file is stored, as archives mix both.
        auto pack = [&](const std::string& name, const std::string& data) {
            if (count++ % 3 == 2)
                archive.stored(name, data);
            else
                archive.compressed(name, data);
        };
        for (const auto& name : pw::itemFileNames(items))
            pack("proto\\items\\" + name, pw::readFile(pw::joinPath(items, name)));
        pack("proto\\items\\items.lst", pw::readFile(pw::joinPath(items, "items.lst")));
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
            pack(inside, pw::readFile(pw::joinPath(files, file)));
        // The pictures the lists name that make_demo_items drew, and their palette.
        const std::pair<const char*, const char*> lists[] = {{"items.lst", "art\\items\\"},
                                                             {"inven.lst", "Art\\Inven\\"}};
        for (const auto& [list, folder] : lists)
            for (const auto& line : pw::loadListFile(pw::joinPath(files, list))) {
                const std::string name = pw::pictureNameOf(line);
                const std::string path = pw::joinPath(files, name);
                if (!name.empty() && std::filesystem::exists(pw::toFsPath(path)))
                    pack(folder + name, pw::readFile(path));
            }
        const std::string palette = pw::joinPath(files, "color.pal");
        if (std::filesystem::exists(pw::toFsPath(palette)))
            pack("COLOR.PAL", pw::readFile(palette));
        std::filesystem::create_directories(pw::toFsPath(game));
        pw::writeFileSafely(pw::joinPath(game, "master.dat"), archive.bytes());
    } catch (const std::exception& e) {
        std::cerr << "make_demo_archive: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
