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

TextFilePaths layeredTextFiles(const GameLayers& layers) {
    TextFilePaths paths;
    for (const auto& file : kTextFiles) {
        const std::string gamePath = gamePathOf(file);
        if (auto found = layers.find(gamePath))
            paths.*file.path = std::move(found->path);
        else
            paths.*file.path = layers.saveLayer() ? layers.savePath(gamePath) : gamePath;
    }
    return paths;
}

} // namespace pw
