#pragma once

#include "item/RecordFields.h"
#include "ui/FormInput.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace pw {
class FieldNamer;
struct RecordType;
} // namespace pw

namespace pw::ui {

class Program;
class RecordDocument;

// The pages of the main window over a prototype that is not an item: a
// creature, scenery, a wall, a tile or a misc object. Its pages are made from
// the record type's table, so that every field of the type has a control;
// like the item form it holds no value of its own and hands every edit to
// the document, whose rules check it.
class RecordForm : public QObject {
    Q_OBJECT
  public:
    RecordForm(Program& program, QTabWidget* pages, QWidget* window);
    ~RecordForm() override;

    // Shows the record just opened: its type's pages (made anew for another
    // type), its texts looked up at its text ID, every value and its name.
    // A failing lookup does not stop it: all is shown, then a failure to read
    // the record's message file is raised, one of a file that only names
    // numbers reported by namesMissing.
    void displayRecord();
    // Throws the error of the first control whose text is no value of its
    // field, with the field named, after showing it to the user.
    void checkInput();
    // The widgets that come after the pages in the keyboard order.
    void setFollowingControls(std::vector<QWidget*> controls) { m_following = std::move(controls); }

    // The record type whose pages are built; null before the first.
    const RecordType* builtType() const { return m_type; }
    QLineEdit* nameField() const { return m_nameField; }

  signals:
    // The name shown changed (the caption shows it).
    void nameShown();
    // A text file that names numbers could not be read: `reason` says which.
    // The record is shown all the same, those names empty.
    void namesMissing(const QString& reason);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A field and the control that shows it; numbers may have a name beside.
    struct Bound {
        const FieldSpec* field;
        QLineEdit* edit = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* list = nullptr; // the selector: a scenery's subtype
        QLineEdit* name = nullptr;
    };
    // A statistic's sum of base and bonus, shown beside them.
    struct Sum {
        FieldId base;
        FieldId bonus;
        QLineEdit* shown;
    };
    // A block's fields, shown while the record's selector chooses it.
    struct BlockGroup {
        Area block;
        QGroupBox* group;
    };

    Program& m_program;
    RecordDocument& m_document;
    QTabWidget* m_pages;
    const RecordType* m_type = nullptr;
    std::vector<QWidget*> m_pageWidgets;
    std::vector<Bound> m_bound;
    std::vector<Sum> m_sums;
    std::vector<BlockGroup> m_blocks;
    std::vector<std::pair<FieldId, QLabel*>> m_statLabels; // named from stat.msg and skill.msg
    std::vector<QWidget*> m_following;
    QLineEdit* m_nameField = nullptr;
    QPlainTextEdit* m_descField = nullptr;
    QLabel* m_picture = nullptr;
    std::unique_ptr<FieldNamer> m_namer;

    BadInput m_badInput;
    QHash<int, std::optional<std::int64_t>> m_shownValues;
    ShownTexts m_shownTexts;
    std::optional<std::string> m_shownPicture; // the art list line the picture shows
    std::vector<std::string> m_nameFailures;   // of the names last shown
    bool m_openPending = false;
    int m_showing = 0;

    // RecordPages.cpp: the pages of a type.
    void buildPages(const RecordType& type);
    QWidget* addPage(const char* object, const QString& caption);
    void buildMainPage(const RecordType& type);
    // A column of statistics with their base, bonus and sum: their indices.
    struct StatColumn {
        QString title;
        std::vector<int> stats;
    };
    // `gameNames`: the rows are named from stat.msg when it has them.
    void buildStatPage(const QString& caption, const char* object, const StatColumn& left,
                       const StatColumn& right, bool gameNames);
    void buildSkillPage();
    void buildFlagsPage(const RecordType& type);
    QLineEdit* numberRow(QWidget* parent, QFormLayout* form, const FieldSpec& field);
    void bind(Bound entry);
    void clearPages();

    const Bound* bound(FieldId id) const;
    QString labelFor(const Bound& entry) const;
    void showDocument();
    void showField(const Bound& entry);
    void showName(const Bound& entry, std::vector<std::string>& failures);
    void showBlocks();
    void showPicture();
    void lookUpTexts();
    void nameStats();
    void fieldEdited(const Bound& entry);
    void textIdEdited(const Bound& entry);
    void textEdited(bool name);
};

} // namespace pw::ui
