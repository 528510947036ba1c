#pragma once

#include "common/GameLayers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pw {

// One listed item of a folder: its entry as the open window shows it, and the
// kind code and numbers of its header when the file holds them.
struct ListedItem {
    std::string fileName;
    std::string text;  // the open window's entry text, message-file bytes
    std::string name;  // message-file bytes
    int kindCode = -1; // -1 when the file is too short
    std::optional<std::int32_t> itemId;
    std::optional<std::int32_t> textId;
};

// The items of `directory` in the open window's order, named from
// `proItemMsgFile` with one read of it; without one no name is looked up and
// no text file read. A file that cannot be read (an archived one whose data
// is damaged anywhere) is left out and its error, naming the file, handed to
// `onError`. Throws Error naming the folder when it is not there ("Cannot open
// folder \"<directory>\". Invalid filename"), and one naming the message file
// when that cannot be read.
std::vector<ListedItem> listFolder(const std::string& directory,
                                   const std::optional<std::string>& proItemMsgFile,
                                   const std::function<void(const std::string&)>& onError);

// The same for `gameFolder`, a folder inside the game: each item from the top
// layer that has it. Throws Error naming the folder when no layer has it
// ("Cannot open folder \"<gameFolder>\". No layer of the game holds it").
std::vector<ListedItem> listLayeredFolder(const GameLayers& layers, const std::string& gameFolder,
                                          const std::optional<std::string>& proItemMsgFile,
                                          const std::function<void(const std::string&)>& onError);

} // namespace pw
