/*
 * Turns a list file into item names: the list is found in its folder, read whole, split into
 * lines, and each line is cut at its first blank or tab.
 */
#include "item/ItemsList.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/FolderNames.h"
#include "text/TextLines.h"

namespace pw {

std::vector<std::string> itemsListNames(std::string_view bytes) {
    std::vector<std::string> names = splitLines(bytes);
    // With no blank or tab the search gives npos, where erase would throw; the min makes it the
    // size, which erases nothing.
    for (auto& name : names)
        name.erase(std::min(name.find_first_of(" \t"), name.size()));
    return names;
}

std::optional<std::string> itemsListIn(const std::string& directory) {
    return listIn(directory, kItemsListName);
}

std::optional<std::string> listIn(const std::string& directory, std::string_view listName) {
    auto found = childrenNamed(directory, listName, PathKind::File);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::string readItemsList(const std::string& path) {
    try {
        return readFile(path);
    } catch (const Error& e) {
        throw Error("Cannot open file \"" + path + "\". " + e.what());
    }
}

std::set<std::string> listedItemNames(const std::string& path) {
    std::set<std::string> names;
    // The set drops empty lines, order and duplicates, so line numbers cannot be got from it.
    for (const auto& name : itemsListNames(readItemsList(path)))
        if (!name.empty())
            names.insert(lowerAscii(name));
    return names;
}

} // namespace pw
