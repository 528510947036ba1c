#include "common/FileIo.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIoPlatform.h"
#include "common/WriteFaults.h"

#include <cerrno>

namespace pw {
namespace {

std::optional<WriteStep> g_faultStep;
int g_faultErr = 0;

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
#else
constexpr const char* kSeparators = "/";
#endif

// Nothing is ever written into a data archive.
void refuseArchived(const std::string& path) {
    if (auto archive = fileio::archiveHolding(path))
        throw FileError("The archive \"" + *archive +
                            "\" is read-only: save the file to a folder outside it",
                        path);
}

// What a path to be written or removed must pass first: a name the system
// can hold, and on Windows no device name, which would open the console or
// a port instead of a file.
void checkTargetName(const std::string& path) {
    checkFileName(path);
#ifdef _WIN32
    if (isWindowsDeviceName(fileio::nameOf(path)))
        throw FileError("Not a regular file", path);
#endif
}

// How a refused character reads in a message: itself, or U+00XX for a
// control character that would not show.
std::string shownCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F)
        return std::string(1, c);
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("U+00") + kHex[byte >> 4] + kHex[byte & 0xF];
}

} // namespace

void setWriteFault(std::optional<WriteStep> step, int err) {
    g_faultStep = step;
    g_faultErr = err;
}

bool writeFaultAt(WriteStep step, int& err) {
    if (g_faultStep != step)
        return false;
    err = g_faultErr;
    return true;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    return directory + kPathSeparator + name;
}

std::string readFile(const std::string& path) {
    if (auto archived = fileio::readArchived(path, static_cast<std::size_t>(-1)))
        return std::move(*archived);
    checkFileName(path);
    return fileio::readRealUpTo(path, static_cast<std::size_t>(-1));
}

void scanFile(const std::string& path, const BlockScanner& scan) {
    if (auto archived = fileio::readArchived(path, static_cast<std::size_t>(-1))) {
        if (!archived->empty())
            scan(*archived); // one block: the entry is in memory already
        return;
    }
    checkFileName(path);
    fileio::scanReal(path, scan);
}

std::string readFileHead(const std::string& path, std::size_t maxBytes) {
    if (auto archived = fileio::readArchived(path, maxBytes))
        return std::move(*archived);
    checkFileName(path);
    return fileio::readRealUpTo(path, maxBytes);
}

std::uint64_t fileSize(const std::string& path) {
    if (auto archived = fileio::archivedSize(path))
        return *archived;
    checkFileName(path);
    return fileio::realFileSize(path);
}

void writeFileSafely(const std::string& path, std::string_view bytes,
                     const FileExpectation* expected) {
    refuseArchived(path);
    checkTargetName(path);
    fileio::writeRealSafely(path, bytes, expected);
}

PreparedFile::PreparedFile(const std::string& path, std::string_view bytes)
    : m_path(path), m_state((refuseArchived(path), fileio::prepareReal(path, bytes))) {}

PreparedFile::~PreparedFile() = default;
PreparedFile::PreparedFile(PreparedFile&&) noexcept = default;
PreparedFile& PreparedFile::operator=(PreparedFile&&) noexcept = default;

void PreparedFile::replace(const FileExpectation* expected) {
    fileio::replaceReal(*m_state, expected);
}

std::vector<std::string> leftoverTemporaryFiles(const std::string& folder) {
    std::vector<std::string> found;
    FolderScan scan(folder);
    while (const std::string* name = scan.next()) {
        const std::string path = joinPath(folder, *name);
        if (fileio::isLeftoverTemporary(*name, path) && scan.kind() == EntryKind::File)
            found.push_back(path);
    }
    return found;
}

void checkFileExpectation(const std::string& target, const FileExpectation& expected) {
    if (!expected.bytes) {
        if (entryKind(target) != EntryKind::Missing)
            throw StaleFileError(target);
        return;
    }
    // One byte more than expected tells a file that grew.
    std::string now;
    try {
        now = fileio::readRealUpTo(target, expected.bytes->size() + 1);
    } catch (const FileError&) {
        throw StaleFileError(target); // removed, or made something else
    }
    if (now != *expected.bytes)
        throw StaleFileError(target);
}

void syncFileSystems(const std::vector<std::string>& paths) {
    int err = 0;
    if (!paths.empty() && writeFaultAt(WriteStep::Flush, err))
        throw FileError(ioErrorText(err, paths.front()), paths.front());
    fileio::syncReal(paths);
}

void removeFile(const std::string& path) {
    refuseArchived(path);
    checkTargetName(path);
    fileio::removeRealFile(path);
}

void checkFileName(const std::string& path) {
    if (auto zero = path.find('\0'); zero != std::string::npos)
        throw FileError("The name contains a character that is not allowed: " +
                            shownCharacter('\0'),
                        path.substr(0, zero));
#ifdef _WIN32
    for (char c : fileio::nameOf(path))
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            throw FileError(
                "The name contains a character that is not allowed: " + shownCharacter(c), path);
#endif
}

bool isWindowsDeviceName(std::string_view name) {
    // The device is the part before the first dot, spaces after it ignored.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (equalIgnoringAsciiCase(stem, device))
            return true;
    if (stem.size() < 4 ||
        !(startsWithIgnoringAsciiCase(stem, "COM") || startsWithIgnoringAsciiCase(stem, "LPT")))
        return false;
    const std::string_view number = stem.substr(3);
    // A digit, or a superscript one, two or three in UTF-8.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

std::string resolveFileName(const std::string& path) {
    // Names inside an archive are looked up ignoring case already.
    if (fileio::archiveHolding(path))
        return path;
    return fileio::resolveRealName(path);
}

std::string ioErrorText(const std::error_code& err, const std::string& path) {
    if (err.category() == std::generic_category())
        return fileio::errnoText(err.value(), path);
    return ioErrorText(err.value(), path);
}

namespace fileio {

namespace {

// Where the name in `path` starts: after the last separator, or on Windows
// after a drive ("C:name") when there is none.
std::size_t nameStart(const std::string& path) {
    auto slash = path.find_last_of(kSeparators);
    if (slash != std::string::npos)
        return slash + 1;
#ifdef _WIN32
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return 2;
#endif
    return 0;
}

} // namespace

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    return path.substr(nameStart(path));
}

std::string besidePath(const std::string& path, const std::string& name) {
    return path.substr(0, nameStart(path)) + name;
}

std::string fittedName(const std::string& name, std::size_t room) {
    std::size_t used = 0;
    std::size_t end = 0;
    while (end < name.size()) {
        // One character: a byte and the continuation bytes after it, at
        // most four in all, whatever the lead byte promised.
        std::size_t length = 1;
        while (length < 4 && end + length < name.size() &&
               (static_cast<unsigned char>(name[end + length]) & 0xC0) == 0x80)
            ++length;
#ifdef _WIN32
        const std::size_t units = length == 4 ? 2 : 1; // beyond U+FFFF: a surrogate pair
#else
        const std::size_t units = length;
#endif
        if (used + units > room)
            break;
        used += units;
        end += length;
    }
    return name.substr(0, end);
}

bool isDirectory(const std::string& path) {
    return entryKind(path) == EntryKind::Folder;
}

std::string errnoText(int err, const std::string& path) {
    switch (err) {
    case ENOENT:
        return isDirectory(parentOf(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return "Disk full";
    default:
        return formatMessage("I/O error %d", std::to_string(err));
    }
}

void fail(int err, const std::string& path) {
    throw FileError(ioErrorText(err, path), path);
}

} // namespace fileio
} // namespace pw
