/*
 * Matches names in a folder on disk or inside an archive, and lists the archives of a folder.
 * childrenNamed asks archivedFolderEntries first and scans the disk only when that gives nothing,
 * so a caller need not know where the folder lies. archivesIn scans the disk alone and opens each
 * candidate to learn whether it is an archive.
 */
#include "common/FolderNames.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/FileIo.h"

#include <algorithm>

namespace pw {

std::vector<std::string> childrenNamed(const std::string& dir, std::string_view name,
                                       PathKind kind) {
    std::vector<std::string> found;
    auto add = [&](const std::string& entry) {
        // Looking for "art" among "Art", "art" and "ART" gives "art", "Art", "ART": callers that
        // take front() get the exact spelling when there is one.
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
    // Taken from the listing, so that each keeps its spelling on disk also
    // where the file system ignores case.
    FolderScan scan(dir);
    while (const std::string* entry = scan.next()) {
        if (!equalIgnoringAsciiCase(*entry, name))
            continue;
        if ((kind == PathKind::Folder && scan.kind() != EntryKind::Folder) ||
            (kind == PathKind::File && scan.kind() != EntryKind::File))
            continue;
        add(*entry);
    }
    return found;
}

std::vector<std::string> archivesIn(const std::string& folder) {
    std::vector<std::string> found;
    FolderScan scan(folder);
    while (const std::string* name = scan.next()) {
        const std::string entry = *name;
        if (!endsWithIgnoringAsciiCase(entry, ".dat") || scan.kind() != EntryKind::File)
            continue;
        // Only ArchiveError passes a file over; another exception ends the listing.
        try {
            openArchive(joinPath(folder, entry));
        } catch (const ArchiveError&) {
            continue;
        }
        found.push_back(joinPath(folder, entry));
    }
    // The order is by bytes, so "B.dat" comes before "a.dat".
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace pw
