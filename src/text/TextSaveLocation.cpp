/*
 * Maps a text file inside an archive to a loose path, by taking the archive's inner folders and
 * placing them below a data folder. Reading and writing share that mapping through looseTextFile:
 * textFileToRead picks the loose file only if it exists, while textFileToWrite first makes it from
 * the archive's bytes. Paths outside an archive pass through both unchanged.
 */
#include "text/TextSaveLocation.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "text/TextFile.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace pw {
namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
// A backslash is an ordinary file name character here, so it must not split a path.
constexpr std::string_view kSeparators = "/";
#endif

// The folder part of a file system path; empty when it has none.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return {};
    // A separator at position 0 is the root and is kept: "/a" gives "/", while "/a/b" gives "/a".
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (kSeparators.find(folder.back()) != std::string_view::npos)
        return folder + name;
    return folder + kPathSeparator + name;
}

// The parts of a path inside an archive, where "/" and "\" both separate.
std::vector<std::string> innerParts(std::string_view inner) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs one step past the end, so that the last part is closed by the same branch as the
    // others.
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i == inner.size() || inner[i] == '/' || inner[i] == '\\') {
            std::string_view part = inner.substr(start, i - start);
            if (part == "..") {
                // A ".." with no part before it is dropped, so "a/../../b" gives just "b".
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.emplace_back(part);
            }
            start = i + 1;
        }
    }
    return parts;
}

// The last part of a file system path, and the path without it (and without
// the separators before it).
std::string_view lastPart(std::string_view path, std::string_view& rest) {
    // Trailing separators are ignored: "/m/proto/items/" gives "items" and leaves "/m/proto" in
    // `rest`. Both are views into the caller's string.
    while (!path.empty() && kSeparators.find(path.back()) != std::string_view::npos)
        path.remove_suffix(1);
    auto slash = path.find_last_of(kSeparators);
    std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
    rest = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    while (rest.size() > 1 && kSeparators.find(rest.back()) != std::string_view::npos)
        rest.remove_suffix(1);
    return part;
}

// The mod's data folder for archived text files; see looseTextFolder.
std::string dataFolder(const ArchivePath& file, const std::string& saveFolder) {
    // Peels off two parts from the end: "mods/data/proto/items" yields "mods/data", while
    // "mods/out" fails the test and falls through to the archive's own folder.
    if (!saveFolder.empty()) {
        std::string_view rest;
        std::string_view items = lastPart(saveFolder, rest);
        std::string_view base;
        std::string_view proto = lastPart(rest, base);
        if (equalIgnoringAsciiCase(items, "items") && equalIgnoringAsciiCase(proto, "proto"))
            return std::string(base);
    }
    return dataFolderBeside(file.archive);
}

} // namespace

std::string dataFolderBeside(const std::string& archive) {
    return joined(folderOf(archive), "data");
}

std::string looseFileIn(const std::string& folder, const ArchivePath& file) {
    auto parts = innerParts(file.inner);
    return joined(folder, parts.empty() ? std::string() : parts.back());
}

void createFoldersOf(const std::string& file) {
    std::string folder = folderOf(file);
    // A bare file name has no folder to create.
    if (folder.empty() || findArchive(file))
        return;
    // The error_code form does not throw the library's own exception for a failed creation, so the
    // failure can be raised as a FileError with the folder's name.
    std::error_code ec;
    std::filesystem::create_directories(toFsPath(folder), ec);
    if (ec)
        throw FileError(ioErrorText(ec, folder), folder);
}

std::string looseTextFolder(const ArchivePath& textFile, const std::string& saveFolder) {
    std::string folder = dataFolder(textFile, saveFolder);
    auto parts = innerParts(textFile.inner);
    // Stops before the last part, which is the file name; looseTextFile adds that.
    // "text/english/game/pro_item.msg" therefore adds "text", "english" and "game".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        folder = joined(folder, parts[i]);
    return folder;
}

std::string looseTextFile(const ArchivePath& textFile, const std::string& saveFolder) {
    return looseFileIn(looseTextFolder(textFile, saveFolder), textFile);
}

bool copyOutOfArchive(const std::string& archivedFile, const std::string& looseFile) {
    // Anything already at that path stops the copy, so changes saved there earlier are not
    // overwritten by the archive's bytes.
    if (pathKind(resolveFileName(looseFile)) != PathKind::None)
        return false;
    // Read before any folder is created, so a failed read leaves no new folders behind. It stays
    // outside the try block to keep its own "Cannot open file" message.
    const std::string bytes = readTextFile(resolveFileName(archivedFile));
    try {
        createFoldersOf(looseFile);
        writeFileSafely(looseFile, bytes);
    } catch (const Error& e) {
        throw Error("Cannot write file \"" + looseFile + "\". " + e.what());
    }
    return true;
}

std::string textFileToRead(const std::string& file, const std::string& saveFolder) {
    auto archived = findArchive(file);
    return archived ? preferLoose(looseTextFile(*archived, saveFolder), file) : file;
}

std::string textFileToWrite(const std::string& file, const std::string& saveFolder) {
    auto archived = findArchive(file);
    if (!archived)
        return file;
    std::string loose = looseTextFile(*archived, saveFolder);
    copyOutOfArchive(file, loose);
    // Resolved after the copy step, because a loose file that was already there may be spelled in
    // another case.
    return resolveFileName(loose);
}

std::string preferLoose(const std::string& loosePath, const std::string& archivedPath) {
    std::string resolved = resolveFileName(loosePath);
    // Only a file counts; a folder of that name leaves the archived path in use.
    return pathKind(resolved) == PathKind::File ? resolved : archivedPath;
}

} // namespace pw
