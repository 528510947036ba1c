#include "cli/CliSettings.h"

#include "common/Error.h"
#include "settings/Registry.h"

#include <map>

namespace pw::cli {
namespace {

// Holds what readSettings hands to the controls; the tool has none.
class PlainSettings : public SettingsControls {
  public:
    bool fileNamesOnly() const override { return m_fileNamesOnly; }
    void setFileNamesOnly(bool checked) override { m_fileNamesOnly = checked; }
    std::string directory(SettingRow row) const override {
        auto found = m_directories.find(row);
        return found == m_directories.end() ? std::string() : found->second;
    }
    void setDirectory(SettingRow row, const std::string& text) override {
        m_directories[row] = text;
    }

  private:
    bool m_fileNamesOnly = false;
    std::map<SettingRow, std::string> m_directories;
};

// A read-only key whose every directory is one folder, so that the paths are
// derived exactly as from the editor's settings.
class OneFolderRegistry : public Registry {
  public:
    explicit OneFolderRegistry(std::string folder) : m_folder(std::move(folder)) {}
    void openKey() override {}
    void closeKey() override {}
    bool valueExists(const std::string& name) override {
        return name != registryValueName(SettingRow::FileNamesOnly);
    }
    std::uint32_t readDword(const std::string& name) override {
        throw Error(invalidDataTypeText(name));
    }
    std::string readString(const std::string&) override { return m_folder; }
    void writeDword(const std::string& name, std::uint32_t) override {
        throw Error(failedToSetDataText(name));
    }
    void writeString(const std::string& name, const std::string&) override {
        throw Error(failedToSetDataText(name));
    }

  private:
    std::string m_folder;
};

} // namespace

TextFilePaths textFilePaths(const std::optional<std::string>& filesDirectory) {
    PlainSettings controls;
    TextFilePaths paths;
    if (filesDirectory) {
        OneFolderRegistry registry(*filesDirectory);
        readSettings(registry, controls, paths, *filesDirectory);
    } else {
        auto registry = makeUserRegistry();
        readSettings(*registry, controls, paths, currentDirectory());
        // As the editor reads them: through its layers, or loose copies
        // before the archives' files.
        const GameLayers layers = readLayers(*registry);
        if (!layers.empty())
            deriveLayeredPaths(controls, layers, paths);
        else
            preferLooseTextFiles(paths, std::string());
    }
    return paths;
}

GameLayers storedLayers() {
    return readLayers(*makeUserRegistry());
}

} // namespace pw::cli
