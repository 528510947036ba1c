#pragma once

#include "common/GameLayers.h"

#include <string>

namespace pw {

// The full paths of the eight text files the names come from, derived from
// the folders the settings hold. Empty until the settings have been read.
struct TextFilePaths {
    std::string proItemMsgFile, proCritMsgFile, proMiscMsgFile, protoMsgFile, statMsgFile,
        itemsLstFile, invenLstFile, critLstFile;
    // What the other kinds of prototype name their numbers with, found where
    // the game keeps them next to the eight (kKindTextFiles).
    std::string proScenMsgFile, proWallMsgFile, proTileMsgFile, skillMsgFile, headsLstFile,
        sceneryLstFile, wallsLstFile, tilesLstFile, miscLstFile, aiTxtFile;
};

// One of the eight: its file name, where TextFilePaths keeps its path, and
// the folder the game keeps it in.
struct TextFileName {
    const char* fileName;
    std::string TextFilePaths::*path;
    const char* gameFolder;
};

// The eight, in the order of the settings rows that hold their folders. The
// file names keep their mixed case; the readers match them on disk ignoring
// case.
inline constexpr TextFileName kTextFiles[] = {
    {"pro_item.msg", &TextFilePaths::proItemMsgFile, "text/english/game"},
    {"pro_Crit.msg", &TextFilePaths::proCritMsgFile, "text/english/game"},
    {"pro_Misc.msg", &TextFilePaths::proMiscMsgFile, "text/english/game"},
    {"items.lst", &TextFilePaths::itemsLstFile, "art/items"},
    {"proto.msg", &TextFilePaths::protoMsgFile, "text/english/game"},
    {"stat.msg", &TextFilePaths::statMsgFile, "text/english/game"},
    {"inven.lst", &TextFilePaths::invenLstFile, "art/inven"},
    {"critters.lst", &TextFilePaths::critLstFile, "art/critters"},
};

// The files of the other kinds, each placed as the game places it beside one
// of the eight, its anchor: the same folder inside the game, or beside the
// anchor when the anchor lies in no such folder (all text files in one).
struct KindTextFile {
    const char* fileName;
    std::string TextFilePaths::*path;
    const char* gameFolder;
    std::string TextFilePaths::*anchor;
    const char* anchorGameFolder;
};
inline constexpr KindTextFile kKindTextFiles[] = {
    {"pro_scen.msg", &TextFilePaths::proScenMsgFile, "text/english/game",
     &TextFilePaths::proCritMsgFile, "text/english/game"},
    {"pro_wall.msg", &TextFilePaths::proWallMsgFile, "text/english/game",
     &TextFilePaths::proCritMsgFile, "text/english/game"},
    {"pro_tile.msg", &TextFilePaths::proTileMsgFile, "text/english/game",
     &TextFilePaths::proCritMsgFile, "text/english/game"},
    {"skill.msg", &TextFilePaths::skillMsgFile, "text/english/game", &TextFilePaths::statMsgFile,
     "text/english/game"},
    {"heads.lst", &TextFilePaths::headsLstFile, "art/heads", &TextFilePaths::critLstFile,
     "art/critters"},
    {"scenery.lst", &TextFilePaths::sceneryLstFile, "art/scenery", &TextFilePaths::critLstFile,
     "art/critters"},
    {"walls.lst", &TextFilePaths::wallsLstFile, "art/walls", &TextFilePaths::critLstFile,
     "art/critters"},
    {"tiles.lst", &TextFilePaths::tilesLstFile, "art/tiles", &TextFilePaths::critLstFile,
     "art/critters"},
    {"misc.lst", &TextFilePaths::miscLstFile, "art/misc", &TextFilePaths::critLstFile,
     "art/critters"},
    {"ai.txt", &TextFilePaths::aiTxtFile, "data", &TextFilePaths::critLstFile, "art/critters"},
};

// Places the files of kKindTextFiles by their anchors, once the eight are set.
void deriveKindTextFiles(TextFilePaths& paths);

// The item message file, which saves write.
inline constexpr const TextFileName& kProItemMsg = kTextFiles[0];

// The path of a text file inside the game ("text/english/game/pro_item.msg").
std::string gamePathOf(const TextFileName& file);

// Points every path of `paths` that lies inside a data archive at its loose
// copy below the mod's folders when that copy exists, as the game reads them
// (textFileToRead of TextSaveLocation.h); other paths stay as they are.
void preferLooseTextFiles(TextFilePaths& paths, const std::string& saveFolder);

// Where the game reads `gamePath` through its layers: from the top layer that
// has it; a file no layer has is named where a save would put it (or as the
// path inside the game, without a loose layer), so that a read fails naming it.
std::string layeredFilePath(const GameLayers& layers, const std::string& gamePath);

// The files of kKindTextFiles as the game reads them through its layers.
void deriveLayeredKindTextFiles(const GameLayers& layers, TextFilePaths& paths);

// The eight and the other kinds' files as the game reads them through its layers: each from the top
// layer that has it; one that no layer has is named where a save would put
// it (or as a path inside the game, without a loose layer), so that a read
// fails naming it.
TextFilePaths layeredTextFiles(const GameLayers& layers);

} // namespace pw
