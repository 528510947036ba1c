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

CommitPlaces commitPlaces(const Context& context) {
    return {context.paths.proItemMsgFile, std::nullopt};
}

} // namespace pw::cli
