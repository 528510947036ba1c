#include "text/TextFile.h"

#include "common/Error.h"
#include "common/FileIo.h"

namespace pw {
namespace {

[[noreturn]] void failNamingFile(const std::string& path, const Error& e) {
    // Joined directly: a "%s" in the path must not take the place of the reason.
    throw Error("Cannot open file \"" + path + "\". " + e.what());
}

} // namespace

std::string readTextFile(const std::string& path) {
    try {
        return readFile(path);
    } catch (const Error& e) {
        failNamingFile(path, e);
    }
}

void writeTextFile(const std::string& path, std::string_view bytes) {
    try {
        writeFileSafely(path, bytes);
    } catch (const Error& e) {
        failNamingFile(path, e);
    }
}

} // namespace pw
