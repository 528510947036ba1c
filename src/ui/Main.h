#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace pw {
struct ItemField;
}

namespace pw::ui {

struct Program;

// The main window: one tab page of values common to every item and one page
// per item kind, with the button row below.
class TmainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TmainWindow(Program& program, QWidget* parent = nullptr);

    // Reads the settings and fills the lists; runs once, at the first showing.
    void _mainWindowShow();
    // Shows the whole item image in the controls.
    void displayItem();
    // The user picked another item type.
    void iTypeListChange(int index);
    // Writes the name and description lines, then every shown value into the
    // image and the image to the item file. The first failure ends it there:
    // what was stored before stays, and the item file is written only last.
    void saveButtonClick();

    // Related names, looked up whenever an identifier field changes.
    void setNameDesc();
    void nameFieldChange();
    void _changeMaterialName();
    void _changeDmgType();
    void _changeAmmoType();
    void _changeFireArtName();
    void _changeDefaultAmmoName();

    // Up/Down stepping of the identifier fields.
    void textIDfieldKeyDown(bool up);
    void materialIDfieldKeyDown(bool up);
    void ammoIDfieldKeyDown(bool up);
    void damageTypeIDfieldKeyDown(bool up);
    void ammoTypeIDfieldKeyDown(bool up);
    void fireArtIDFieldKeyDown(bool up);

    // The fills of the lists and the line buffer from the text files.
    void fillTextLines();
    void fillAmmoTypeList();
    void fillGroundArtList();
    void fillInvenArtList();
    void fillLooksLists();
    void fillStatLists();

    void _showOpenWindow();
    void _showConfig();
    void aboutButtonClick();

    QTabWidget* mainPages;
    QPushButton* saveButton;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Program& m_program;
    bool m_shown = false;

    QWidget* buildCommonPage();
    QWidget* buildWeaponPage();
    QWidget* buildArmorPage();
    QWidget* buildContainerPage();
    QWidget* buildDrugPage();
    QWidget* buildAmmoPage();
    void buildButtonRow();
    void bindHandlers();

    QLineEdit* field(const char* name) const;
    QComboBox* list(const char* name) const;
    std::string keyText(QLineEdit* field) const; // a field's text as message-file bytes
    void showKindPage(const std::string& kind);
    void showField(const char* name);
    void storeField(const ItemField& entry);
    void storeAttackModes();
    void fillListFromMsg(QComboBox* target, const std::string& path, int first, int last);

    QLineEdit* itemIDfield;
    QLineEdit* textIDfield;
    QLineEdit* nameField;
    QPlainTextEdit* descField;
    QLineEdit* materialIDfield;
    QLineEdit* materialNameField;
    QComboBox* iTypeList;
    QComboBox* atkMode1List;
    QComboBox* atkMode2List;
    QComboBox* fireFileList;
    QComboBox* statList1;
    QComboBox* statList2;
    QComboBox* statList3;
    QLineEdit* damageTypeIDfield;
    QLineEdit* damageTypeNameField;
    QLineEdit* ammoTypeIDfield;
    QLineEdit* ammoTypeNameFIeld;
    QLineEdit* ammoIDfield;
    QLineEdit* ammoNameField;
    QLineEdit* fireArtIDField;
    QLineEdit* fireArtNameField;
};

} // namespace pw::ui
