#pragma once

#include <string>

namespace pw {

// The full paths of the eight text files the names come from, derived from
// the folders the settings hold. Empty until the settings have been read.
struct TextFilePaths {
    std::string proItemMsgFile, proCritMsgFile, proMiscMsgFile, protoMsgFile, statMsgFile,
        itemsLstFile, invenLstFile, critLstFile;
};

// One of the eight: its file name and where TextFilePaths keeps its path.
struct TextFileName {
    const char* fileName;
    std::string TextFilePaths::*path;
};

// The eight, in the order of the settings rows that hold their folders. The
// file names keep their mixed case; the readers match them on disk ignoring
// case.
inline constexpr TextFileName kTextFiles[] = {
    {"pro_item.msg", &TextFilePaths::proItemMsgFile},
    {"pro_Crit.msg", &TextFilePaths::proCritMsgFile},
    {"pro_Misc.msg", &TextFilePaths::proMiscMsgFile},
    {"items.lst", &TextFilePaths::itemsLstFile},
    {"proto.msg", &TextFilePaths::protoMsgFile},
    {"stat.msg", &TextFilePaths::statMsgFile},
    {"inven.lst", &TextFilePaths::invenLstFile},
    {"critters.lst", &TextFilePaths::critLstFile},
};

// Points every path of `paths` that lies inside a data archive at its loose
// copy below the mod's folders when that copy exists, as the game reads them
// (textFileToRead of TextSaveLocation.h); other paths stay as they are.
void preferLooseTextFiles(TextFilePaths& paths, const std::string& saveFolder);

} // namespace pw
