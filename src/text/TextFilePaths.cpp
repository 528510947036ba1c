/*
 * Fills a set of text file paths by walking kTextFiles and its member pointers, so a row added to
 * that table is handled by both loops.
 */
#include "text/TextFilePaths.h"

#include "text/TextSaveLocation.h"

namespace pw {

void preferLooseTextFiles(TextFilePaths& paths, const std::string& saveFolder) {
    for (const auto& file : kTextFiles)
        paths.*file.path = textFileToRead(paths.*file.path, saveFolder);
}

std::string gamePathOf(const TextFileName& file) {
    return std::string(file.gameFolder) + "/" + file.fileName;
}

std::string layeredFilePath(const GameLayers& layers, const std::string& gamePath) {
    if (auto found = layers.find(gamePath))
        return std::move(found->path);
    // Asks for a save path only when a save layer exists; otherwise the unresolved game path is
    // returned.
    return layers.saveLayer() ? layers.savePath(gamePath) : gamePath;
}

TextFilePaths layeredTextFiles(const GameLayers& layers) {
    TextFilePaths paths;
    for (const auto& file : kTextFiles)
        paths.*file.path = layeredFilePath(layers, gamePathOf(file));
    return paths;
}

} // namespace pw
