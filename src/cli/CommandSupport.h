#pragma once

#include "cli/Commands.h"
#include "item/ItemEdit.h"

#include <string>

// What the commands share.
namespace pw::cli {

std::string quoted(const std::string& path);

// Where the item an argument names is read: the argument itself, or with
// --game the file of the top layer that has it. Throws Error("Cannot open
// file \"<argument>\". No layer of the game holds it").
std::string itemPath(const Context& context, const std::string& argument);

// Where a save of the item an argument names goes: the argument itself, or
// with --game its path in the top loose folder.
std::string itemSavePath(const Context& context, const std::string& argument);

// The bytes of a whole item file (readItemFile); a read error names the file:
// "Cannot open file \"<path>\". <reason>".
std::string readItem(const std::string& path);

// Opens the item an argument names for an edit (read as itemPath, saved to
// itemSavePath), with the errors of readItem.
ItemEdit openItem(const Context& context, const std::string& argument);

// Commits the edit with the context's pro_item.msg; files inside an archive
// are written where they are, which the archive refuses. With --game,
// pro_item.msg goes to the top loose folder too, and folders are made. A failure to write
// the item names it: "Cannot write file \"<path>\". <reason>".
void commitEdit(const ItemEdit& edit, const Context& context);

} // namespace pw::cli
