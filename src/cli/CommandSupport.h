#pragma once

#include "cli/Commands.h"
#include "item/ItemEdit.h"

#include <string>

// What the commands share.
namespace pw::cli {

std::string quoted(const std::string& path);

// The bytes of a whole item file (readItemFile); a read error names the file:
// "Cannot open file \"<path>\". <reason>".
std::string readItem(const std::string& path);

// Opens the item at `path` for an edit, with the errors of readItem.
ItemEdit openItem(const std::string& path);

// Where the writing commands put names: the context's pro_item.msg. Files
// inside an archive are written where they are, which the archive refuses.
CommitPlaces commitPlaces(const Context& context);

} // namespace pw::cli
