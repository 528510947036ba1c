/*
 * Finds the folders of the game's text files and items below a chosen folder. It builds one list
 * of bases, loose folders before archives, and tries each wanted file in every base until one has
 * it. The items folder is then searched with the archives moved to the front.
 */
#include "settings/GameFolder.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/FolderNames.h"
#include "common/VirtualFs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pw {
namespace {

// Every folder `base` + `parts` names, each part matched ignoring case.
std::vector<std::string> foldersBelow(const std::string& base,
                                      std::initializer_list<const char*> parts) {
    std::vector<std::string> at{base};
    // Goes down one level per part and keeps every match, since a case-sensitive disk may hold
    // both "text" and "TEXT". When a part matches nothing the list is empty, and so is the result.
    for (const char* part : parts) {
        std::vector<std::string> next;
        for (const auto& dir : at)
            for (auto& child : childrenNamed(dir, part, PathKind::Folder))
                next.push_back(std::move(child));
        at = std::move(next);
    }
    return at;
}

// The initializer_list does not own its names, so a Place must not outlive the array it is written
// in.
struct Place {
    SettingRow row;
    std::initializer_list<const char*> folders;
};

} // namespace

GameFiles findGameFiles(const std::string& folder) {
    // Loose files first, as the game reads them before the archives' copies.
    std::vector<std::string> bases{folder};
    for (auto& data : childrenNamed(folder, "data", PathKind::Folder))
        bases.push_back(std::move(data));
    const std::vector<std::string> archives = archivesIn(folder);
    bases.insert(bases.end(), archives.begin(), archives.end());

    const Place places[] = {
        {SettingRow::ProItemDir, {"text", "english", "game"}},
        {SettingRow::ProCritDir, {"text", "english", "game"}},
        {SettingRow::ProMiscDir, {"text", "english", "game"}},
        {SettingRow::ItemsLstDir, {"art", "items"}},
        {SettingRow::ProtoMsgDir, {"text", "english", "game"}},
        {SettingRow::StatMsgDir, {"text", "english", "game"}},
        {SettingRow::InvenLstDir, {"art", "inven"}},
        {SettingRow::CritLstDir, {"art", "critters"}},
    };
    GameFiles found;
    for (const auto& place : places) {
        // The first folder that holds the file itself wins; a folder of the right name without it
        // is passed over. Later matches do not replace the entry, though the loops run on.
        for (const auto& base : bases)
            for (const auto& dir : foldersBelow(base, place.folders))
                if (!found.textFolders.count(place.row) &&
                    !childrenNamed(dir, settingFileName(place.row), PathKind::File).empty())
                    found.textFolders[place.row] = dir;
        if (!found.textFolders.count(place.row))
            found.missing.push_back(place.row);
    }
    // An archive's items folder comes first: the open window lists it
    // together with the loose items that override it.
    std::vector<std::string> itemBases = archives;
    // The archives are the tail of bases, so cutting off that many leaves the loose folders. With
    // two loose bases and three archives, the first two of five are added.
    itemBases.insert(itemBases.end(), bases.begin(), bases.end() - archives.size());
    for (const auto& base : itemBases) {
        auto items = foldersBelow(base, {"proto", "items"});
        // The folder's existence is enough here, whatever it holds. When there is none the field
        // stays empty, and nothing is added to the missing rows.
        if (!items.empty() && !found.itemsFolder)
            found.itemsFolder = items.front();
    }
    return found;
}

} // namespace pw
