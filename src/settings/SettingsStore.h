#pragma once

#include "settings/Registry.h"
#include "text/TextFilePaths.h"

#include <functional>
#include <string>

namespace pw {

// The ten settings, in the order they are read.
enum class SettingRow {
    FileNamesOnly,
    OpenDirectory,
    ProItemDir,
    ProCritDir,
    ProMiscDir,
    ItemsLstDir,
    ProtoMsgDir,
    StatMsgDir,
    InvenLstDir,
    CritLstDir
};

// The controls that hold the live values of the settings; the store keeps no
// copy of its own. directory() and setDirectory() serve every row but
// FileNamesOnly.
class SettingsControls {
  public:
    virtual ~SettingsControls() = default;
    virtual bool fileNamesOnly() const = 0;
    virtual void setFileNamesOnly(bool checked) = 0;
    virtual std::string directory(SettingRow row) const = 0;
    virtual void setDirectory(SettingRow row, const std::string& text) = 0;
};

// The name of a row's value in the settings key ("pro_Crit.msg Directory", ...).
std::string registryValueName(SettingRow row);

// The text file a directory row holds ("pro_item.msg", "pro_Crit.msg", ...);
// empty for the listing option and the open directory.
std::string settingFileName(SettingRow row);

// The process's working directory, the base of every default. Throws Error
// with the file texts when it cannot be had (it was removed, say).
std::string currentDirectory();

// Reads the ten rows in order into the controls and derives the eight paths.
// A missing value gives its default, built from the working directory that
// `currentDir` gives (asked only when a value is missing): unchecked,
// currentDir + "/items" for the open directory, currentDir + "/files" for the
// others. Defaults are not written. A value of the wrong type throws
// Error("Invalid data type for '<name>'"); the rows after it are left as they
// were. When `currentDir` throws, the stored values are still read, the rows
// without one are left as they were, and an Error naming them follows.
void readSettings(Registry& registry, SettingsControls& controls, TextFilePaths& paths,
                  const std::function<std::string()>& currentDir);
void readSettings(Registry& registry, SettingsControls& controls, TextFilePaths& paths,
                  const std::string& currentDir);

// Stores the listing option, then the eight text-file directories in row
// order, deriving each path from the text just stored. After every row,
// afterRow(row) runs, so that the caller can reload what depends on it. The
// first throw, from a store (Error("Failed to set data for '<name>'")) or from
// afterRow, ends the step; the rows before it stay stored and derived. The
// open directory is not stored here.
void writeSettings(Registry& registry, const SettingsControls& controls, TextFilePaths& paths,
                   const std::function<void(SettingRow)>& afterRow);

// Stores the open directory alone.
void writeOpenDirectory(Registry& registry, const std::string& directory);

// The setting "Save folder for archived items", kept beside the ten under its
// own value name; a missing value reads as empty, which means the default
// beside each archive (item/SaveLocation.h). A value of the wrong type throws
// Error("Invalid data type for '<name>'").
std::string archiveSaveFolderValueName();
std::string readArchiveSaveFolder(Registry& registry);
void writeArchiveSaveFolder(Registry& registry, const std::string& folder);

// The game's layers, top first: "Layer Count" (a DWORD), then "Layer 1",
// "Layer 2", ... (strings) holding their paths. With no count stored, a
// non-empty "Archived Items Save Directory" is read as the one layer, a loose
// folder, so that where saves went before stays where they go. A layer is an
// archive when its path is a regular file at the time of reading. Values of
// the wrong type, and a count whose layers are not all stored, throw Error.
std::string layerCountValueName();
std::string layerValueName(std::size_t index); // "Layer <index + 1>"
GameLayers readLayers(Registry& registry);
// Stores the count, then each layer; layers beyond the count stay in the key
// unused. Throws Error("Failed to set data for '<name>'") at the first failure.
void writeLayers(Registry& registry, const GameLayers& layers);

// With layers set, a text-file row holds a folder inside the game: its path
// is that folder + "/" + its file name found through the layers
// (layeredFilePath). A row holding an absolute path is a real folder and is
// derived as without layers. deriveLayeredPaths does every row from the controls.
void deriveLayeredPath(SettingRow row, const std::string& gameFolder, const GameLayers& layers,
                       TextFilePaths& paths);
void deriveLayeredPaths(const SettingsControls& controls, const GameLayers& layers,
                        TextFilePaths& paths);

} // namespace pw
