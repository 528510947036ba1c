#include "common/FileCommit.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"

#include <filesystem>
#include <system_error>

namespace pw {
namespace {

void makeFoldersOf(const std::string& path) {
    // None inside an archive, where the write itself is refused with its message.
    const auto folder = toFsPath(path).parent_path();
    if (folder.empty() || findArchive(path))
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw FileError(ioErrorText(ec, fromFsPath(folder)), fromFsPath(folder));
}

} // namespace

void FileCommit::stage(std::string path, std::string bytes, std::optional<std::string> before,
                       bool makeFolders) {
    m_files.push_back({std::move(path), std::move(bytes), std::move(before), makeFolders});
}

void FileCommit::run() const {
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const Staged& file = m_files[i];
        try {
            if (file.makeFolders)
                makeFoldersOf(file.path);
            writeFileSafely(file.path, file.bytes);
        } catch (const std::exception& failure) {
            std::string unrestored;
            for (std::size_t j = i; j-- > 0;) {
                const Staged& done = m_files[j];
                try {
                    if (done.before)
                        writeFileSafely(done.path, *done.before);
                    else
                        removeFile(done.path);
                } catch (const std::exception& restoreFailure) {
                    unrestored += "\n" + errorText(restoreFailure) + "\n" + done.path;
                }
            }
            if (!unrestored.empty())
                throw Error(errorText(failure) + unrestored);
            throw;
        }
    }
}

} // namespace pw
