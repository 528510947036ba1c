/*
 * Hands the path to loadTextLines and returns its lines unchanged.
 */
#include "text/ListFile.h"

#include "text/TextLines.h"

namespace pw {

std::vector<std::string> loadListFile(const std::string& path) {
    return loadTextLines(path);
}

} // namespace pw
