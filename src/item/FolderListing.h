#pragma once

#include "common/GameLayers.h"
#include "item/LayeredListing.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pw {

class Error;

// One listed item of a folder: its entry as the open window shows it, where
// it is read, and the kind code and numbers of its header when it was read.
struct ListedItem {
    std::string fileName;
    std::string text;  // the open window's entry text, message-file bytes
    std::string name;  // message-file bytes
    int typeCode = -1; // byte 0, the prototype's type; -1 when the file is empty or was not read
    int kindCode = -1; // the selector's code of its type (an item's kind, a scenery's
                       // subtype); -1 when its type has none, the file is too short or
                       // was not read
    std::optional<std::int32_t> itemId; // the ID its type's table holds (an item's itemId,
                                        // another type's id)
    std::optional<std::int32_t> textId;
    std::string path;                // the file it is read from; empty in a plain folder
                                     // (joinPath of the folder and the file name)
    bool archived = false;           // that file lies inside a data archive
    std::size_t layer = 0;           // through the layers: the layer that file is in
    std::vector<std::size_t> hidden; // ... and the layers below whose copy it hides
};

// How a listing names its entries, and what it does on the way.
struct ListingOptions {
    // The message file that names the items, read once at the first name;
    // without one no item's name is looked up and no text file read.
    std::optional<std::string> proItemMsgFile;
    // The message files of the other types (pro_crit.msg, ...), by type code,
    // read as that one; a type without one here gets no names.
    std::map<int, std::string> otherMessageFiles = {};
    // Each entry's text is its file name alone, and no item file is read.
    bool fileNamesOnly = false;
    // A file that cannot be read (a folder named like an item, an archived
    // one whose data is damaged anywhere) is left out and handed here with
    // its error (the I/O text, or the archive's); the listing goes on when
    // this returns true and ends when it returns false, the entries listed
    // before staying. Unset: the listing goes on.
    std::function<bool(const std::string& path, const Error& error)> onError;
    // After each file: the files done so far, of how many.
    std::function<void(std::size_t done, std::size_t files)> onProgress;
};

// The items of `directory`, a folder or a folder inside a data archive, in
// the open window's order (ListingOrder.h). Throws Error naming the folder
// when it is not there ("Cannot open folder \"<directory>\". Invalid
// filename"), and one naming the message file when that cannot be read
// ("Cannot open file \"<path>\". <reason>").
std::vector<ListedItem> listFolder(const std::string& directory, const ListingOptions& options);

// The same for a folder inside a data archive with the loose folder that
// overrides it, as the game takes them (mergedItemFiles): each loose file,
// then each archived one no loose file of its name overrides. Without a
// loose folder, the archive's alone; a folder that is not there lists nothing.
std::vector<ListedItem> listMergedFolder(const std::optional<std::string>& looseDirectory,
                                         const std::string& archivedDirectory,
                                         const ListingOptions& options);

// The same for `gameFolder`, a folder inside the game: each item from the top
// layer that has it. Throws Error naming the folder when no layer has it
// ("Cannot open folder \"<gameFolder>\". No layer of the game holds it").
std::vector<ListedItem> listLayeredFolder(const GameLayers& layers, const std::string& gameFolder,
                                          const ListingOptions& options);
// The same for the files layeredItemFiles found.
std::vector<ListedItem> listLayeredFiles(std::vector<LayeredItemFile>&& files,
                                         const ListingOptions& options);

} // namespace pw
