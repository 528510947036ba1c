#pragma once

#include "common/GameLayers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class FieldNamer;

// One thing in a folder of prototypes that keeps the game from loading one
// as its author meant.
struct ModProblem {
    std::string file;        // the record file, or the list ("items.lst") for a list line
    std::optional<int> line; // the list's line, counting from 1, when a line is at fault
    std::string field;       // the stable field name; empty when no one field is at fault
    std::string message;     // plain UTF-8 text, file names and numbers in it
};

// Every problem of the folder `directory` (on disk or inside a data archive)
// of one type of prototype: the type its name says ("critters": creatures,
// recordTypeOfFolder), else that of the list of another type it holds
// (critters.lst, ...), else items. Found in one read of each file and of the
// type's list: list lines that name no file or a file named before (ASCII
// case ignored), files the list does not name or names on a line other than
// their ID, files whose byte 0 is another type's. Of items: files shorter
// than their kind's block, kind codes beyond the seven kinds, default
// ammunition that is no line of the list, and projectiles that are no line
// of the list of proto/critters or proto/misc beside the folder (when that
// list is there); with `namer`, also text IDs without a name, pictures and
// looks beyond their list and calibres without a name. Of the other types: a
// size other than the type's and subtype's (a creature's 416 or 412), a
// scenery subtype beyond the six; with `namer`, where each text file is
// there, text IDs without a name, art numbers beyond the type's art list,
// head art beyond heads.lst and AI packets that ai.txt does not hold. Each
// text file is read once; without a namer, none. List problems come first
// by line, then each file's, files by name. Throws Error naming the folder
// when it is not there, and the namer's errors when a text file of an item
// check cannot be read.
std::vector<ModProblem> checkItemsFolder(const std::string& directory, FieldNamer* namer);

// The same for `gameFolder`, a folder inside the game: each item file and
// the list from the top layer that has it. Throws Error naming the folder
// when no layer has it.
std::vector<ModProblem> checkLayeredItemsFolder(const GameLayers& layers,
                                                std::string_view gameFolder, FieldNamer* namer);

} // namespace pw
