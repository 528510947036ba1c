/*
 * Carries out the operations through which windows change the run's shared state: the open record,
 * the text-file paths, the layers and the texts last shown. openItem passes a file's bytes to the
 * document only after they have been read and their type recognised. readSettings fills the paths
 * and layers, which deriveTextFilePaths refines and commitPlaces turns into save targets.
 * storeSettings updates the same paths row by row and takes over the layers last.
 */
#include "ui/Program.h"

#include "item/ItemFile.h"
#include "text/TextFilePaths.h"
#include "text/TextLines.h"

#include <utility>

namespace pw::ui {

Program::Program(std::unique_ptr<Registry> registry) : m_registry(std::move(registry)) {}

void Program::openItem(const std::string& path, const std::string& gamePath) {
    // Both may be the document's own strings (reopenItem): copied before it closes.
    std::string file = path;
    std::string inGame = gamePath;
    m_document.close();
    std::string bytes = readItemFile(file);
    // The result is dropped: the call is made for its exception, which comes while the document is
    // still closed.
    recordTypeOf(bytes, file);
    m_document.open(std::move(file), std::move(inGame), std::move(bytes), {}, {});
}

void Program::reopenItem() {
    openItem(m_document.path(), m_document.gamePath());
}

void Program::readSettings(SettingsControls& controls) {
    pw::readSettings(*m_registry, controls, m_paths, [] { return currentDirectory(); });
    m_layers = readLayers(*m_registry);
}

void Program::deriveTextFilePaths(const SettingsControls& controls) {
    if (m_layers.empty())
        preferLooseTextFiles(m_paths, std::string());
    else
        deriveLayeredPaths(controls, m_layers, m_paths);
}

void Program::storeSettings(const SettingsControls& controls, const GameLayers& layers,
                            const std::function<void(SettingRow)>& afterRow) {
    writeSettings(*m_registry, controls, m_paths, [&](SettingRow row) {
        // Works from the layers being stored, because m_layers holds the old ones until the end.
        // With layers, a row that has no file name derives no path.
        if (!layers.empty() && !settingFileName(row).empty())
            deriveLayeredPath(row, controls.directory(row), layers, m_paths);
        else if (layers.empty())
            preferLooseTextFiles(m_paths, std::string());
        afterRow(row);
    });
    writeLayers(*m_registry, layers);
    m_layers = layers;
}

CommitPlaces Program::commitPlaces(bool layered) const {
    CommitPlaces places{m_paths.proItemMsgFile, std::string(), std::nullopt, false};
    if (layered) {
        places.archiveSaveFolder.reset();
        places.proItemMsgSaveFile = m_layers.savePath(gamePathOf(kProItemMsg));
        places.makeFolders = true;
    }
    for (const RecordType* record : recordTypes()) {
        // pro_item.msg already has its own members in places.
        if (record == &kItemRecord)
            continue;
        // messagePath is a pointer to member, so each record type picks its own path out of
        // m_paths.
        MessageFilePlace place{m_paths.*record->messagePath, std::nullopt};
        // The other message files are saved in the same game folder as pro_item.msg.
        if (layered)
            place.saveFile = m_layers.savePath(std::string(kProItemMsg.gameFolder) + "/" +
                                               std::string(record->messageFile));
        places.otherMessageFiles.emplace(record->typeCode, std::move(place));
    }
    return places;
}

void Program::setProItemMsgFile(std::string file) {
    m_paths.proItemMsgFile = std::move(file);
}

void Program::setMessageFile(const RecordType& record, std::string file) {
    m_paths.*record.messagePath = std::move(file);
}

void Program::readTextLines() {
    m_texts.textLines = loadTextLines(m_paths.proItemMsgFile);
}

void Program::recordSavedTexts(std::string name, std::string desc,
                               const std::optional<std::string>& messages) {
    // Without written messages the lines already held stay valid; only the two texts move on.
    if (messages)
        m_texts.textLines = splitLines(*messages);
    m_texts.oldName = std::move(name);
    m_texts.oldDesc = std::move(desc);
}

} // namespace pw::ui
