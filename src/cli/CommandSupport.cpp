#include "cli/CommandSupport.h"

#include "common/Archive.h"
#include "common/Error.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"

namespace pw::cli {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string readItem(const std::string& path) {
    std::string bytes;
    try {
        bytes = readItemFile(path);
    } catch (const FileError& e) {
        throw Error("Cannot open file " + quoted(path) + ". " + e.what());
    } catch (const ArchiveError& e) {
        throw Error("Cannot open file " + quoted(path) + ". " + e.what());
    }
    checkItemSize(bytes, path);
    return bytes;
}

ItemEdit openItem(const std::string& path) {
    std::string bytes = readItem(path);
    return ItemEdit(path, bytes, bytes);
}

void commitEdit(const ItemEdit& edit, const Context& context) {
    try {
        edit.commit({context.paths.proItemMsgFile, std::nullopt});
    } catch (const FileError& e) {
        if (e.path() != edit.path())
            throw;
        throw Error("Cannot write file " + quoted(edit.path()) + ". " + e.what());
    }
}

} // namespace pw::cli
