#pragma once

#include "item/ItemArea.h"
#include "item/ItemFields.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace pw {
class ItemImage;
} // namespace pw

namespace pw::ui {

class Program;
struct ProgramWindows;

// The main window: one tab page of values common to every item, one page per
// item kind and one of the flags and the rest of the header, with the button
// row below.
class TmainWindow : public QWidget {
    Q_OBJECT
  public:
    TmainWindow(Program& program, ProgramWindows& windows, QWidget* parent = nullptr);

    // Reads the settings and fills the lists; runs once, at the first showing.
    void _mainWindowShow();
    // Shows the whole item image in the controls. A failing name lookup does
    // not stop it: every value is shown, then the first failure is raised.
    void displayItem();
    // After the open window: the item read, or no item when the read failed
    // (nothing of the previous item stays on screen). Nothing shown is unsaved then.
    void showOpenedItem();
    // The user picked another item type. The values shown so far go into the
    // image first, so that none is lost; a value that is not a number stops
    // the change before anything changes.
    void iTypeListChange(int index);
    // All or nothing: every shown value and both texts are converted and
    // checked first, then the name and description entries are written, then
    // the item file; when the item file cannot be written, pro_item.msg gets
    // its old bytes back. An item file changed on disk since it was opened is
    // overwritten only when the user says so.
    void saveButtonClick();

    // Asks whether to save when something shown differs from what was last
    // loaded or saved. True when the caller may go on (saved, discarded or
    // nothing to ask); a failing save throws.
    bool maybeSaveChanges();
    // After unsaved changes were discarded: the item as it is on disk again,
    // in the image (the window shows it at its next display).
    void revertUnsaved();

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

    // Builds every page now, not when an item first needs it: for tests that
    // look at pages of kinds no item has shown yet.
    void buildEveryPage();

    void _showOpenWindow();
    void _showConfig();
    void aboutButtonClick();

    // A new item from the one shown (its bytes as on disk, after the question
    // about unsaved changes): the name asked, the next ID of its folder's
    // items list, its name in pro_item.msg and its line in the list, written
    // together; then the new item is shown.
    void newButtonClick();

    QTabWidget* mainPages;
    QPushButton* saveButton;
    QPushButton* newButton;
    QLabel* statusLabel; // what the last save or new item wrote, for a few seconds

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Program& m_program;
    ProgramWindows& m_windows;
    bool m_shown = false;
    class QTimer* m_statusTimer;
    void showStatus(const QString& text, bool fades = true);

    QWidget* buildCommonPage();
    // The kind pages and the flags page are built into their tab's page the
    // first time an item needs them (ensurePage): most starts show none.
    void buildWeaponPage(QWidget* page);
    void buildArmorPage(QWidget* page);
    void buildContainerPage(QWidget* page);
    void buildDrugPage(QWidget* page);
    void buildAmmoPage(QWidget* page);
    void buildFlagsPage(QWidget* page);
    void ensurePage(int page);
    void bindPage(int page);
    std::array<bool, 7> m_pageBuilt{};
    void buildButtonRow();
    void bindHandlers();

    // A field of the item file and the one control that shows it, bound once.
    struct BoundField {
        const FieldSpec* layout;
        QLineEdit* field; // one of the three is set
        QComboBox* list;
        QCheckBox* check;
    };
    std::vector<BoundField> m_fields;
    // The perk rows of the flags page, each shown for its kind only.
    struct KindRow {
        Area block;
        QLabel* label;
        QWidget* control;
    };
    std::vector<KindRow> m_kindRows;
    QStringList m_savedValues; // what shownValues() gave when last loaded or saved

    // While values are being shown, the unsaved-changes mark waits for the end.
    int m_showing = 0;
    struct ShowingValues {
        TmainWindow& window;
        explicit ShowingValues(TmainWindow& w) : window(w) { ++window.m_showing; }
        ~ShowingValues() {
            if (--window.m_showing == 0)
                window.updateModified();
        }
    };

    void bindFields(QWidget* page);
    const BoundField& bound(FieldId id) const;
    static QWidget* controlOf(const BoundField& entry);
    // The block the item's kind code selects: the page shown and stored.
    std::optional<Area> shownBlock() const;
    QLineEdit* field(const char* name) const;
    QComboBox* list(const char* name) const;
    std::string keyText(QLineEdit* field) const; // a field's text as message-file bytes
    void showKindPages();
    void showKindPage(Area block);
    void showField(const BoundField& entry);
    void showNoItem();
    void updateCaption();
    QString layerNameOf(const std::string& path) const; // the layer a read path comes from
    ItemImage imageFromControls();
    std::int32_t numberIn(QLineEdit* field);
    void storeField(ItemImage& image, const BoundField& entry);
    void storeAttackModes(ItemImage& image);
    // The entries of the lists on pages built when needed, as last read; a
    // page built later shows these.
    std::vector<std::string> m_calibres, m_looks;
    std::array<std::vector<std::string>, 3> m_stats; // statList1 to 3
    void showCalibres();
    void showLooks();
    void showStats();

    // The values a save would write, as shown, to tell unsaved changes.
    QStringList shownValues() const;
    void markUnchanged();
    void updateModified();

    QLineEdit* itemIDfield;
    QLineEdit* textIDfield;
    QLineEdit* nameField;
    QPlainTextEdit* descField;
    QLineEdit* materialIDfield;
    QLineEdit* materialNameField;
    QComboBox* iTypeList;
    // On pages built when needed: null until then.
    QComboBox* atkMode1List = nullptr;
    QComboBox* atkMode2List = nullptr;
    QComboBox* fireFileList = nullptr;
    QComboBox* statList1 = nullptr;
    QComboBox* statList2 = nullptr;
    QComboBox* statList3 = nullptr;
    QLineEdit* damageTypeIDfield = nullptr;
    QLineEdit* damageTypeNameField = nullptr;
    QLineEdit* ammoTypeIDfield = nullptr;
    QLineEdit* ammoTypeNameFIeld = nullptr;
    QLineEdit* ammoIDfield = nullptr;
    QLineEdit* ammoNameField = nullptr;
    QLineEdit* fireArtIDField = nullptr;
    QLineEdit* fireArtNameField = nullptr;
};

} // namespace pw::ui
