#include "common/FileCommit.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace pw {
namespace {

constexpr std::size_t kReplaceThreads = 8;

void makeFoldersOf(const std::string& path) {
    // None inside an archive, where the write itself is refused with its message.
    const auto folder = toFsPath(path).parent_path();
    // A bare file name has no parent folder to make.
    if (folder.empty() || findArchive(path))
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw FileError(ioErrorText(ec, fromFsPath(folder)), fromFsPath(folder));
}

// Removes what killed replacements left in the folders that `paths` lie in,
// each listed at most once a minute (a batch of many edits, each a commit
// of its own, lists its folder once); one that cannot be removed stays for
// the next.
void removeLeftovers(const std::vector<std::string>& paths) {
    using Clock = std::chrono::steady_clock;
    static std::mutex cleanedMutex;
    static std::map<std::string, Clock::time_point> cleaned;
    for (const auto& path : paths) {
        if (findArchive(path))
            continue;
        const std::string folder = fromFsPath(toFsPath(path).parent_path());
        {
            const std::lock_guard guard(cleanedMutex);
            const auto now = Clock::now();
            auto [at, isNew] = cleaned.try_emplace(folder, now);
            if (!isNew && now - at->second < std::chrono::minutes(1))
                continue;
            at->second = now;
        }
        for (const auto& leftover : leftoverTemporaryFiles(folder.empty() ? "." : folder)) {
            std::error_code ec;
            std::filesystem::remove(toFsPath(leftover), ec);
        }
    }
}

} // namespace

void FileCommit::stage(std::string path, std::string bytes, std::optional<std::string> before,
                       bool makeFolders) {
    m_files.push_back({std::move(path), std::move(bytes), std::move(before), makeFolders});
}

void FileCommit::undo(std::size_t replaced, const std::exception& failure) const {
    std::string unrestored;
    for (std::size_t j = replaced; j-- > 0;) {
        const Staged& done = m_files[j];
        // Only what this commit wrote is taken back.
        const FileExpectation written{done.bytes};
        try {
            if (done.before) {
                writeFileSafely(done.path, *done.before, &written);
            } else {
                checkFileExpectation(done.path, written);
                removeFile(done.path);
            }
        } catch (const std::exception& restoreFailure) {
            unrestored += "\n" + errorText(restoreFailure) + "\n" + done.path;
        }
    }
    if (!unrestored.empty())
        throw Error(errorText(failure) + unrestored);
}

void FileCommit::run() const {
    std::vector<std::string> paths;
    for (const Staged& file : m_files)
        paths.push_back(file.path);
    removeLeftovers(paths);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const Staged& file = m_files[i];
        try {
            if (file.makeFolders)
                makeFoldersOf(file.path);
            const FileExpectation expected{file.before};
            writeFileSafely(file.path, file.bytes, &expected);
        } catch (const std::exception& failure) {
            undo(i, failure);
            throw;
        }
    }
}

std::vector<std::exception_ptr>
FileCommit::runBatch(const std::vector<const FileCommit*>& commits) {
    std::vector<std::exception_ptr> failures(commits.size());
    std::vector<std::vector<PreparedFile>> prepared(commits.size());
    std::vector<std::string> written;
    for (const FileCommit* commit : commits)
        for (const Staged& file : commit->m_files)
            written.push_back(file.path);
    removeLeftovers(written);
    written.clear();
    for (std::size_t c = 0; c < commits.size(); ++c) {
        try {
            for (const Staged& file : commits[c]->m_files) {
                if (file.makeFolders)
                    makeFoldersOf(file.path);
                prepared[c].emplace_back(file.path, file.bytes);
                written.push_back(file.path);
            }
        } catch (...) {
            failures[c] = std::current_exception();
            prepared[c].clear();
        }
    }
    try {
        syncFileSystems(written);
    } catch (...) {
        for (auto& failure : failures)
            if (!failure)
                failure = std::current_exception();
        return failures;
    }
    auto replaceCommit = [&](std::size_t c) {
        if (failures[c])
            return;
        std::size_t i = 0;
        try {
            for (; i < prepared[c].size(); ++i) {
                const FileExpectation expected{commits[c]->m_files[i].before};
                prepared[c][i].replace(&expected);
            }
        } catch (const std::exception& failure) {
            try {
                commits[c]->undo(i, failure);
                failures[c] = std::current_exception();
            } catch (...) {
                failures[c] = std::current_exception();
            }
        }
    };
    // Replacing a file frees the old one's blocks, which some file systems
    // (online discard) make each caller wait for; a few callers at once wait
    // together. Commits share no files, so their order does not matter.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t c; (c = next.fetch_add(1)) < commits.size();)
            replaceCommit(c);
    };
    const std::size_t helpers = std::min<std::size_t>(kReplaceThreads - 1, commits.size() / 64);
    std::vector<std::thread> threads;
    try {
        for (std::size_t t = 0; t < helpers; ++t)
            threads.emplace_back(worker);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running and this one do the rest.
    }
    worker();
    for (auto& thread : threads)
        thread.join();
    return failures;
}

} // namespace pw
