#pragma once

#include "common/GameLayers.h"
#include "item/MergedListing.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// One item file of a folder inside the game, as the game takes it: from the
// top layer that has it.
struct LayeredItemFile {
    MergedItemFile file; // its path in that layer; `archived` when the layer is an archive
    std::size_t layer;
    std::vector<std::size_t> hidden; // the layers below whose copy it hides
};

// The item files ("*.pro", any case) of `gameFolder` across the layers, in
// the order of GameLayers::list; nothing when no layer has the folder. A
// damaged archive throws its ArchiveError.
std::optional<std::vector<LayeredItemFile>> layeredItemFiles(const GameLayers& layers,
                                                             std::string_view gameFolder);

// A whole listing of them, named from `proItemMsgFile` with one read of it;
// a folder no layer has lists nothing.
std::vector<MergedListEntry> listLayeredItemFiles(const GameLayers& layers,
                                                  std::string_view gameFolder,
                                                  const std::string& proItemMsgFile,
                                                  bool fileNamesOnly);

} // namespace pw
