/*
 * Presents a game's loose folders and data archives as one tree, where a name in an upper layer
 * hides the same name further down. gameLayersOf builds the layer list from a configuration or
 * from fixed names, and the order of that list is the whole priority rule. Lookups cut a game path
 * into parts and match them against the entries of one layer after another, keeping no results
 * between calls. Saves take another route: they go to the first loose folder, whichever layer the
 * file was read from.
 */
#include "common/GameLayers.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/FileIoPlatform.h"
#include "common/FolderNames.h"
#include "common/VirtualFs.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace pw {
namespace {

// The parts of a path inside the game; "." and empty parts say nothing.
std::vector<std::string_view> partsOf(std::string_view gamePath) {
    // The parts are views into `gamePath`, so the text behind it must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The index runs one past the end so that the last part, which no separator follows, is added
    // too: "art/x" gives "art" at 3 and "x" at 5.
    for (std::size_t i = 0; i <= gamePath.size(); ++i) {
        if (i < gamePath.size() && gamePath[i] != '/' && gamePath[i] != '\\')
            continue;
        std::string_view part = gamePath.substr(start, i - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = i + 1;
    }
    return parts;
}

// `base` followed by `parts`, each matched ignoring case; nothing when one is
// not there. Every part but the last must be a folder.
std::optional<std::string> resolve(const std::string& base,
                                   const std::vector<std::string_view>& parts) {
    // With no parts the base itself is the answer, which is how an empty game path names a layer's
    // root.
    std::string at = base;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto found =
            childrenNamed(at, parts[i], i + 1 < parts.size() ? PathKind::Folder : PathKind::None);
        if (found.empty())
            return std::nullopt;
        // Only the first match is followed. If "Art" and "art" both exist and the next part is
        // only in the second, the search does not go back for it.
        at = std::move(found.front());
    }
    return at;
}

bool isFolder(const GameLayer& layer, const std::string& path) {
    // An archive's root is the archive file itself.
    if (layer.archive && path == layer.path)
        return true;
    return pathKind(path) == PathKind::Folder;
}

struct NamedEntry {
    std::string name;
    bool folder;
};

std::vector<NamedEntry> entriesOf(const std::string& dir) {
    std::vector<NamedEntry> entries;
    // Nothing here means `dir` is not a folder inside an archive, and it is then scanned on disk.
    if (auto archived = archivedFolderEntries(dir)) {
        for (auto& entry : *archived)
            entries.push_back({std::move(entry.name), entry.folder});
        return entries;
    }
    FolderScan scan(dir);
    while (const std::string* name = scan.next())
        entries.push_back({*name, scan.kind() == EntryKind::Folder});
    return entries;
}

} // namespace

std::optional<std::string> GameLayers::findIn(std::size_t layer, std::string_view gamePath) const {
    // `at` throws std::out_of_range for an index that is no layer.
    return resolve(m_layers.at(layer).path, partsOf(gamePath));
}

std::optional<GameLayers::Found> GameLayers::find(std::string_view gamePath) const {
    const auto parts = partsOf(gamePath);
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        if (auto path = resolve(m_layers[i].path, parts))
            return Found{std::move(*path), i};
    return std::nullopt;
}

std::optional<std::vector<GameLayers::Entry>> GameLayers::list(std::string_view gameFolder) const {
    const auto parts = partsOf(gameFolder);
    std::optional<std::vector<Entry>> entries;
    // Lower-case name to index in `entries`. An index stays good while the vector grows, which a
    // pointer or reference would not.
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        auto dir = resolve(m_layers[i].path, parts);
        // A layer where the path is a file is passed over, and the layers below it are still
        // asked.
        if (!dir || !isFolder(m_layers[i], *dir))
            continue;
        // Made at the first layer that has the folder, so an empty folder gives an empty list and
        // not nothing.
        if (!entries)
            entries.emplace();
        for (auto& entry : entriesOf(*dir)) {
            // `entries->size()` is the index the entry will get if its name is new; for a known
            // name, `at` gives the index of the entry that won.
            auto [at, isNew] = byName.try_emplace(lowerAscii(entry.name), entries->size());
            if (!isNew) {
                auto& hidden = (*entries)[at->second].hidden;
                // Layers are visited in rising order, so looking at the last index is enough to
                // list a lower layer once even if it holds two spellings of the name.
                if (hidden.empty() || hidden.back() != i)
                    hidden.push_back(i);
                continue;
            }
            // Must come before the next line, which moves the name away.
            std::string path = joinPath(*dir, entry.name);
            entries->push_back({std::move(entry.name), std::move(path), i, {}, entry.folder});
        }
    }
    return entries;
}

std::optional<std::size_t> GameLayers::saveLayer() const {
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        if (!m_layers[i].archive)
            return i;
    return std::nullopt;
}

std::string GameLayers::savePath(std::string_view gamePath) const {
    const auto layer = saveLayer();
    if (!layer)
        throw Error("The game's layers hold no loose folder to save to: every layer is an "
                    "archive, which is never written");
    const auto parts = partsOf(gamePath);
    std::string at = m_layers[*layer].path;
    // True while every part so far was found. After the first one that was not, nothing below it
    // can exist, so the rest is joined as given: with only "Proto" there, "proto/Items/a.pro"
    // becomes "Proto/Items/a.pro" under the layer's folder. No folder is created here.
    bool onDisk = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (onDisk) {
            auto found = childrenNamed(at, parts[i],
                                       i + 1 < parts.size() ? PathKind::Folder : PathKind::None);
            if (!found.empty()) {
                at = std::move(found.front());
                continue;
            }
            onDisk = false;
        }
        at = joinPath(at, std::string(parts[i]));
    }
    return at;
}

namespace {

struct GameConfig {
    std::string file;                          // its path
    std::map<std::string, std::string> values; // of [system], keys in lower case
};

// The game's configuration file in `gameFolder`; nothing when there is none.
std::optional<GameConfig> gameConfig(const std::string& gameFolder) {
    static constexpr std::string_view kKeys[] = {"master_dat", "master_patches", "critter_dat",
                                                 "critter_patches"};
    std::vector<std::string> files;
    FolderScan scan(gameFolder);
    while (const std::string* name = scan.next())
        if (endsWithIgnoringAsciiCase(*name, ".cfg") && scan.kind() == EntryKind::File)
            files.push_back(joinPath(gameFolder, *name));
    // Sorted so that the choice between several fitting files does not hang on the order of the
    // folder scan.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string text;
        try {
            text = readFileHead(file, 1 << 20);
        } catch (const Error&) {
            continue; // an unreadable file is no configuration
        }
        std::map<std::string, std::string> values;
        bool inSystem = false;
        std::size_t start = 0;
        while (start < text.size()) {
            // A "\r\n" ending yields an extra empty line, which is skipped below.
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            std::string_view line = std::string_view(text).substr(start, end - start);
            start = end + 1;
            auto trim = [](std::string_view s) {
                while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
                    s.remove_prefix(1);
                while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
                    s.remove_suffix(1);
                return s;
            };
            line = trim(line);
            if (line.empty() || line.front() == ';' || line.front() == '#')
                continue;
            if (line.front() == '[') {
                inSystem = equalIgnoringAsciiCase(line, "[system]");
                continue;
            }
            auto eq = line.find('=');
            if (!inSystem || eq == std::string_view::npos)
                continue;
            // Split at the first "=", so a value may hold more of them. A key given twice keeps
            // its last value.
            values[lowerAscii(trim(line.substr(0, eq)))] = std::string(trim(line.substr(eq + 1)));
        }
        // One of these keys is enough to choose the file, even with an empty value; gameLayersOf
        // then skips that value.
        for (auto key : kKeys)
            if (values.count(std::string(key)))
                return GameConfig{file, std::move(values)};
    }
    return std::nullopt;
}

// The number of a numbered patch archive ("patch000.dat"), or nothing.
std::optional<unsigned long> patchNumber(std::string_view name) {
    if (!startsWithIgnoringAsciiCase(name, "patch") || !endsWithIgnoringAsciiCase(name, ".dat"))
        return std::nullopt;
    // 5 is the length of "patch" and 9 that with ".dat" added: "patch012.dat" has 12 characters,
    // leaving the 3 of "012", so 12. The two ends cannot overlap, so the subtraction never goes
    // below zero.
    std::string_view digits = name.substr(5, name.size() - 9);
    // Nine digits at most keep the number within a 32-bit unsigned long, so std::stoul cannot
    // overflow.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoul(std::string(digits));
}

} // namespace

GameLayers gameLayersOf(const std::string& gameFolder) {
    std::vector<GameLayer> layers;
    std::string configFile; // the configuration that names the layers, if one does
    // `key`: the configuration's entry that names the layer, if one does.
    auto add = [&](const std::string& rel, bool archive, const char* key = nullptr) {
        // Empty parts are dropped, so even a value with a leading slash is looked up below the
        // game folder.
        auto path = resolve(gameFolder, partsOf(rel));
        if (!path)
            return;
        const PathKind kind = pathKind(*path);
        if (kind != (archive ? PathKind::File : PathKind::Folder))
            return;
        // A file the configuration names that no archive reader takes would
        // leave the game's main files out without a word.
        if (archive && key) {
            std::string why;
            if (!endsWithIgnoringAsciiCase(*path, ".dat"))
                why = "its name does not end in .dat";
            else
                try {
                    // Opened only to see whether it throws; the result is not kept.
                    openArchive(*path);
                } catch (const ArchiveError& e) {
                    why = e.what();
                }
            if (!why.empty())
                throw Error("The game's configuration \"" + configFile + "\" names \"" + *path +
                            "\" as " + key + ", which is no data archive: " + why);
        }
        // The first place a layer gets is the one it keeps, since a second one lower down could
        // never win.
        for (const auto& layer : layers)
            if (layer.path == *path)
                return;
        layers.push_back({std::move(*path), archive});
    };

    std::vector<std::pair<unsigned long, std::string>> patches;
    std::vector<std::string> others;
    for (auto& archive : archivesIn(gameFolder)) {
        if (auto number = patchNumber(fileio::nameOf(archive)))
            patches.emplace_back(*number, std::move(archive));
        else
            others.push_back(std::move(archive));
    }
    // Highest number first, as the first layer wins: patch002.dat hides what patch001.dat also
    // has.
    std::sort(patches.begin(), patches.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    auto addPatches = [&] {
        for (const auto& [number, path] : patches)
            layers.push_back({path, true});
    };

    if (auto config = gameConfig(gameFolder)) {
        // Set before any `add` with a key, whose error message quotes it.
        configFile = config->file;
        auto value = [&](const char* key) {
            auto found = config->values.find(key);
            return found == config->values.end() ? std::string() : found->second;
        };
        for (const char* key : {"master_patches", "critter_patches"})
            if (!value(key).empty())
                add(value(key), false);
        addPatches();
        for (const char* key : {"master_dat", "critter_dat"})
            if (!value(key).empty())
                add(value(key), true, key);
        // With a configuration, the archives in `others` are not added unless it names them.
        return GameLayers(std::move(layers));
    }
    add("data", false);
    addPatches();
    add("master.dat", true);
    // `others` can hold master.dat again; the check for equal paths in `add` drops it, so it stays
    // above the rest.
    for (const auto& archive : others)
        add(fileio::nameOf(archive), true);
    return GameLayers(std::move(layers));
}

} // namespace pw
