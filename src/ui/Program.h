#pragma once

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
    // "Save folder for archived items" as last read or stored (empty: beside
    // each archive); an edit of its field counts only once Done stores it.
    std::string archiveSaveFolder;
    NameDescState texts;
    std::unique_ptr<Registry> registry;

    TmainWindow* mainWindow = nullptr;
    TopenWindow* openWindow = nullptr;
    TconfigWindow* configWindow = nullptr;
    TaboutWindow* aboutWindow = nullptr;
};

// Reads an item file into the program's image; after a failed read the image
// holds no item, so nothing half read can be shown or saved.
inline void loadItemOrNothing(Program& program, const std::string& path) {
    try {
        program.item.loadItem(path);
    } catch (...) {
        program.item = ItemImage{};
        throw;
    }
}

} // namespace pw::ui
