#pragma once

#include "settings/SettingsStore.h"

#include <optional>
#include <string>

namespace pw::cli {

// The paths of the eight text files: those in `filesDirectory` when given,
// otherwise those the editor uses, read from its settings (defaults below the
// working directory when it has none; through the editor's layers when it has
// them). Throws Error when the settings hold a value of the wrong type.
TextFilePaths textFilePaths(const std::optional<std::string>& filesDirectory);

// The layers the editor keeps in its settings, top first; none when it keeps
// none. Throws Error when they hold a value of the wrong type.
GameLayers storedLayers();

} // namespace pw::cli
