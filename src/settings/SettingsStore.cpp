/*
 * Moves the settings between the registry key, the controls that show them and the text file paths
 * derived from them, and stores the layers of the game under the same key. A table indexed by
 * SettingRow ties a row to its value name and, for a text file row, to the path its folder fills.
 * Reading and writing walk the same text file rows, derive a path for each and finish with the
 * kind text files. Functions that reach the registry open its key for their own scope, so callers
 * need not. The layered functions at the end store nothing: they replace the plainly joined paths
 * with ones looked up through the layers.
 */
#include "settings/SettingsStore.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace pw {
namespace {

// `file` points into kTextFiles, whose entries pair a file name with a pointer to the
// TextFilePaths member that receives its path.
struct RowInfo {
    const char* valueName;
    const TextFileName* file; // null for the two rows without a derived path
};

// In the order of SettingRow.
const RowInfo kRows[] = {
    {"Only List FileNames", nullptr},           {"Default Open Directory", nullptr},
    {"pro_item.msg Directory", &kTextFiles[0]}, {"pro_Crit.msg Directory", &kTextFiles[1]},
    {"pro_Misc.msg Directory", &kTextFiles[2]}, {"items.lst Directory", &kTextFiles[3]},
    {"proto.msg Directory", &kTextFiles[4]},    {"stat.msg Directory", &kTextFiles[5]},
    {"inven.lst Directory", &kTextFiles[6]},    {"critters.lst Directory", &kTextFiles[7]},
};

// An enumerator's number is its index in kRows, unchecked, so a new row must take the same place
// in the enum and the table.
const RowInfo& info(SettingRow row) {
    return kRows[static_cast<int>(row)];
}

// Plain concatenation: a directory ending in a separator gives a doubled one,
// an empty one a path from the root; both are used as they stand.
void derivePath(SettingRow row, const std::string& directory, TextFilePaths& paths) {
    // The member pointer is fetched from the row first, then applied to `paths`. The row must have
    // a file: FileNamesOnly and OpenDirectory hold null here.
    paths.*info(row).file->path = joinPath(directory, info(row).file->fileName);
}

// The loops below pass these rows on to code that dereferences `file` unchecked, so only rows with
// a file belong here.
constexpr SettingRow kTextFileRows[] = {
    SettingRow::ProItemDir,  SettingRow::ProCritDir,  SettingRow::ProMiscDir,
    SettingRow::ItemsLstDir, SettingRow::ProtoMsgDir, SettingRow::StatMsgDir,
    SettingRow::InvenLstDir, SettingRow::CritLstDir,
};

} // namespace

std::string settingFileName(SettingRow row) {
    return info(row).file ? info(row).file->fileName : "";
}

std::string registryValueName(SettingRow row) {
    return info(row).valueName;
}

std::string currentDirectory() {
    std::error_code ec;
    auto path = std::filesystem::current_path(ec);
    // Turned into Error, the type readSettings catches to go on without defaults.
    if (ec)
        throw Error(ioErrorText(ec, "."));
    return fromFsPath(path);
}

void readSettings(Registry& registry, SettingsControls& controls, TextFilePaths& paths,
                  const std::function<std::string()>& currentDir) {
    OpenRegistryKey key(registry);

    // The working directory is asked for only when a value is missing, so that
    // stored values are read even when it has gone; a default that cannot be
    // built leaves its row as it was and is named once all rows are read.
    std::optional<std::string> base;
    std::vector<std::string> withoutDefault;
    // Gives the stored value, else the default below the working directory, else nothing. A value
    // of the wrong type is not collected for later: readString's Error ends the whole read.
    auto stored = [&](SettingRow row, const char* defaultFolder) -> std::optional<std::string> {
        const std::string name = registryValueName(row);
        if (registry.valueExists(name))
            return registry.readString(name);
        // A non-empty withoutDefault means currentDir has already failed, so it is called at most
        // once.
        if (!base && withoutDefault.empty()) {
            try {
                base = currentDir();
            } catch (const Error&) {
                // reported below, with every row it leaves without a default
            }
        }
        if (!base) {
            withoutDefault.push_back(name);
            return std::nullopt;
        }
        return *base + kPathSeparator + defaultFolder;
    };

    const std::string flag = registryValueName(SettingRow::FileNamesOnly);
    // The existence test must come first, as readDword throws for an absent value; absent reads as
    // off.
    controls.setFileNamesOnly(registry.valueExists(flag) && registry.readDword(flag) != 0);

    if (auto open = stored(SettingRow::OpenDirectory, "items"))
        controls.setDirectory(SettingRow::OpenDirectory, *open);

    for (SettingRow row : kTextFileRows) {
        if (auto directory = stored(row, "files")) {
            controls.setDirectory(row, *directory);
            derivePath(row, *directory, paths);
        }
    }
    deriveKindTextFiles(paths);

    // Thrown last, so a caller that catches this already has every row that could be read, in the
    // controls and in the paths.
    if (!withoutDefault.empty()) {
        std::string names;
        for (const auto& name : withoutDefault)
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        throw Error("The working directory no longer exists, so these settings have no default "
                    "folder: " +
                    names);
    }
}

void readSettings(Registry& registry, SettingsControls& controls, TextFilePaths& paths,
                  const std::string& currentDir) {
    readSettings(registry, controls, paths, [&] { return currentDir; });
}

// The open directory is not stored here; writeOpenDirectory does that. afterRow, which may be
// empty, runs once a row is stored and its path derived.
void writeSettings(Registry& registry, const SettingsControls& controls, TextFilePaths& paths,
                   const std::function<void(SettingRow)>& afterRow) {
    OpenRegistryKey key(registry);

    registry.writeDword(registryValueName(SettingRow::FileNamesOnly),
                        controls.fileNamesOnly() ? 1 : 0);
    if (afterRow)
        afterRow(SettingRow::FileNamesOnly);

    for (SettingRow row : kTextFileRows) {
        const std::string directory = controls.directory(row);
        // Stored before the path is derived: when the store throws, this row's path stays as it
        // was, while the rows before it are already stored.
        registry.writeString(registryValueName(row), directory);
        derivePath(row, directory, paths);
        if (afterRow)
            afterRow(row);
    }
    deriveKindTextFiles(paths);
}

void writeOpenDirectory(Registry& registry, const std::string& directory) {
    OpenRegistryKey key(registry);
    registry.writeString(registryValueName(SettingRow::OpenDirectory), directory);
}

std::string archiveSaveFolderValueName() {
    return "Archived Items Save Directory";
}

// An absent value reads as empty, which archivedItemsSaveFolder takes as the folder beside the
// archive.
std::string readArchiveSaveFolder(Registry& registry) {
    OpenRegistryKey key(registry);
    const std::string name = archiveSaveFolderValueName();
    return registry.valueExists(name) ? registry.readString(name) : std::string();
}

void writeArchiveSaveFolder(Registry& registry, const std::string& folder) {
    OpenRegistryKey key(registry);
    registry.writeString(archiveSaveFolderValueName(), folder);
}

namespace {

// The former save folder named the items' folder of a data folder
// (".../data/proto/items"); as a layer it is that data folder.
std::string dataFolderOfItems(std::string folder) {
    std::filesystem::path path = toFsPath(folder);
    // "/mods/data/proto/items/" has an empty last part, and its parent is the same path without
    // the separator. The has_relative_path test stops at a bare root, which is its own parent and
    // would loop forever.
    while (!path.empty() && !path.has_filename() && path.has_relative_path())
        path = path.parent_path(); // a trailing separator
    const std::filesystem::path proto = path.parent_path();
    // "/mods/data/proto/items" gives "/mods/data". A bare "proto/items" has nothing above it to
    // name, so it comes back unchanged, like any other folder.
    if (lowerAscii(fromFsPath(path.filename())) == "items" &&
        lowerAscii(fromFsPath(proto.filename())) == "proto" && !proto.parent_path().empty())
        return fromFsPath(proto.parent_path());
    return folder;
}

} // namespace

std::string layerCountValueName() {
    return "Layer Count";
}

// Indexes count from 0, names from 1: index 0 is "Layer 1".
std::string layerValueName(std::size_t index) {
    return "Layer " + std::to_string(index + 1);
}

GameLayers readLayers(Registry& registry) {
    OpenRegistryKey key(registry);
    std::vector<std::string> paths;
    // A stored count decides even when it is 0: the former save folder is consulted only when no
    // count exists.
    if (registry.valueExists(layerCountValueName())) {
        const std::uint32_t count = registry.readDword(layerCountValueName());
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string name = layerValueName(i);
            if (!registry.valueExists(name))
                throw Error("The setting '" + name + "' is missing: set the layers again");
            paths.push_back(registry.readString(name));
        }
    } else {
        const std::string name = archiveSaveFolderValueName();
        if (registry.valueExists(name)) {
            std::string folder = registry.readString(name);
            if (!folder.empty())
                paths.push_back(dataFolderOfItems(std::move(folder)));
        }
    }
    std::vector<GameLayer> layers;
    for (auto& path : paths) {
        // With an error code a missing path does not throw; it becomes a layer that is not an
        // archive.
        std::error_code ec;
        const bool archive = std::filesystem::is_regular_file(toFsPath(path), ec);
        layers.push_back({std::move(path), archive});
    }
    return GameLayers(std::move(layers));
}

void writeLayers(Registry& registry, const GameLayers& layers) {
    OpenRegistryKey key(registry);
    // Values beyond a smaller new count stay in the key, but readLayers stops at the count and
    // never reaches them.
    registry.writeDword(layerCountValueName(), static_cast<std::uint32_t>(layers.layers().size()));
    for (std::size_t i = 0; i < layers.layers().size(); ++i)
        registry.writeString(layerValueName(i), layers.layers()[i].path);
}

void deriveLayeredPath(SettingRow row, const std::string& gameFolder, const GameLayers& layers,
                       TextFilePaths& paths) {
    // A row that names a real folder (an absolute path, as rows held before
    // there were layers) keeps it: folders inside the game are relative.
    if (toFsPath(gameFolder).is_absolute()) {
        derivePath(row, gameFolder, paths);
        return;
    }
    // "art/items" gives "art/items/items.lst", with "/" on every platform. An empty folder gives
    // the bare file name, without a leading separator.
    const std::string gamePath =
        gameFolder.empty() ? info(row).file->fileName : gameFolder + "/" + info(row).file->fileName;
    paths.*info(row).file->path = layeredFilePath(layers, gamePath);
}

// Takes the folders from the controls, not the registry, so they must be filled first, as
// readSettings does.
void deriveLayeredPaths(const SettingsControls& controls, const GameLayers& layers,
                        TextFilePaths& paths) {
    for (SettingRow row : kTextFileRows)
        deriveLayeredPath(row, controls.directory(row), layers, paths);
    deriveLayeredKindTextFiles(layers, paths);
}

} // namespace pw
