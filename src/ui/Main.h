#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace pw::ui {

class Program;
class RecordForm;
class TitemForm;
struct ProgramWindows;

// The main window's shell: the menu bar and its actions, the pages of the
// open record (TitemForm) and the button row. It shows the program's record
// document and saves it; the form alone turns what the user does into edits.
class TmainWindow : public QWidget {
    Q_OBJECT
  public:
    TmainWindow(Program& program, ProgramWindows& windows, QWidget* parent = nullptr);

    // Reads the settings and fills the lists; runs once, at the first showing.
    void _mainWindowShow();
    // After the open window: the record read, its texts looked up and shown,
    // or no record when the read failed (nothing of the previous one stays on
    // screen). Nothing shown is unsaved then.
    void showOpenedItem();
    // The user picked another item type.
    void iTypeListChange(int index);
    // All or nothing: every value and both texts are checked first, then the
    // item file, then its name and description; when one cannot be written,
    // neither is. An item file changed on disk or deleted since it was opened
    // is written only when the user says so.
    void saveButtonClick();

    // Asks whether to save when the record has changes. True when the caller
    // may go on (saved, discarded or nothing to ask); a failing save throws.
    bool maybeSaveChanges();
    // After unsaved changes were discarded: the item as it is on disk again
    // (the window shows it at its next display).
    void revertUnsaved();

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
    TitemForm& form() { return *m_form; }
    RecordForm& recordForm() { return *m_recordForm; }

    void _showOpenWindow();
    void _showConfig();
    // The table of the open window's folder (Ctrl+T).
    void _showTable();
    void aboutButtonClick();
    // A new item from the one shown (NewItemFlow.cpp).
    void newButtonClick();

    QTabWidget* mainPages;
    QTabWidget* recordPages; // in the place of mainPages while a record of another type is shown
    QPushButton* saveButton;
    QPushButton* newButton;
    QLabel* statusLabel; // what the last save or new item wrote, for a few seconds

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    Program& m_program;
    ProgramWindows& m_windows;
    TitemForm* m_form;
    RecordForm* m_recordForm;
    QTabWidget* shownPages() const;
    void showPagesOfType();
    QMenuBar* m_menuBar;
    bool m_shown = false;
    class QTimer* m_statusTimer;
    QString m_statusText;
    bool m_statusFades = false;
    void showStatus(const QString& text, bool fades = true);
    void placeStatus();

    // Every command of the window, registered once; buttons, menus and keys
    // trigger these.
    QAction* m_openAction;
    QAction* m_saveAction;
    QAction* m_newAction;
    QAction* m_quitAction;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QAction* m_configAction;
    QAction* m_tableAction;
    QAction* m_helpAction;
    QAction* m_aboutAction;
    void buildActions();
    QWidget* buildButtonRow();

    void updateModified();
    void updateCaption();
    void updateEnabled();
    QString layerNameOf(const std::string& path) const; // the layer a read path comes from
};

} // namespace pw::ui
