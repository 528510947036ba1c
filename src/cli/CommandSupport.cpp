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

std::string itemPath(const Context& context, const std::string& argument) {
    if (!context.layers)
        return argument;
    auto found = context.layers->find(argument);
    if (!found)
        throw Error("Cannot open file " + quoted(argument) + ". No layer of the game holds it");
    return std::move(found->path);
}

std::string itemSavePath(const Context& context, const std::string& argument) {
    return context.layers ? context.layers->savePath(argument) : argument;
}

ItemEdit openItem(const Context& context, const std::string& argument) {
    std::string bytes = readItem(itemPath(context, argument));
    return ItemEdit(itemSavePath(context, argument), bytes, bytes);
}

void commitEdit(const ItemEdit& edit, const Context& context) {
    try {
        CommitPlaces places{context.paths.proItemMsgFile, std::nullopt, std::nullopt, false};
        if (context.layers) {
            places.proItemMsgSaveFile = context.layers->savePath(gamePathOf(kProItemMsg));
            places.makeFolders = true;
        }
        edit.commit(places);
    } catch (const FileError& e) {
        if (e.path() != edit.path())
            throw;
        throw Error("Cannot write file " + quoted(edit.path()) + ". " + e.what());
    }
}

} // namespace pw::cli
