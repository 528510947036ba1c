/*
 * Reads an item file whole while holding it to the size limit, asking an archive for the size
 * beforehand and otherwise judging by the bytes read.
 */
#include "item/ItemFile.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"

namespace pw {
namespace {

[[noreturn]] void refuseLarge(const std::string& path, std::uint64_t size) {
    throw Error("\"" + path + "\" is not an item file: it has " + std::to_string(size) +
                " bytes, more than the " + std::to_string(kMaxItemFileSize) +
                " an item file may have");
}

} // namespace

std::string readItemFile(const std::string& path) {
    // An archive's directory knows the size: nothing is inflated to learn it.
    if (findArchive(path)) {
        const std::uint64_t size = fileSize(path);
        if (size > kMaxItemFileSize)
            refuseLarge(path, size);
    }
    // The extra byte reveals an oversized file without reading it all: 65536 bytes pass, while
    // 65537 are refused.
    std::string bytes = readFileHead(path, kMaxItemFileSize + 1);
    if (bytes.size() > kMaxItemFileSize)
        refuseLarge(path, fileSize(path));
    return bytes;
}

} // namespace pw
