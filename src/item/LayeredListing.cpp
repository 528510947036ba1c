/*
 * Gathers a game folder's item files across the layers and builds their listing. layeredItemFiles
 * filters what GameLayers::list returns and keeps its order, and listLayeredItemFiles passes each
 * result to one MergedItemListing, which holds the message index for the whole run.
 */
#include "item/LayeredListing.h"

#include "item/ItemListing.h"

namespace pw {

std::optional<std::vector<LayeredItemFile>> layeredItemFiles(const GameLayers& layers,
                                                             std::string_view gameFolder) {
    auto entries = layers.list(gameFolder);
    if (!entries)
        return std::nullopt;
    std::vector<LayeredItemFile> files;
    files.reserve(entries->size());
    for (auto& entry : *entries) {
        if (!matchesItemPattern(entry.name))
            continue;
        // `entry.layer` indexes layers.layers(), so the flag comes from the very layer that
        // supplied the path.
        const bool archived = layers.layers()[entry.layer].archive;
        files.push_back({{std::move(entry.name), std::move(entry.path), archived},
                         entry.layer,
                         std::move(entry.hidden)});
    }
    return files;
}

std::vector<MergedListEntry> listLayeredItemFiles(const GameLayers& layers,
                                                  std::string_view gameFolder,
                                                  const std::string& proItemMsgFile,
                                                  bool fileNamesOnly) {
    MergedItemListing listing(proItemMsgFile);
    std::vector<MergedListEntry> entries;
    // With no such folder the loop does not run, so the message file is not opened either.
    if (auto files = layeredItemFiles(layers, gameFolder))
        for (const auto& file : *files)
            entries.push_back(listing.entry(file.file, fileNamesOnly));
    return entries;
}

} // namespace pw
