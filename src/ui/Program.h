#pragma once

#include "common/GameLayers.h"
#include "item/ItemImage.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"

#include <memory>
#include <string>
#include <vector>

namespace pw::ui {

class TmainWindow;
class TopenWindow;
class TconfigWindow;
class TaboutWindow;

// The name and description as last shown or saved, and pro_item.msg as
// lines, as last read or written.
struct NameDescState {
    std::string oldName;
    std::string oldDesc;
    std::vector<std::string> textLines;
};

// What lives for the whole run and every window reaches: the item image, the
// text-file paths, the name/description state, the registry accessor and the
// four windows.
struct Program {
    ItemImage item;
    TextFilePaths paths;
    // The game's layers as last read or stored; an edit of the list counts
    // only once Done stores it. With layers, the text-file rows and the open
    // window's folder are folders inside the game.
    GameLayers layers;
    // The open item's path inside the game when it was opened through the
    // layers; empty otherwise.
    std::string itemGamePath;
    NameDescState texts;
    std::unique_ptr<Registry> registry;

    TmainWindow* mainWindow = nullptr;
    TopenWindow* openWindow = nullptr;
    TconfigWindow* configWindow = nullptr;
    TaboutWindow* aboutWindow = nullptr;
};

// Reads an item file into the program's image; after a failed read the image
// holds no item, so nothing half read can be shown or saved.
// `gamePath` is the item's path inside the layered game, empty for a plain path.
inline void loadItemOrNothing(Program& program, const std::string& path,
                              const std::string& gamePath = {}) {
    program.itemGamePath.clear();
    try {
        program.item.loadItem(path);
    } catch (...) {
        program.item = ItemImage{};
        throw;
    }
    program.itemGamePath = gamePath;
}

} // namespace pw::ui
