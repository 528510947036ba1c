#pragma once

#include "common/GameLayers.h"

#include <optional>
#include <string>
#include <string_view>

namespace pw {

// The two folders of item pictures: on the ground (art/items, named by
// items.lst) and in the inventory (art/inven, named by inven.lst).
enum class PictureFolder { Ground, Inventory };

// The folder inside the game: "art/items" or "art/inven".
std::string_view gameFolderOf(PictureFolder folder);

// The picture's file name in a line of its list: the line without the blanks
// around it and without what follows a blank or ';' (a comment); empty for a
// line that names nothing.
std::string pictureNameOf(std::string_view listLine);

// Where the editor and the command line look for pictures and the palette:
// through the game's layers when there are any, otherwise beside the list file
// (the folder the game keeps its list and pictures in).
struct PicturePlaces {
    GameLayers layers;
    std::string groundList;       // items.lst, read when there are no layers
    std::string inventoryList;    // inven.lst, likewise
    std::string critterList = {}; // art/critters/critters.lst, likewise
};

// The picture file `listLine` names: with layers "<game folder>/<name>" from
// the top layer that has it, otherwise the file of that name (ignoring case)
// beside the folder's list. Nothing when there is no such file or the line
// names none. A damaged archive throws its ArchiveError.
std::optional<std::string> findPicture(const PicturePlaces& places, PictureFolder folder,
                                       std::string_view listLine);

// The picture of a creature whose art number names line `listLine` of
// critters.lst: its standing picture "<name>aa.frm", or "<name>aa.fr0" when
// the six directions lie in six files, <name> being the line up to its first
// ',', blank or ';'. Looked up as findPicture does, in art/critters. Nothing
// when neither file is there or the line names nothing.
std::optional<std::string> findCritterPicture(const PicturePlaces& places,
                                              std::string_view listLine);

// The palette, color.pal at the root of the game's data: with layers from the
// top layer that has it; otherwise in the folder of the ground pictures' list,
// or one or two folders above it (the data folder of art/items). Nothing when
// none of these has it.
std::optional<std::string> findPalette(const PicturePlaces& places);

// The palette for a picture file outside the game's folders: color.pal in its
// folder, or one or two folders above it; nothing when none has it.
std::optional<std::string> findPaletteNear(const std::string& picturePath);

} // namespace pw
