#pragma once

#include "settings/SettingsStore.h"

#include <QDialog>

#include <map>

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

    QTabWidget* configPages;
    QCheckBox* fileNamesOnly;
    std::map<SettingRow, QLineEdit*> dirFields; // the eight directory rows

    QLineEdit* dirField(SettingRow row) const { return dirFields.at(row); }

  private:
    Program& m_program;
    void browseInto(QLineEdit* field);
};

} // namespace pw::ui
