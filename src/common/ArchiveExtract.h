#pragma once

#include "common/GameLayers.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pw {

// Whether the archive name `name` matches the glob `pattern`, ignoring ASCII
// letter case. "\" and "/" alike separate folders, in both. "*" matches any
// run of characters within one folder's name, "?" one character within it,
// "**" any run across folders, and "**/" also no folder at all
// ("proto/**/*.pro" matches "proto\x.pro" and "PROTO\ITEMS\X.PRO"); every
// other character matches itself.
bool matchesArchivePattern(std::string_view pattern, std::string_view name);

struct ExtractCounts {
    std::size_t matched = 0;
    std::size_t written = 0;
    std::size_t existing = 0; // left alone because they exist already
};

// What becomes of a file that exists already where a file is unpacked.
enum class ExistingFiles { Keep, Replace };

// Unpacks every file of the archive at `archive` whose name matches `pattern`
// into `outDirectory`, below the folders it has in the archive (spelt as the
// archive first spells them), creating them. An existing file is replaced
// only with ExistingFiles::Replace; otherwise it is left as it is and reported
// ("Cannot write file \"<path>\". It exists already"). Nothing is written
// through a symbolic link below `outDirectory`, a linked folder or a linked
// file: that file is reported ("... \"<link>\" is a symbolic link").
// `onWritten` gets each path written; `onError` one message per file that
// fails or is left alone, naming it, and the others go on. A name that would
// lead outside `outDirectory` (".." or absolute) is never written: such an
// archive is refused whole. Throws ArchiveError or FileError when the archive
// cannot be read at all.
ExtractCounts extractArchive(const std::string& archive, const std::string& pattern,
                             const std::string& outDirectory, ExistingFiles existing,
                             const std::function<void(const std::string&)>& onWritten,
                             const std::function<void(const std::string&)>& onError);

// The same for every file of the game's merged view (each from the top layer
// that has it, GameLayers.h) whose path inside the game matches `pattern`,
// unpacked below its folders as the winning layers spell them. Throws
// ArchiveError when a layer's archive cannot be read.
ExtractCounts extractLayers(const GameLayers& layers, const std::string& pattern,
                            const std::string& outDirectory, ExistingFiles existing,
                            const std::function<void(const std::string&)>& onWritten,
                            const std::function<void(const std::string&)>& onError);

} // namespace pw
