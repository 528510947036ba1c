#include "text/TextFilePaths.h"

#include "text/TextSaveLocation.h"

#include "common/AsciiText.h"
#include "common/FileIo.h"

#include <optional>
#include <string_view>

namespace pw {

void preferLooseTextFiles(TextFilePaths& paths, const std::string& saveFolder) {
    for (const auto& file : kTextFiles)
        paths.*file.path = textFileToRead(paths.*file.path, saveFolder);
    for (const auto& file : kKindTextFiles)
        paths.*file.path = textFileToRead(paths.*file.path, saveFolder);
}

namespace {

// The folder of a path, up to its last separator (kept); empty for a bare name.
std::string_view folderOf(std::string_view path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

// The part of `folder` (ending in a separator) in front of `gameFolder`
// ("art/critters") when it ends with that folder, ignoring case and the kind
// of separator; nothing when it does not.
std::optional<std::string_view> rootBefore(std::string_view folder, std::string_view gameFolder) {
    if (folder.size() < gameFolder.size() + 1)
        return std::nullopt;
    const std::size_t rootEnd = folder.size() - gameFolder.size() - 1;
    for (std::size_t i = 0; i < gameFolder.size(); ++i) {
        const char c = folder[rootEnd + i] == '\\' ? '/' : folder[rootEnd + i];
        if (lowerAscii(c) != lowerAscii(gameFolder[i]))
            return std::nullopt;
    }
    if (rootEnd > 0 && folder[rootEnd - 1] != '/' && folder[rootEnd - 1] != '\\')
        return std::nullopt;
    return folder.substr(0, rootEnd);
}

} // namespace

void deriveKindTextFiles(TextFilePaths& paths) {
    for (const auto& file : kKindTextFiles) {
        const std::string& anchor = paths.*file.anchor;
        const std::string_view folder = folderOf(anchor);
        std::string path;
        if (auto root = rootBefore(folder, file.anchorGameFolder)) {
            // In the separators the anchor's path is written with.
            const char separator = folder.back();
            path.append(*root);
            for (const char* c = file.gameFolder; *c; ++c)
                path += *c == '/' ? separator : *c;
            path += separator;
        } else {
            path = folder;
        }
        paths.*file.path = path + file.fileName;
    }
}

void deriveLayeredKindTextFiles(const GameLayers& layers, TextFilePaths& paths) {
    for (const auto& file : kKindTextFiles)
        paths.*file.path =
            layeredFilePath(layers, std::string(file.gameFolder) + "/" + file.fileName);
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
    deriveLayeredKindTextFiles(layers, paths);
    return paths;
}

} // namespace pw
