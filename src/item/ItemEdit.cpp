/*
 * Ties a record edit to the item record type.
 */
#include "item/ItemEdit.h"

#include "item/ItemFile.h"

namespace pw {

ItemEdit ItemEdit::open(const std::string& path) {
    std::string bytes = readItemFile(path);
    // Original and current bytes start equal, so a fresh edit holds no change.
    ItemEdit edit(path, bytes, bytes);
    edit.expectOnDisk(bytes);
    return edit;
}

ItemEdit::ItemEdit(std::string path, std::string original, std::string bytes)
    : RecordEdit(kItemRecord, std::move(path), std::move(original), std::move(bytes)) {}

} // namespace pw
