#pragma once

#include "common/GameLayers.h"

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

// Where a new item in `gameFolder`, a folder inside the layered game, goes:
// its list and pro_item.msg as the layers give them, everything written to
// the top loose folder (Error when there is none).
NewItemPlaces layeredNewItemPlaces(const GameLayers& layers, const std::string& gameFolder,
                                   const std::string& proItemMsgFile);

// Where a new item in `folder` goes: the folder itself, its list and
// `proItemMsgFile` written in place; for a folder inside a data archive,
// the loose folder beside the archive (SaveLocation.h), the list and the
// message file read from their loose copies when those exist.
NewItemPlaces folderNewItemPlaces(const std::string& folder, const std::string& proItemMsgFile);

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
// line breaks, and the three files are written together or not at all, the
// list last (a crash before leaves a file the game does not load). The list
// and pro_item.msg are read and written under their FileLocks, so that
// another program making an item meanwhile is waited for and counted.
// Throws Error naming the file at fault; a name or description holding a
// brace is refused before anything is read. With `dryRun` everything is
// read and checked and the result given, but nothing is written.
NewItem createItem(std::string_view source, const std::string& name, const std::string& description,
                   const NewItemPlaces& places, bool dryRun = false);

} // namespace pw
