/*
 * Turns a line of a list file into the path of an existing picture, and finds the palette to draw
 * it with. The searches return nothing when the name is empty or no file is there. When the places
 * have layers, these alone are asked, with paths relative to the game's data; otherwise the folder
 * of the matching list file is searched on disk. Only findPaletteNear takes no places and starts
 * from a picture's own path.
 */
#include "art/PicturePlaces.h"

#include "common/FileIo.h"
#include "common/VirtualFs.h"

namespace pw {
namespace {

constexpr const char* kPaletteName = "color.pal";
// The data folder lies two above the pictures: data/art/items.
constexpr int kFoldersUp = 2;

std::string folderOf(const std::string& path) {
    return fromFsPath(toFsPath(path).parent_path());
}

std::optional<std::string> fileIn(const std::string& folder, std::string_view name) {
    const std::string path =
        resolveFileName(folder.empty() ? std::string(name) : joinPath(folder, std::string(name)));
    if (pathKind(path) == PathKind::File)
        return path;
    return std::nullopt;
}

// Looks in the folder itself, then in up to kFoldersUp parents, and the nearest palette wins: from
// data/art/items it tries data/art/items, data/art and data.
std::optional<std::string> paletteAbove(std::string folder) {
    for (int up = 0; up <= kFoldersUp; ++up) {
        if (auto found = fileIn(folder, kPaletteName))
            return found;
        std::string parent = folderOf(folder);
        if (parent.empty())
            parent = "."; // a relative folder's parent is the working folder
        // A root is its own parent and "." maps to itself above, so going on would search the same
        // folder again; an empty folder was already searched as the working folder.
        if (parent == folder || folder.empty())
            break;
        folder = parent;
    }
    return std::nullopt;
}

} // namespace

std::string_view gameFolderOf(PictureFolder folder) {
    return folder == PictureFolder::Ground ? "art/items" : "art/inven";
}

// The name ends at the first blank or ";", so " knife.frm ; steel" gives "knife.frm", and a blank
// or comment-only line gives an empty string, which callers must check for.
std::string pictureNameOf(std::string_view listLine) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t start = 0;
    while (start < listLine.size() && isBlank(listLine[start]))
        ++start;
    std::size_t end = start;
    while (end < listLine.size() && !isBlank(listLine[end]) && listLine[end] != ';')
        ++end;
    return std::string(listLine.substr(start, end - start));
}

std::optional<std::string> findPicture(const PicturePlaces& places, PictureFolder folder,
                                       std::string_view listLine) {
    const std::string name = pictureNameOf(listLine);
    if (name.empty())
        return std::nullopt;
    // There is no fallback to the list's folder: a name the layers lack, or one that is not a
    // file, counts as not found.
    if (!places.layers.empty()) {
        const auto found = places.layers.find(std::string(gameFolderOf(folder)) + "/" + name);
        if (found && pathKind(found->path) == PathKind::File)
            return found->path;
        return std::nullopt;
    }
    const std::string& list =
        folder == PictureFolder::Ground ? places.groundList : places.inventoryList;
    if (list.empty())
        return std::nullopt;
    return fileIn(folderOf(list), name);
}

std::optional<std::string> findCritterPicture(const PicturePlaces& places,
                                              std::string_view listLine) {
    std::string name = pictureNameOf(listLine);
    // Drops what follows a comma, so "abc,11,1" leaves "abc" and the first file tried is
    // "abcaa.frm"; without a comma the whole name stays.
    name = name.substr(0, name.find(','));
    if (name.empty())
        return std::nullopt;
    for (const char* ending : {"aa.frm", "aa.fr0"}) {
        const std::string file = name + ending;
        if (!places.layers.empty()) {
            const auto found = places.layers.find("art/critters/" + file);
            if (found && pathKind(found->path) == PathKind::File)
                return found->path;
        } else if (!places.critterList.empty()) {
            if (auto found = fileIn(folderOf(places.critterList), file))
                return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> findPalette(const PicturePlaces& places) {
    if (!places.layers.empty()) {
        const auto found = places.layers.find(kPaletteName);
        if (found && pathKind(found->path) == PathKind::File)
            return found->path;
        return std::nullopt;
    }
    // The search starts at the ground list alone; an inventory list without it finds no palette.
    if (places.groundList.empty())
        return std::nullopt;
    return paletteAbove(folderOf(places.groundList));
}

std::optional<std::string> findPaletteNear(const std::string& picturePath) {
    return paletteAbove(folderOf(picturePath));
}

} // namespace pw
