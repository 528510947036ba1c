#pragma once

#include "settings/SettingsStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pw {

// Where the game keeps the files the settings point at, below its folder:
// items in proto/items, the message files in text/english/game, items.lst in
// art/items, inven.lst in art/inven, critters.lst in art/critters.
struct GameFiles {
    std::optional<std::string> itemsFolder;        // the folder of the *.pro files
    std::map<SettingRow, std::string> textFolders; // the rows whose file was found
    std::vector<SettingRow> missing;               // the rows whose file was not
};

// Looks for each file below `folder`, then below its "data" folder, then
// inside the data archives ("*.dat") in `folder`, so that the game's folder
// as installed, its data folder and a mod folder laid out like either all
// work; a text file found in an archive gives the archive's folder
// ("<game>/master.dat/text/english/game"). The items folder is taken from an
// archive first, since the open window lists the loose items beside it.
// Every folder and file name is matched ignoring ASCII case (game data ships
// TEXT/ENGLISH/GAME and PROTO.MSG as well); the folders found keep the
// spelling they have on disk or in the archive. Looks only, changes nothing.
GameFiles findGameFiles(const std::string& folder);

} // namespace pw
