#include "common/FileIo.h"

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

std::string readFile(const std::string& path, const BlockVisitor& onBlock) {
    if (auto archived = fileio::readArchived(path, static_cast<std::size_t>(-1))) {
        if (onBlock && !archived->empty())
            onBlock(*archived, 0); // one block: the entry is in memory already
        return std::move(*archived);
    }
    return fileio::readRealUpTo(path, static_cast<std::size_t>(-1), onBlock);
}

std::string readFileHead(const std::string& path, std::size_t maxBytes) {
    if (auto archived = fileio::readArchived(path, maxBytes))
        return std::move(*archived);
    return fileio::readRealUpTo(path, maxBytes, nullptr);
}

std::uint64_t fileSize(const std::string& path) {
    if (auto archived = fileio::archivedSize(path))
        return *archived;
    std::error_code ec;
    const auto fsPath = toFsPath(path);
    if (std::filesystem::is_directory(fsPath, ec))
        throw FileError("File access denied", path);
    const std::uintmax_t size = std::filesystem::file_size(fsPath, ec);
    if (ec)
        throw FileError(ioErrorText(ec, path), path);
    return size;
}

void writeFileSafely(const std::string& path, std::string_view bytes) {
    refuseArchived(path);
    fileio::writeRealSafely(path, bytes);
}

PreparedFile::PreparedFile(const std::string& path, std::string_view bytes)
    : m_path(path), m_state((refuseArchived(path), fileio::prepareReal(path, bytes))) {}

PreparedFile::~PreparedFile() = default;
PreparedFile::PreparedFile(PreparedFile&&) noexcept = default;
PreparedFile& PreparedFile::operator=(PreparedFile&&) noexcept = default;

void PreparedFile::replace() {
    fileio::replaceReal(*m_state);
}

void syncFileSystems(const std::vector<std::string>& paths) {
    int err = 0;
    if (!paths.empty() && writeFaultAt(WriteStep::Flush, err))
        throw FileError(ioErrorText(err, paths.front()), paths.front());
    fileio::syncReal(paths);
}

void removeFile(const std::string& path) {
    refuseArchived(path);
    std::error_code ec;
    if (!std::filesystem::remove(toFsPath(path), ec) && ec)
        throw FileError(ioErrorText(ec, path), path);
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

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(toFsPath(path), ec);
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
