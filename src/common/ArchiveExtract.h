#pragma once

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
};

// Unpacks every file of the archive at `archive` whose name matches `pattern`
// into `outDirectory`, below the folders it has in the archive (spelt as the
// archive first spells them), creating them; an existing file is replaced.
// `onWritten` gets each path written; `onError` one message per file that
// fails, naming it, and the others go on. A name that would lead outside
// `outDirectory` (".." or absolute) is never written: such an archive is
// refused whole. Throws ArchiveError or FileError when the archive cannot be
// read at all.
ExtractCounts extractArchive(const std::string& archive, const std::string& pattern,
                             const std::string& outDirectory,
                             const std::function<void(const std::string&)>& onWritten,
                             const std::function<void(const std::string&)>& onError);

} // namespace pw
