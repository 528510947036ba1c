#pragma once

#include "common/GameLayers.h"
#include "item/RecordEdit.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "text/TextFilePaths.h"
#include "ui/RecordDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pw::ui {

// The name and description as last shown or saved, and pro_item.msg as
// lines, as last read or written.
struct NameDescState {
    std::string oldName;
    std::string oldDesc;
    std::vector<std::string> textLines;
};

// What lives for the whole run and every window reads: the settings store,
// the open item, the text-file paths, the game's layers and the
// name/description state. Windows change it only through the operations
// below, which keep its parts consistent with each other.
class Program {
  public:
    // `registry` is the settings store the run reads and writes; never null.
    explicit Program(std::unique_ptr<Registry> registry);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Registry& registry() { return *m_registry; }

    // The open record, which every view shows and changes through.
    RecordDocument& document() { return m_document; }
    const RecordDocument& document() const { return m_document; }
    const TextFilePaths& paths() const { return m_paths; }
    // The game's layers as last read or stored; an edit of the list counts
    // only once Done stores it. With layers, the text-file rows and the open
    // window's folder are folders inside the game.
    const GameLayers& layers() const { return m_layers; }
    // The open item's path inside the game when it was opened through the
    // layers; empty otherwise.
    const std::string& itemGamePath() const { return m_document.gamePath(); }
    const NameDescState& texts() const { return m_texts; }

    // Reads a prototype file of any type (at most 64 KiB, a whole first
    // part, recordTypeOf's errors) as the open record,
    // its texts still unread. After a failed read no record is held, so
    // nothing half read can be shown or saved. `gamePath` is the item's path
    // inside the layered game, empty for a plain path.
    void openItem(const std::string& path, const std::string& gamePath = {});
    // Reads the open item again from its file, through the same game path.
    void reopenItem();

    // Reads the ten settings into `controls` and the paths, then the layers;
    // throws as readSettings and readLayers do, keeping what was read before.
    void readSettings(SettingsControls& controls);
    // Derives the text-file paths from the rows of `controls`: through the
    // layers, or without layers each archived file's loose copy when it exists.
    void deriveTextFilePaths(const SettingsControls& controls);
    // Stores the rows of `controls`, each path derived through `layers` before
    // afterRow(row) reloads what reads it, then stores `layers`, which are the
    // program's from then on. The first failure ends it: the rows before stay
    // stored and derived, the layers stay as they were.
    void storeSettings(const SettingsControls& controls, const GameLayers& layers,
                       const std::function<void(SettingRow)>& afterRow);
    // Where a save of records writes besides the record files: pro_item.msg
    // and the other types' message files as configured; `layered` (a record
    // through the game's layers) into the top loose folder, made when
    // missing, else an archived file as a loose copy.
    CommitPlaces commitPlaces(bool layered) const;
    // Names are read from `file` from now on (the loose copy a save or a new
    // item wrote).
    void setProItemMsgFile(std::string file);
    // The same for the message file of another type of record.
    void setMessageFile(const RecordType& record, std::string file);

    // Reads pro_item.msg's lines from its path again.
    void readTextLines();
    // The name or description as a display showed them.
    void setShownName(std::string name) { m_texts.oldName = std::move(name); }
    void setShownDescription(std::string desc) { m_texts.oldDesc = std::move(desc); }
    // The texts as a save left them; `messages` is pro_item.msg as written,
    // when the save wrote it.
    void recordSavedTexts(std::string name, std::string desc,
                          const std::optional<std::string>& messages);

  private:
    std::unique_ptr<Registry> m_registry;
    RecordDocument m_document;
    TextFilePaths m_paths;
    GameLayers m_layers;
    NameDescState m_texts;
};

} // namespace pw::ui
