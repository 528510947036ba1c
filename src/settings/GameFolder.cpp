#include "settings/GameFolder.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pw {
namespace {

// The entries of `dir` named `name` ignoring ASCII case, the exact name
// first: on a case-sensitive disk "Art" and "art" may both be there.
std::vector<std::string> childrenIgnoringCase(const std::string& dir, const std::string& name,
                                              bool wantFolder) {
    if (auto archived = archivedFolderEntries(dir)) {
        std::vector<std::string> found;
        for (const auto& entry : *archived)
            if (entry.folder == wantFolder && equalIgnoringAsciiCase(entry.name, name))
                found.insert(entry.name == name ? found.begin() : found.end(),
                             joinPath(dir, entry.name));
        return found;
    }
    std::error_code ec;
    auto kindFits = [&](const std::filesystem::path& p) {
        return wantFolder ? std::filesystem::is_directory(p, ec)
                          : std::filesystem::is_regular_file(p, ec);
    };
    // Taken from the listing, so that each keeps its spelling on disk also
    // where the file system ignores case.
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(toFsPath(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = fromFsPath(it->path().filename());
        if (equalIgnoringAsciiCase(entry, name) && kindFits(it->path()))
            found.insert(entry == name ? found.begin() : found.end(), joinPath(dir, entry));
    }
    return found;
}

// Every folder `base` + `parts` names, each part matched ignoring case.
std::vector<std::string> foldersBelow(const std::string& base,
                                      std::initializer_list<const char*> parts) {
    std::vector<std::string> at{base};
    for (const char* part : parts) {
        std::vector<std::string> next;
        for (const auto& dir : at)
            for (auto& child : childrenIgnoringCase(dir, part, true))
                next.push_back(std::move(child));
        at = std::move(next);
    }
    return at;
}

// The data archives ("*.dat") directly in `folder`, in name order. A ".dat"
// file that is not an archive holds none of the files looked for, so it is
// passed over.
std::vector<std::string> archivesIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(toFsPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = fromFsPath(it->path().filename());
        std::error_code kindError;
        if (!endsWithIgnoringAsciiCase(entry, ".dat") || !it->is_regular_file(kindError))
            continue;
        try {
            openArchive(joinPath(folder, entry));
        } catch (const ArchiveError&) {
            continue;
        }
        found.push_back(joinPath(folder, entry));
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Place {
    SettingRow row;
    std::initializer_list<const char*> folders;
};

} // namespace

GameFiles findGameFiles(const std::string& folder) {
    // Loose files first, as the game reads them before the archives' copies.
    std::vector<std::string> bases{folder};
    for (auto& data : childrenIgnoringCase(folder, "data", true))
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
        for (const auto& base : bases)
            for (const auto& dir : foldersBelow(base, place.folders))
                if (!found.textFolders.count(place.row) &&
                    !childrenIgnoringCase(dir, settingFileName(place.row), false).empty())
                    found.textFolders[place.row] = dir;
        if (!found.textFolders.count(place.row))
            found.missing.push_back(place.row);
    }
    // An archive's items folder comes first: the open window lists it
    // together with the loose items that override it.
    std::vector<std::string> itemBases = archives;
    itemBases.insert(itemBases.end(), bases.begin(), bases.end() - archives.size());
    for (const auto& base : itemBases) {
        auto items = foldersBelow(base, {"proto", "items"});
        if (!items.empty() && !found.itemsFolder)
            found.itemsFolder = items.front();
    }
    return found;
}

} // namespace pw
