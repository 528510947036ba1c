#pragma once

#include "item/ItemArea.h"
#include "item/ItemFields.h"
#include "ui/FormInput.h"
#include "ui/MainWindowParts.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace pw::ui {

class Program;
class RecordDocument;

// The pages of the main window over the open record: each field's control
// shows the document and turns what the user does into the document's edits.
// It holds no value of its own: what the document does not hold (a page of
// another kind) is not shown, and a text that is no value of its field (not
// a number, out of its range) stays in its control, marked, until Save names it.
class TitemForm : public QObject {
    Q_OBJECT
  public:
    TitemForm(Program& program, QTabWidget* pages, QWidget* window);

    // A page, built the first time it is asked for: most starts show none
    // but the common page. `buttons` go after its controls in the keyboard order.
    QWidget* page(Page page);
    void buildEveryPage();
    // The widgets that come after the pages in the keyboard order.
    void setFollowingControls(std::vector<QWidget*> controls) { m_following = std::move(controls); }

    // Shows the document: every control, its related names and the pages of
    // its kind. A failing name lookup does not stop it: every value is
    // shown, then the first failure is raised.
    void displayItem();
    // The texts of the record just opened, looked up at its text ID.
    void lookUpOpenedTexts();
    // Throws the error of the first control whose text is no value of its
    // field, with the field named, after showing it to the user.
    void checkInput();

    // The user picked another item type (the kind's rule is the core's).
    void iTypeListChange(int index);

    // Related names, looked up whenever an identifier field changes.
    void setNameDesc();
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

    // The fills of the lists from the text files.
    void fillAmmoTypeList();
    void fillGroundArtList();
    void fillInvenArtList();
    void fillLooksLists();
    void fillStatLists();

    QLineEdit* nameField = nullptr;
    QPlainTextEdit* descField = nullptr;

  signals:
    // The name shown changed (the caption shows it).
    void nameShown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Program& m_program;
    RecordDocument& m_document;
    QTabWidget* m_pages;
    QWidget* m_window;
    std::array<QWidget*, kPageCount> m_pageWidgets{};
    std::array<bool, kPageCount> m_pageBuilt{};
    std::vector<QWidget*> m_following;

    QWidget* buildCommonPage(QWidget* page);
    void buildWeaponPage(QWidget* page);
    void buildArmorPage(QWidget* page);
    void buildContainerPage(QWidget* page);
    void buildDrugPage(QWidget* page);
    void buildAmmoPage(QWidget* page);
    void buildFlagsPage(QWidget* page);
    void buildOtherFields(QWidget* page, Page which);
    void bindPage(Page page);

    // A field of the record and the one control that shows it, bound once.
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
    // Fields whose text is no value of theirs, with the reason.
    BadInput m_badInput;
    // What each control last showed of the document, by field: a control is
    // set again only when the document's value differs, so that text being
    // typed (" 42", "$2A", "abc") stays as typed.
    QHash<int, std::optional<std::int64_t>> m_shownValues;
    ShownTexts m_shownTexts;
    // Between opening a record and its display, which looks its texts up.
    bool m_openPending = false;

    // While the form shows the document, what it sets is no user's edit.
    int m_showing = 0;

    void bindFields(QWidget* page);
    const BoundField* bound(FieldId id) const;
    static QWidget* controlOf(const BoundField& entry);
    QString labelFor(const BoundField& entry) const;
    QLineEdit* field(const char* name) const;
    QComboBox* list(const char* name) const;
    std::string keyText(QLineEdit* field) const; // a field's text as message-file bytes

    // From the document to the controls.
    void showDocument();
    void showField(const BoundField& entry);
    void showPages();
    void showNoItem();
    void lookUpNames();
    // From the controls to the document.
    void fieldEdited(const BoundField& entry);
    void listPicked(const BoundField& entry, int index);
    void attackModePicked(FieldId id, int index);
    void textEdited(FieldId id);

    // The entries of the lists on pages built when needed, as last read; a
    // page built later shows these.
    std::vector<std::string> m_calibres, m_looks;
    std::array<std::vector<std::string>, 3> m_stats; // statList1 to 3
    void showCalibres();
    void showLooks();
    void showStats();

    QLineEdit* itemIDfield = nullptr;
    QLineEdit* textIDfield = nullptr;
    QLineEdit* materialIDfield = nullptr;
    QLineEdit* materialNameField = nullptr;
    QComboBox* iTypeList = nullptr;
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
