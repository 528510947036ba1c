#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pw {
class FieldNamer;
struct RecordType;
} // namespace pw

namespace pw::ui {

class Program;
class RecordTable;
struct ProgramWindows;
struct TableColumn;

// The prototypes of a folder as one table, one type at a time (the type the
// folder's name says, else the one most of its files are): sorted by any
// column, filtered with the command line's language, edited cell by cell or a
// column at once for many rows, every edit one undo step, saved together. The
// record the main window has open is the same document in both windows.
class TtableWindow : public QWidget {
    Q_OBJECT
  public:
    TtableWindow(Program& program, ProgramWindows& windows, QWidget* parent = nullptr);
    ~TtableWindow() override;

    // Lists `folder` (the open window's: a folder, one inside an archive, or
    // with layers one inside the game) into the table, after asking about
    // unsaved rows. Throws Error naming the folder when it cannot be listed.
    void showFolder(const QString& folder);
    // The filter line changed: the rows it keeps, or its error under it.
    void filterFieldChange();
    // Sets the chosen column of every selected row: a value, or += -= *=.
    void setColumnClick();
    // Writes every changed record through one batch commit.
    void saveButtonClick();
    // The two selected rows side by side, the fields that differ marked.
    void compareButtonClick();
    void columnsButtonClick();
    // Opens the current row's record in the main window.
    void openCurrentRow();
    // Asks whether to save changed rows; true when the caller may go on.
    bool maybeSaveChanges();
    // After the main window saved `path`: the row shows it as written.
    void recordSaved(const std::string& path);
    // After the main window showed the record it opened: its row, if the
    // table has it, shows that document from now on.
    void recordShown();

    RecordTable& table() { return *m_table; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Program& m_program;
    ProgramWindows& m_windows;
    std::unique_ptr<FieldNamer> m_namer;
    RecordTable* m_table;
    QString m_folder;
    QLineEdit* filterField;
    QLabel* filterError;
    QLabel* rowCount;
    QTableView* recordTable;
    QPushButton* saveButton;

    std::vector<TableColumn> chosenColumns(const RecordType& type) const;
    void storeColumns(const std::vector<TableColumn>& columns);
    void updateCount();
    void updateCaption();
    std::vector<std::size_t> selectedRecords() const;
};

} // namespace pw::ui
