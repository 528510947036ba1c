#pragma once

#include "common/GameLayers.h"
#include "item/RecordType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

// Where a new record goes, and the two text files it joins as read and as
// written (the same paths, or a list or message file read from a lower layer
// or an archive and written to the top loose folder): its type's list
// (items.lst, critters.lst, ...) and message file (pro_item.msg for an item,
// pro_crit.msg for a creature, ...).
struct NewItemPlaces {
    std::string itemsFolder;
    std::string listFile;
    std::string listSaveFile;
    std::string proItemMsgFile; // the type's message file
    std::string proItemMsgSaveFile;
    bool makeFolders = false; // make the folders of the files written
};

// Where a new record of `record`'s type in `gameFolder`, a folder inside the
// layered game, goes: its list and `messageFile` (the type's message file,
// as the layers give it) as the layers give them, everything written to the
// top loose folder (Error when there is none).
NewItemPlaces layeredNewItemPlaces(const GameLayers& layers, const std::string& gameFolder,
                                   const std::string& messageFile,
                                   const RecordType& record = kItemRecord);

// Where a new record of `record`'s type in `folder` goes: the folder itself,
// its list and `messageFile` written in place; for a folder inside a data
// archive, the loose folder beside the archive (SaveLocation.h), the list
// and the message file read from their loose copies when those exist.
NewItemPlaces folderNewItemPlaces(const std::string& folder, const std::string& messageFile,
                                  const RecordType& record = kItemRecord);

struct NewItem {
    std::string file; // the path written
    std::int32_t id;
    std::int32_t textId;
};

// Makes a record from the bytes of `source` (a prototype file of any type,
// which the places must be for): its ID N is the number of lines of its
// type's list + 1, its file "%08d.pro" of N (the next free eight-digit name
// when the folder or the list has that one, ignoring case), its text ID N x
// 100 (the next free hundred when a group of the message file holds that key
// or the one after it). The name and description go to the message file, the
// file name to the end of the list in the list's own line breaks, and the
// three files are written together or not at all, the list last (a crash
// before leaves a file the game does not load). The list and the message
// file are read and written under their FileLocks, so that another program
// making a record meanwhile is waited for and counted. The ID goes where the type
// keeps it (an item's whole bytes 0-3, another type's low 24 bits, byte 0
// staying its type). Throws Error naming the file at fault; a name or
// description holding a brace is refused before anything is read. With
// `dryRun` everything is read and checked and the result given, but nothing
// is written.
NewItem createItem(std::string_view source, const std::string& name, const std::string& description,
                   const NewItemPlaces& places, bool dryRun = false);

} // namespace pw
