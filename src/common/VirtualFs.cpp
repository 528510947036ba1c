/*
 * Lets paths run through data archives as if these were folders. Each path query first goes to
 * locate, which splits the path at the first archive in it and takes that file's stamp;
 * cachedArchive then returns the parsed directory for that path and stamp, reading it only when
 * the stamp is new. The rest of the path becomes a key to look up a file or folder in that
 * directory. Paths without an archive yield nothing, or in pathKind go on to the file system. The
 * cache is shared by all threads under one mutex, while file contents are read outside it.
 */
#include "common/VirtualFs.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/FileIoPlatform.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <unordered_map>

namespace pw {
namespace {

#ifdef _WIN32
bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}
#else
// Elsewhere a backslash is an ordinary character of a file name, so it can't end an archive's
// name.
bool isPathSeparator(char c) {
    return c == '/';
}
#endif

struct Located {
    ArchivePath where;
    fileio::FileStamp stamp;
};

std::optional<Located> locate(const std::string& path) {
    // A folder named "*.dat" ends in ".dat" right before a separator: only the
    // dots need a look.
    for (std::size_t dot = path.find('.'); dot != std::string::npos;
         dot = path.find('.', dot + 1)) {
        // For "g/master.dat/a.pro" the dot is at 8 and `end` is 12, the separator: the archive is
        // "g/master.dat" and the inner path "a.pro". A path that ends in ".dat" has no separator
        // there and is not entered. The leftmost match wins, so a later ".dat" part belongs to the
        // inner path.
        const std::size_t end = dot + 4;
        if (end >= path.size() || !isPathSeparator(path[end]) ||
            !endsWithIgnoringAsciiCase(std::string_view(path).substr(dot, 4), ".dat"))
            continue;
        std::string archive = path.substr(0, end);
        if (auto stamp = fileio::regularFileStamp(archive))
            return Located{{std::move(archive), path.substr(end + 1)}, *stamp};
    }
    return std::nullopt;
}

// One archive's outcome for one stamp: either `archive` or `error` is set, not both.
struct Cached {
    fileio::FileStamp stamp;
    std::shared_ptr<const Archive> archive;
    std::exception_ptr error; // a damaged directory
};

std::mutex g_mutex;
std::unordered_map<std::string, Cached> g_cache;
// Atomic because archiveDirectoryReads loads it without taking g_mutex.
std::atomic<std::size_t> g_directoryReads{0};

// The reader owns a copy of the path, so it may outlive the caller's string.
ArchiveReader readerOf(const std::string& archivePath) {
    return [archivePath](std::uint64_t offset, std::size_t length) {
        return fileio::readRealAt(archivePath, offset, length);
    };
}

std::shared_ptr<const Archive> cachedArchive(const std::string& path,
                                             const fileio::FileStamp& stamp) {
    // Held through the disk read too, so threads that ask for the same archive at once share one
    // read. The reader must not come back to this function, as the mutex is not recursive.
    std::lock_guard lock(g_mutex);
    auto found = g_cache.find(path);
    // A changed stamp replaces the whole entry, a kept error included, so a replaced archive gets
    // a new reading.
    if (found == g_cache.end() || !(found->second.stamp == stamp)) {
        Cached fresh{stamp, nullptr, nullptr};
        ++g_directoryReads;
        try {
            fresh.archive = std::make_shared<const Archive>(path, stamp.size, readerOf(path));
        } catch (const ArchiveError&) {
            fresh.error = std::current_exception();
        }
        // An I/O error (the archive locked, say) is not kept: it may pass.
        found = g_cache.insert_or_assign(path, std::move(fresh)).first;
    }
    // A kept error is thrown again on each request, without touching the disk, until the stamp
    // changes or the cache is cleared.
    if (found->second.error)
        std::rethrow_exception(found->second.error);
    return found->second.archive;
}

// The key of the folder holding `key`'s last part.
std::string parentKey(const std::string& key) {
    // "proto/items/1.pro" gives "proto/items"; a name without a slash gives the empty key, the
    // archive's root.
    auto slash = key.rfind('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

} // namespace

namespace fileio {

std::optional<std::string> archiveHolding(const std::string& path) {
    auto located = locate(path);
    if (!located)
        return std::nullopt;
    return std::move(located->where.archive);
}

namespace {

// The archive and its entry that `located` names; throws the file system's
// errors for a folder or a missing file.
std::pair<std::shared_ptr<const Archive>, const ArchiveEntry*>
archivedEntry(const std::string& path, const Located& located) {
    // The entry is returned together with its archive because the shared pointer keeps the
    // directory alive, even if another thread clears or replaces the cached one meanwhile.
    auto archive = cachedArchive(located.where.archive, located.stamp);
    auto key = Archive::keyOf(located.where.inner);
    if (key) {
        if (const ArchiveEntry* entry = archive->findFile(*key))
            return {archive, entry};
        if (archive->findFolder(*key))
            throw FileError("File access denied", path);
    }
    // As the file system says it: a missing file in an existing folder, or a
    // folder that is not there.
    bool folderExists = key && archive->findFolder(parentKey(*key));
    throw FileError(folderExists ? "File not found" : "Invalid filename", path);
}

} // namespace

std::optional<std::string> readArchived(const std::string& path, std::size_t maxBytes) {
    auto located = locate(path);
    if (!located)
        return std::nullopt;
    auto [archive, entry] = archivedEntry(path, *located);
    return archive->read(*entry, readerOf(archive->name()), maxBytes);
}

std::optional<std::uint64_t> archivedSize(const std::string& path) {
    auto located = locate(path);
    if (!located)
        return std::nullopt;
    // The temporary pair holds the archive until the size has been copied out.
    return archivedEntry(path, *located).second->size;
}

} // namespace fileio

std::optional<ArchivePath> findArchive(const std::string& path) {
    auto located = locate(path);
    if (!located)
        return std::nullopt;
    return std::move(located->where);
}

PathKind pathKind(const std::string& path) {
    if (auto located = locate(path)) {
        auto archive = cachedArchive(located->where.archive, located->stamp);
        auto key = Archive::keyOf(located->where.inner);
        if (!key)
            return PathKind::None;
        if (archive->findFile(*key))
            return PathKind::File;
        return archive->findFolder(*key) ? PathKind::Folder : PathKind::None;
    }
    switch (entryKind(path)) {
    case EntryKind::Missing:
        return PathKind::None;
    case EntryKind::Folder:
        return PathKind::Folder;
    case EntryKind::File:
    case EntryKind::Other:
        break;
    }
    // Devices and other special files count as files too.
    return PathKind::File;
}

void requireFolder(const std::string& directory) {
    // The separator makes an archive's own path its root, as listings take it.
    const PathKind kind = pathKind(directory + kPathSeparator);
    if (kind == PathKind::Folder)
        return;
    // Asked again without the separator, only to word the message: an archive's own path or a
    // plain file counts as a file here.
    const bool file = pathKind(directory) == PathKind::File;
    throw Error("Cannot open folder \"" + directory + "\". " +
                (file ? "It is not a folder" : "It does not exist"));
}

std::optional<std::vector<ArchivedName>> archivedFolderEntries(const std::string& directory) {
    // With the separator added, "<game>/master.dat" splits into the archive and an empty inner
    // path.
    auto located = locate(directory + kPathSeparator);
    if (!located)
        return std::nullopt;
    auto archive = cachedArchive(located->where.archive, located->stamp);
    std::vector<ArchivedName> names;
    auto key = Archive::keyOf(located->where.inner);
    const ArchiveFolder* folder = key ? archive->findFolder(*key) : nullptr;
    if (!folder)
        return names;
    names.reserve(folder->children.size());
    for (const auto& child : folder->children) {
        // A child's index counts in folders() or in entries(), depending on its kind.
        if (child.folder)
            names.push_back({archive->folders()[child.index].name, true});
        else
            names.push_back({archive->entries()[child.index].fileName, false});
    }
    return names;
}

std::shared_ptr<const Archive> openArchive(const std::string& path) {
    auto stamp = fileio::regularFileStamp(path);
    if (!stamp) {
        // The file system's own error: not found, a folder, a device.
        fileio::readRealUpTo(path, 0);
        // Reached only if that read raised nothing; without a stamp there is nothing to cache
        // under.
        throw FileError("File access denied", path);
    }
    return cachedArchive(path, *stamp);
}

std::string readArchiveEntry(const Archive& archive, const ArchiveEntry& entry,
                             std::size_t maxBytes) {
    return archive.read(entry, readerOf(archive.name()), maxBytes);
}

void clearArchiveCache() {
    std::lock_guard lock(g_mutex);
    // Archives still held by callers stay alive through their shared pointers; the read counter
    // keeps its count.
    g_cache.clear();
}

std::size_t archiveDirectoryReads() {
    return g_directoryReads.load();
}

} // namespace pw
