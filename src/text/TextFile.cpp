#include "text/TextFile.h"

#include "common/Error.h"
#include "common/FileIo.h"

namespace pw {
namespace {

[[noreturn]] void failNamingFile(const std::string& path, const Error& e) {
    throw Error(formatMessage(formatMessage("Cannot open file \"%s\". %s", path), e.what()));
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
