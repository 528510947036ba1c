#include "item/ItemsList.h"

#include "text/TextLines.h"

namespace pw {

std::vector<std::string> itemsListNames(std::string_view bytes) {
    std::vector<std::string> names = splitLines(bytes);
    for (auto& name : names)
        name.erase(std::min(name.find_first_of(" \t"), name.size()));
    return names;
}

} // namespace pw
