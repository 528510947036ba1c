#include "common/FolderNames.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pw {

std::vector<std::string> childrenNamed(const std::string& dir, std::string_view name,
                                       PathKind kind) {
    std::vector<std::string> found;
    auto add = [&](const std::string& entry) {
        found.insert(entry == name ? found.begin() : found.end(), joinPath(dir, entry));
    };
    if (auto archived = archivedFolderEntries(dir)) {
        for (const auto& entry : *archived) {
            const PathKind entryKind = entry.folder ? PathKind::Folder : PathKind::File;
            if ((kind == PathKind::None || kind == entryKind) &&
                equalIgnoringAsciiCase(entry.name, name))
                add(entry.name);
        }
        return found;
    }
    std::error_code ec;
    auto kindFits = [&](const std::filesystem::path& p) {
        switch (kind) {
        case PathKind::Folder:
            return std::filesystem::is_directory(p, ec);
        case PathKind::File:
            return std::filesystem::is_regular_file(p, ec);
        case PathKind::None:
            break;
        }
        return true;
    };
    // Taken from the listing, so that each keeps its spelling on disk also
    // where the file system ignores case.
    for (std::filesystem::directory_iterator it(toFsPath(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = fromFsPath(it->path().filename());
        if (equalIgnoringAsciiCase(entry, name) && kindFits(it->path()))
            add(entry);
    }
    return found;
}

std::vector<std::string> archivesIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(toFsPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = fromFsPath(it->path().filename());
        std::error_code kindError;
        if (!endsWithIgnoringAsciiCase(entry, ".dat") || !it->is_regular_file(kindError))
            continue;
        try {
            openArchive(joinPath(folder, entry));
        } catch (const ArchiveError&) {
            continue;
        }
        found.push_back(joinPath(folder, entry));
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace pw
