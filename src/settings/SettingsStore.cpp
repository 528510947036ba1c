#include "settings/SettingsStore.h"

#include "common/Error.h"
#include "common/FileIo.h"

#include <filesystem>
#include <system_error>

namespace pw {
namespace {

struct RowInfo {
    const char* valueName;
    const char* fileName; // empty for the two rows without a derived path
    std::string TextFilePaths::*path;
};

// Table order. The file names keep their mixed case; the readers match them
// on disk ignoring case.
const RowInfo kRows[] = {
    {"Only List FileNames", "", nullptr},
    {"Default Open Directory", "", nullptr},
    {"pro_item.msg Directory", "pro_item.msg", &TextFilePaths::proItemMsgFile},
    {"pro_Crit.msg Directory", "pro_Crit.msg", &TextFilePaths::proCritMsgFile},
    {"pro_Misc.msg Directory", "pro_Misc.msg", &TextFilePaths::proMiscMsgFile},
    {"items.lst Directory", "items.lst", &TextFilePaths::itemsLstFile},
    {"proto.msg Directory", "proto.msg", &TextFilePaths::protoMsgFile},
    {"stat.msg Directory", "stat.msg", &TextFilePaths::statMsgFile},
    {"inven.lst Directory", "inven.lst", &TextFilePaths::invenLstFile},
    {"critters.lst Directory", "critters.lst", &TextFilePaths::critLstFile},
};

const RowInfo& info(SettingRow row) {
    return kRows[static_cast<int>(row)];
}

// Plain concatenation: a directory ending in a separator gives a doubled one,
// an empty one a path from the root; both are used as they stand.
void derivePath(SettingRow row, const std::string& directory, TextFilePaths& paths) {
    paths.*info(row).path = directory + kPathSeparator + info(row).fileName;
}

constexpr SettingRow kTextFileRows[] = {
    SettingRow::ProItemDir,  SettingRow::ProCritDir,  SettingRow::ProMiscDir,
    SettingRow::ItemsLstDir, SettingRow::ProtoMsgDir, SettingRow::StatMsgDir,
    SettingRow::InvenLstDir, SettingRow::CritLstDir,
};

} // namespace

std::string registryValueName(SettingRow row) {
    return info(row).valueName;
}

std::string currentDirectory() {
    std::error_code ec;
    auto text = std::filesystem::current_path(ec).u8string();
    if (ec)
        throw Error(ioErrorText(ec.value(), "."));
    return std::string(text.begin(), text.end());
}

void readSettings(Registry& registry, SettingsControls& controls, TextFilePaths& paths,
                  const std::string& currentDir) {
    OpenRegistryKey key(registry);

    const std::string flag = registryValueName(SettingRow::FileNamesOnly);
    controls.setFileNamesOnly(registry.valueExists(flag) && registry.readDword(flag) != 0);

    const std::string open = registryValueName(SettingRow::OpenDirectory);
    controls.setDirectory(SettingRow::OpenDirectory, registry.valueExists(open)
                                                         ? registry.readString(open)
                                                         : currentDir + kPathSeparator + "items");

    for (SettingRow row : kTextFileRows) {
        const std::string name = registryValueName(row);
        std::string directory = registry.valueExists(name) ? registry.readString(name)
                                                           : currentDir + kPathSeparator + "files";
        controls.setDirectory(row, directory);
        derivePath(row, directory, paths);
    }
}

void writeSettings(Registry& registry, const SettingsControls& controls, TextFilePaths& paths,
                   const std::function<void(SettingRow)>& afterRow) {
    OpenRegistryKey key(registry);

    registry.writeDword(registryValueName(SettingRow::FileNamesOnly),
                        controls.fileNamesOnly() ? 1 : 0);
    if (afterRow)
        afterRow(SettingRow::FileNamesOnly);

    for (SettingRow row : kTextFileRows) {
        const std::string directory = controls.directory(row);
        registry.writeString(registryValueName(row), directory);
        derivePath(row, directory, paths);
        if (afterRow)
            afterRow(row);
    }
}

void writeOpenDirectory(Registry& registry, const std::string& directory) {
    OpenRegistryKey key(registry);
    registry.writeString(registryValueName(SettingRow::OpenDirectory), directory);
}

} // namespace pw
