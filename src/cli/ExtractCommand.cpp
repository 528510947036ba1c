#include "cli/CommandSupport.h"
#include "common/Archive.h"
#include "common/ArchiveExtract.h"
#include "common/Error.h"

#include <ostream>

namespace pw::cli {

int extractCommand(std::ostream& out, std::ostream& err, const std::string& archive,
                   const std::string& pattern, const std::string& directory, bool force) {
    int status = kDone;
    try {
        ExtractCounts counts = extractArchive(
            archive, pattern, directory, force ? ExistingFiles::Replace : ExistingFiles::Keep,
            [&](const std::string& path) { out << path << "\n"; },
            [&](const std::string& message) {
                err << message << "\n";
                status = kSomeFailed;
            });
        if (counts.existing > 0)
            err << "Give --force to replace the files that exist already\n";
        if (counts.matched == 0) {
            err << "No file of the archive " << quoted(archive) << " matches " << quoted(pattern)
                << "\n";
            status = kSomeFailed;
        }
    } catch (const ArchiveError& e) {
        err << e.what() << "\n"; // names the archive
        status = kSomeFailed;
    } catch (const Error& e) {
        err << "Cannot open file " << quoted(archive) << ". " << e.what() << "\n";
        status = kSomeFailed;
    }
    return status;
}

} // namespace pw::cli
