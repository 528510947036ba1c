#include "common/ArchiveExtract.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace pw {
namespace {

// Characters that would make a name part a path of its own; on Windows a
// ":" names a drive or another stream of a file.
#ifdef _WIN32
constexpr const char* kUnsafeInName = ":\\/";
#else
constexpr const char* kUnsafeInName = "\\/";
#endif

enum class Token { Literal, One, Star, AnyFolders, AnyFoldersThenSeparator };

char normalized(char c) {
    return c == '\\' ? '/' : lowerAscii(c);
}

bool isSymbolicLink(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(toFsPath(path), ec));
}

} // namespace

bool matchesArchivePattern(std::string_view pattern, std::string_view name) {
    std::vector<std::pair<Token, char>> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = normalized(pattern[i]);
        if (c == '*' && i + 1 < pattern.size() && pattern[i + 1] == '*') {
            ++i;
            bool separator = i + 1 < pattern.size() && normalized(pattern[i + 1]) == '/';
            if (separator)
                ++i;
            tokens.push_back({separator ? Token::AnyFoldersThenSeparator : Token::AnyFolders, 0});
        } else if (c == '*') {
            tokens.push_back({Token::Star, 0});
        } else if (c == '?') {
            tokens.push_back({Token::One, 0});
        } else {
            tokens.push_back({Token::Literal, c});
        }
    }
    // matched[j]: whether the tokens so far match the first j characters.
    // One row per token: linear in both lengths, whatever the pattern.
    const std::size_t n = name.size();
    std::vector<char> matched(n + 1, 0), next(n + 1, 0);
    matched[0] = 1;
    for (const auto& [token, literal] : tokens) {
        bool anyBefore = false; // some matched[k] for k < j
        for (std::size_t j = 0; j <= n; ++j) {
            char before = j > 0 ? normalized(name[j - 1]) : 0;
            switch (token) {
            case Token::Literal:
                next[j] = j > 0 && matched[j - 1] && before == literal;
                break;
            case Token::One:
                next[j] = j > 0 && matched[j - 1] && before != '/';
                break;
            case Token::Star:
                next[j] = matched[j] || (j > 0 && next[j - 1] && before != '/');
                break;
            case Token::AnyFolders:
                next[j] = matched[j] || (j > 0 && next[j - 1]);
                break;
            case Token::AnyFoldersThenSeparator:
                next[j] = matched[j] || (before == '/' && anyBefore);
                break;
            }
            anyBefore = anyBefore || matched[j];
        }
        matched.swap(next);
    }
    return matched[n] != 0;
}

namespace {

// Unpacks one file, `relative` to `outDirectory` ("/" between its folders),
// with the checks extractArchive describes; `name` names it in messages.
void unpackOne(const std::string& name, const std::string& relative,
               const std::function<std::string()>& read, const std::string& outDirectory,
               ExistingFiles existing, ExtractCounts& counts,
               const std::function<void(const std::string&)>& onWritten,
               const std::function<void(const std::string&)>& onError) {
    std::string target = outDirectory;
    std::string folderPath = outDirectory;
    bool safe = true;
    // A link below the folder asked for could lead anywhere, and a linked
    // file would be written where it points.
    std::string link;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        if (i < relative.size() && relative[i] != '/')
            continue;
        std::string part = relative.substr(start, i - start);
        // The archive's checks refuse these already; a file is never
        // written outside the folder asked for.
        safe = safe && !part.empty() && part != "." && part != ".." &&
               part.find_first_of(kUnsafeInName) == std::string::npos;
        if (i < relative.size())
            folderPath = target + kPathSeparator + part;
        target += kPathSeparator + part;
        if (safe && link.empty() && isSymbolicLink(target))
            link = target;
        start = i + 1;
    }
    if (!safe) {
        onError("Cannot write file \"" + name + "\". Its name leads outside \"" + outDirectory +
                "\"");
        return;
    }
    if (!link.empty()) {
        onError("Cannot write file \"" + target + "\". \"" + link + "\" is a symbolic link");
        return;
    }
    std::error_code statusError;
    if (existing == ExistingFiles::Keep &&
        std::filesystem::exists(std::filesystem::symlink_status(toFsPath(target), statusError))) {
        ++counts.existing;
        onError("Cannot write file \"" + target + "\". It exists already");
        return;
    }
    try {
        std::string bytes = read();
        try {
            std::error_code ec;
            if (!folderPath.empty() && !findArchive(target))
                std::filesystem::create_directories(toFsPath(folderPath), ec);
            if (ec)
                throw FileError(ioErrorText(ec, folderPath), folderPath);
            writeFileSafely(target, bytes);
        } catch (const Error& e) {
            throw Error("Cannot write file \"" + target + "\". " + e.what());
        }
        ++counts.written;
        onWritten(target);
    } catch (const Error& e) {
        onError(e.what());
    }
}

// Every file of the merged view below `folder`, with its path inside the game.
void walkLayers(const GameLayers& layers, const std::string& folder,
                const std::function<void(const std::string&, const GameLayers::Entry&)>& visit) {
    auto entries = layers.list(folder);
    if (!entries)
        return;
    for (const auto& entry : *entries) {
        const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
        if (entry.folder)
            walkLayers(layers, path, visit);
        else
            visit(path, entry);
    }
}

} // namespace

ExtractCounts extractArchive(const std::string& archivePath, const std::string& pattern,
                             const std::string& outDirectory, ExistingFiles existing,
                             const std::function<void(const std::string&)>& onWritten,
                             const std::function<void(const std::string&)>& onError) {
    auto archive = openArchive(archivePath);
    ExtractCounts counts;
    for (const auto& entry : archive->entries()) {
        if (!matchesArchivePattern(pattern, entry.name))
            continue;
        ++counts.matched;
        // The folders as the archive spells them: entries that differ in case
        // share one folder, as they do for the game.
        const std::string& folder = archive->folders()[entry.folder].path;
        const std::string relative =
            folder.empty() ? entry.fileName : folder + "/" + entry.fileName;
        unpackOne(
            entry.name, relative, [&] { return readArchiveEntry(*archive, entry); }, outDirectory,
            existing, counts, onWritten, onError);
    }
    return counts;
}

ExtractCounts extractLayers(const GameLayers& layers, const std::string& pattern,
                            const std::string& outDirectory, ExistingFiles existing,
                            const std::function<void(const std::string&)>& onWritten,
                            const std::function<void(const std::string&)>& onError) {
    ExtractCounts counts;
    walkLayers(layers, "", [&](const std::string& gamePath, const GameLayers::Entry& entry) {
        if (!matchesArchivePattern(pattern, gamePath))
            return;
        ++counts.matched;
        unpackOne(
            gamePath, gamePath, [&] { return readFile(entry.path); }, outDirectory, existing,
            counts, onWritten, onError);
    });
    return counts;
}

} // namespace pw
