#pragma once

#include <string>

namespace pw {

// The file `path` names for a write that must stay below `folder`, as a
// document from someone else may name any file: a relative path is taken
// from `folder` (an empty one: the current folder), an absolute one as it
// stands. Throws Error("Cannot write file \"<path>\". It leads outside
// \"<folder>\"") when `path` has a ".." part or, absolute, does not lie below
// `folder` (as spelt, or as its real path); and Error("Cannot write file
// \"<path>\". \"<link>\" is a symbolic link") when a part of it below
// `folder`, the file itself included, is a symbolic link, which could lead
// anywhere. `folder` itself may be a link.
std::string confinedPath(const std::string& folder, const std::string& path);

} // namespace pw
