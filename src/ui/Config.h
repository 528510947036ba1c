#pragma once

#include "settings/SettingsStore.h"

#include <QDialog>

#include <map>
#include <optional>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace pw::ui {

struct Program;

// Edits the listing option and the directories of the game's text files.
class TconfigWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TconfigWindow(Program& program, QWidget* parent = nullptr);

    // The live values of the settings this window edits.
    bool fileNamesOnly() const;
    void setFileNamesOnly(bool checked);
    QString directory(SettingRow row) const;
    void setDirectory(SettingRow row, const QString& folder);

    // "Save folder for archived items"; empty means beside each archive.
    QString archiveSaveFolder() const;
    void setArchiveSaveFolder(const QString& folder);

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
    void _browseArchiveSave();

    // Done: stores the settings, derives the text-file paths, reloads the
    // main window's lists between the rows and shows the open item again. The
    // first failure is reported and ends it there.
    void _writeDirectories();

    // "Game folder...": fills every row whose file is found below a chosen
    // game, data or mod folder (and, at Done, the open window's folder);
    // nothing is stored until Done. The rows not found are named in one message.
    void _fillFromGameFolder();
    void done(int result) override;

  private:
    Program& m_program;
    QTabWidget* configPages;
    QCheckBox* m_fileNamesOnly;
    std::map<SettingRow, QLineEdit*> dirFields; // the eight directory rows
    QLineEdit* m_archiveSaveField;
    std::optional<QString> m_itemsFolder; // found by "Game folder...", not yet taken

    QLineEdit* dirField(SettingRow row) const { return dirFields.at(row); }
    void browseInto(QLineEdit* field);
};

} // namespace pw::ui
