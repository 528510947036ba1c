/*
 * Unpacks the files that match a pattern, either from the game's layers or from a single archive.
 * Each command passes unpack a callable that extracts from its own source. unpack supplies the two
 * reporting callbacks and turns the returned counts into closing lines and an exit code. An error
 * that ends the extraction passes through unpack, without the closing lines, and is caught in the
 * command.
 */
#include "cli/CommandSupport.h"
#include "common/Archive.h"
#include "common/ArchiveExtract.h"
#include "common/Error.h"

#include <functional>
#include <ostream>

namespace pw::cli {

namespace {

// Runs one unpacking with the command's reporting; the closing lines about
// files kept and a pattern that matched nothing. Returns the exit code.
int unpack(
    std::ostream& out, std::ostream& err, const std::string& source, const std::string& pattern,
    const std::function<ExtractCounts(const std::function<void(const std::string&)>&,
                                      const std::function<void(const std::string&)>&)>& run) {
    // Changed by the error callback during the run, and below when nothing matched. Files kept
    // because they exist already bring a hint but do not count as a failure.
    int status = kDone;
    ExtractCounts counts = run([&](const std::string& path) { out << path << "\n"; },
                               [&](const std::string& message) {
                                   err << message << "\n";
                                   status = kSomeFailed;
                               });
    if (counts.existing > 0)
        err << "Give --force to replace the files that exist already\n";
    if (counts.matched == 0) {
        err << "No file of " << source << " matches " << quoted(pattern) << "\n";
        status = kSomeFailed;
    }
    return status;
}

} // namespace

// The caller must have set context.layers before this runs.
int extractLayersCommand(Context& context, const std::string& pattern, const std::string& directory,
                         bool force) {
    try {
        return unpack(*context.out, *context.err, "the game", pattern,
                      [&](const auto& onWritten, const auto& onError) {
                          return extractLayers(*context.layers, pattern, directory,
                                               force ? ExistingFiles::Replace : ExistingFiles::Keep,
                                               onWritten, onError);
                      });
    } catch (const Error& e) {
        *context.err << e.what() << "\n"; // a damaged archive names itself
        return kSomeFailed;
    }
}

int extractCommand(std::ostream& out, std::ostream& err, const std::string& archive,
                   const std::string& pattern, const std::string& directory, bool force) {
    int status = kDone;
    try {
        status =
            unpack(out, err, "the archive " + quoted(archive), pattern,
                   [&](const auto& onWritten, const auto& onError) {
                       return extractArchive(archive, pattern, directory,
                                             force ? ExistingFiles::Replace : ExistingFiles::Keep,
                                             onWritten, onError);
                   });
    } catch (const ArchiveError& e) {
        err << e.what() << "\n"; // names the archive
        status = kSomeFailed;
    } catch (const Error& e) {
        // Other errors do not name the archive as an ArchiveError does, so its name is put in
        // front here.
        err << "Cannot open file " << quoted(archive) << ". " << e.what() << "\n";
        status = kSomeFailed;
    }
    return status;
}

} // namespace pw::cli
