#include "common/ConfinedPath.h"

#include "common/Error.h"
#include "common/FileIo.h"

#include <filesystem>
#include <optional>

namespace pw {
namespace {

// What follows `base` in `path`, part for part; nothing when `path` does not
// lie below it.
std::optional<std::filesystem::path> below(const std::filesystem::path& base,
                                           const std::filesystem::path& path) {
    auto at = path.begin();
    for (const auto& part : base) {
        if (part.empty())
            continue; // the empty last part of a folder written with a separator at its end
        if (at == path.end() || *at != part)
            return std::nullopt;
        ++at;
    }
    std::filesystem::path rest;
    for (; at != path.end(); ++at)
        rest /= *at;
    return rest;
}

} // namespace

std::string confinedPath(const std::string& folder, const std::string& path) {
    const std::filesystem::path given = toFsPath(path);
    const std::filesystem::path base = toFsPath(folder.empty() ? std::string(".") : folder);
    auto outside = [&] {
        return Error("Cannot write file \"" + path + "\". It leads outside \"" + fromFsPath(base) +
                     "\"");
    };
    // ".." is refused even where it would climb back: below a linked folder
    // it leads elsewhere than its text says.
    for (const auto& part : given)
        if (part == "..")
            throw outside();
    std::filesystem::path relative = given;
    if (given.has_root_name() || given.has_root_directory()) {
        // An absolute path is taken when it lies below the folder, as the
        // folder's path or its real one spells it.
        std::error_code ec;
        std::optional<std::filesystem::path> rest =
            below(std::filesystem::absolute(base, ec).lexically_normal(), given.lexically_normal());
        if (!rest)
            if (auto real = std::filesystem::canonical(base, ec); !ec)
                rest = below(real, given.lexically_normal());
        if (!rest || rest->empty())
            throw outside();
        relative = *rest;
    }
    const std::string target =
        relative != given || folder.empty() ? path : fromFsPath(base / given);
    std::filesystem::path at = base;
    for (const auto& part : relative) {
        if (part.empty() || part == ".")
            continue;
        at /= part;
        std::error_code ec;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)))
            throw Error("Cannot write file \"" + target + "\". \"" + fromFsPath(at) +
                        "\" is a symbolic link");
    }
    return target;
}

} // namespace pw
