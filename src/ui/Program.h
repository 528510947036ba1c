#pragma once

#include "item/ItemImage.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "text/NameDesc.h"

#include <memory>

namespace pw::ui {

class TmainWindow;
class TopenWindow;
class TconfigWindow;
class TaboutWindow;

// What lives for the whole run and every window reaches: the item image, the
// text-file paths, the name/description state, the registry accessor and the
// four windows.
struct Program {
    ItemImage item;
    TextFilePaths paths;
    NameDescState texts;
    std::unique_ptr<Registry> registry;

    TmainWindow* mainWindow = nullptr;
    TopenWindow* openWindow = nullptr;
    TconfigWindow* configWindow = nullptr;
    TaboutWindow* aboutWindow = nullptr;
};

} // namespace pw::ui
