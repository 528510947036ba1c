#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

// Where a new item goes, and the two text files it joins as read and as
// written (the same paths, or a list or message file read from a lower layer
// or an archive and written to the top loose folder).
struct NewItemPlaces {
    std::string itemsFolder;
    std::string listFile;
    std::string listSaveFile;
    std::string proItemMsgFile;
    std::string proItemMsgSaveFile;
    bool makeFolders = false; // make the folders of the files written
};

struct NewItem {
    std::string file; // the path written
    std::int32_t id;
    std::int32_t textId;
};

// Makes an item from the bytes of `source` (an item file): its ID N is the
// number of lines of the items list + 1, its file "%08d.pro" of N (the next
// free eight-digit name when the folder or the list has that one, ignoring
// case), its text ID N x 100 (the next free hundred when a group of
// pro_item.msg holds that key or the one after it). The name and description
// go to pro_item.msg, the file name to the end of the list in the list's own
// line breaks, and the three files are written together or not at all.
// Throws Error naming the file at fault; a name or description holding a
// brace is refused before anything is read.
NewItem createItem(std::string_view source, const std::string& name, const std::string& description,
                   const NewItemPlaces& places);

} // namespace pw
