#pragma once

#include "common/VirtualFs.h"

#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The entries of `dir` (a folder on disk or inside an archive) named `name`
// ignoring ASCII case and of the kind asked for (None: any), as paths that
// keep the spelling on disk or in the archive; the exact name first, since on
// a case-sensitive disk "Art" and "art" may both be there.
std::vector<std::string> childrenNamed(const std::string& dir, std::string_view name,
                                       PathKind kind = PathKind::None);

// The data archives ("*.dat", any case) directly in `folder`, in name order.
// A ".dat" file that is not an archive holds nothing of the game, so it is
// passed over.
std::vector<std::string> archivesIn(const std::string& folder);

} // namespace pw
