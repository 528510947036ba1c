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

// Commits the edit with the context's pro_item.msg; files inside an archive
// are written where they are, which the archive refuses. A failure to write
// the item names it: "Cannot write file \"<path>\". <reason>".
void commitEdit(const ItemEdit& edit, const Context& context);

} // namespace pw::cli
