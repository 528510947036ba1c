/*
 * Prints a numbered line for each game layer with its type, file count and path, marks the one
 * that receives saves, and goes on past a layer whose count throws, showing it as "damaged" and
 * returning kSomeFailed.
 */
#include "cli/Commands.h"
#include "common/Archive.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace pw::cli {
namespace {

std::size_t filesIn(const GameLayer& layer) {
    if (layer.archive)
        return openArchive(layer.path)->entries().size();
    std::size_t count = 0;
    std::error_code ec;
    // The error_code overloads end the walk on a failure instead of throwing, so the count is of
    // the files reached.
    for (std::filesystem::recursive_directory_iterator it(toFsPath(layer.path), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        // Adds 1 for a regular file and 0 for a subdirectory.
        count += it->is_regular_file(kindError);
    }
    return count;
}

} // namespace

int layersCommand(Context& context) {
    const GameLayers& layers = *context.layers;
    const auto saveLayer = layers.saveLayer();
    int status = kDone;
    for (std::size_t i = 0; i < layers.layers().size(); ++i) {
        const GameLayer& layer = layers.layers()[i];
        std::string files;
        try {
            files = std::to_string(filesIn(layer)) + " files";
        } catch (const Error& e) {
            *context.err << e.what() << "\n"; // names the archive
            files = "damaged";
            status = kSomeFailed;
        }
        *context.out << i + 1 << "\t" << (layer.archive ? "archive" : "folder") << "\t" << files
                     << "\t" << layer.path << (saveLayer == i ? "\tsaves go here" : "") << "\n";
    }
    return status;
}

} // namespace pw::cli
