#pragma once

#include "common/GameLayers.h"
#include "settings/SettingsStore.h"

#include <QDialog>

#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace pw::ui {

class Program;
struct ProgramWindows;

// Edits the listing option and the directories of the game's text files.
class TconfigWindow : public QDialog {
    Q_OBJECT
  public:
    TconfigWindow(Program& program, ProgramWindows& windows, QWidget* parent = nullptr);

    // The live values of the settings this window edits.
    bool fileNamesOnly() const;
    void setFileNamesOnly(bool checked);
    QString directory(SettingRow row) const;
    void setDirectory(SettingRow row, const QString& folder);

    // The layers as the list shows them, top first; Done stores them, Cancel
    // puts back the ones stored.
    GameLayers layers() const { return GameLayers(m_layers); }
    void setLayers(const GameLayers& layers);

    // Browse buttons: a chosen folder replaces the row's text; nothing is
    // stored until Done.
    void _browseProItem();
    void _browseProCrit();
    void _browseProMisc();
    void _browseProtoMsg();
    void _browseStatMsg();
    void _browseItemsLst();
    void _browseInvLst();
    void _browseCritLst();

    // The Layers list: a chosen folder or archive goes on top; the selected
    // layer is removed or moved one place.
    void _addLayerFolder();
    void _addLayerArchive();
    void _removeLayer();
    void _moveLayerUp();
    void _moveLayerDown();

    // Done: stores the settings, derives the text-file paths, reloads the
    // main window's lists between the rows and shows the open item again. The
    // first failure is reported and ends it there.
    void _writeDirectories();

    // "Game folder...": a game whose layers are found (gameLayersOf) fills
    // the Layers list, the rows with the folders inside the game and, at
    // Done, the open window's folder with "proto/items". Otherwise fills every
    // row whose file is found below a chosen data or mod folder (and the open
    // window's folder); the rows not found are named in one message. Nothing
    // is stored until Done.
    void _fillFromGameFolder();
    // "Game folder...": false when no folder was chosen.
    bool chooseGameFolder();
    void done(int result) override;

  private:
    Program& m_program;
    ProgramWindows& m_windows;
    QTabWidget* configPages;
    QCheckBox* m_fileNamesOnly;
    std::map<SettingRow, QLineEdit*> dirFields; // the eight directory rows
    QListWidget* layerList;
    std::vector<GameLayer> m_layers;      // as the list shows them
    std::optional<QString> m_itemsFolder; // found by "Game folder...", not yet taken

    QLineEdit* dirField(SettingRow row) const { return dirFields.at(row); }
    void browseInto(QLineEdit* field);
    void addLayer(GameLayer layer);
    void moveLayer(int by);
    void showLayers(int selected); // fills the list from m_layers
};

} // namespace pw::ui
