#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidgetItem;
class QPlainTextEdit;
class QWidget;

namespace pw::ui {

// Shows `hint` as the control's tool tip and gives it to screen readers as
// its description, which not every control takes from the tool tip.
void setHint(QWidget* control, const QString& hint);
void setHint(QListWidgetItem* entry, const QString& hint);

// A one-line field whose typing limit stops typing only: text set from code
// is shown in full, and a longer text can still be shortened.
QLineEdit* makeField(QWidget* parent, const char* name, const QString& label, int typingLimit,
                     const QString& hint = {});

// A read-only name field that the Tab key passes over.
QLineEdit* makeNameField(QWidget* parent, const char* name, const QString& label);

// A drop-down list to pick from, with no typing.
QComboBox* makeList(QWidget* parent, const char* name, const QString& label,
                    const QStringList& entries = {}, int visibleRows = 0);

// The box's text with its line breaks as "\n". Unlike toPlainText(), which
// turns a no-break space into a blank, it keeps every character of the game's
// text, so a description shown and saved again finds its line.
QString plainTextOf(const QPlainTextEdit* box);

// The label the user sees beside a control, for messages that name it.
QString labelOf(const QWidget* control);

// Selects entry `index`, or shows nothing when the list has no such entry.
// Runs no handler: handlers are bound to user picks only.
void setListIndex(QComboBox* list, int index);

// Replaces the entries by game texts; afterwards no entry is selected.
void setListEntries(QComboBox* list, const std::vector<std::string>& entries);

// A captioned group at a fixed place, with a grid for its rows.
QGridLayout* makeGroup(QWidget* page, const QString& caption, int left, int top, int width,
                       int height);

// A check box for one flag; its text is its label.
QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text,
                     const QString& hint = {});

// Makes `label` the label of `control`: its buddy, and the control's name for
// screen readers, the label's text without the colon. A name the control was
// given before is kept: it tells apart labels that repeat in one window.
void labelControl(QLabel* label, QWidget* control);

// Adds "label control" at a grid cell pair (column pair `pair`), the label
// being the control's (see labelControl); a wide label may reach left over
// `labelSpan` columns. Returns the label.
QLabel* addRow(QGridLayout* grid, int row, int pair, QWidget* control, int labelSpan = 1);

} // namespace pw::ui
