#pragma once

#include "item/ItemFields.h"
#include "item/RecordEdit.h"

#include <string>

namespace pw {

// The edit of an item file, as the item pages of the window make it: a
// record edit that refuses the bytes of any other type of prototype, so that
// a creature is never shown or saved as an item.
class ItemEdit : public RecordEdit {
  public:
    // Reads the item at `path` as RecordEdit::open does; Error("\"<path>\" is
    // a critter prototype, not an item") for another type's file.
    static ItemEdit open(const std::string& path);
    // As RecordEdit's, with that error for another type's bytes.
    ItemEdit(std::string path, std::string original, std::string bytes);
};

} // namespace pw
