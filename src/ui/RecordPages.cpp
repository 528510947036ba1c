// The pages of the prototypes that are not items, made from their types'
// tables: every field gets a control, placed by what it is.
#include "item/RecordType.h"
#include "ui/Controls.h"
#include "ui/FormInput.h"
#include "ui/RecordForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace pw::ui {
namespace {

// The labels of the rows whose stable names read poorly as labels.
struct RowLabel {
    // Compared after labelOfField has removed "base.", "bonus." or "skill.", so an entry written
    // with one of these prefixes would not be found.
    std::string_view name;
    const char* label;
};
// Names without an entry go to humanized, which knows no abbreviations: "aiPacket" would read "Ai
// packet" and "threshold.emp" would read "Emp".
constexpr RowLabel kRowLabels[] = {
    {"id", "Proto ID"},
    {"textId", "Text ID"},
    {"art", "Art"},
    {"light.radius", "Light radius"},
    {"light.intensity", "Light intensity"},
    {"headArt", "Head art"},
    {"aiPacket", "AI packet"},
    {"door.openFlags", "Open flags"},
    {"door.extra", "Second word"},
    {"stairs.destination", "Destination"},
    {"stairs.map", "Destination map"},
    {"elevator.type", "Elevator type"},
    {"elevator.level", "Elevator level"},
    {"ladder.destination", "Destination"},
    {"generic.extra", "Word"},
    {"flags.other", "Other flags"},
    {"flags.moreOther", "Other action flags"},
    {"critterFlags.other", "Other creature flags"},
    {"threshold.emp", "EMP"},
    {"resistance.emp", "EMP"},
};

// "hitPoints" reads "Hit points"; the part after the last dot, so that
// "base.threshold.fire" reads "Fire".
QString humanized(std::string_view stable) {
    if (const auto dot = stable.rfind('.'); dot != std::string_view::npos)
        stable.remove_prefix(dot + 1);
    QString label;
    for (char c : stable) {
        // Each capital after the first character starts a word of its own, so a run of capitals
        // falls apart: "maxHP" would read "Max h p". Only ASCII letters are recognised.
        if (c >= 'A' && c <= 'Z' && !label.isEmpty()) {
            label += u' ';
            label += QChar::fromLatin1(static_cast<char>(c - 'A' + 'a'));
        } else {
            label += QChar::fromLatin1(c);
        }
    }
    // A name that ends in a dot leaves nothing to capitalise, and indexing an empty string is not
    // allowed.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

// The table is searched with the dotted name, before humanized drops all but the last part.
// "base.resistance.emp" becomes "resistance.emp" and finds "EMP"; "base.threshold.fire" becomes
// "threshold.fire", finds nothing and reads "Fire".
QString labelOfField(const FieldSpec& field) {
    std::string_view name = field.name;
    for (const std::string_view prefix : {"base.", "bonus.", "skill."})
        if (name.starts_with(prefix))
            name.remove_prefix(prefix.size());
    for (const RowLabel& row : kRowLabels)
        if (row.name == name)
            return QString::fromLatin1(row.label);
    return humanized(name);
}

// The length is passed along because a string_view need not end in a null character.
QString textOf(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A flag's check box reads as its meaning says, up to its colon.
QString flagText(const FieldSpec& field) {
    // Without a colon find returns npos, and substr then takes the whole meaning. A meaning such
    // as "flat: no height" would give "Flat".
    QString text = textOf(field.meaning.substr(0, field.meaning.find(':')));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// The masked part of a flag word counts as a flag too, so that it lands on the flags page beside
// the check boxes of its word and not among the main page's numbers.
bool isFlag(const FieldSpec& field) {
    return field.coding == FieldCoding::Bit || field.coding == FieldCoding::Masked;
}

// buildMainPage leaves these out, and only a creature gets the pages that show them. A field of
// another type named with one of these prefixes would have no control.
bool isStatOrSkill(const FieldSpec& field) {
    return field.name.starts_with("base.") || field.name.starts_with("bonus.") ||
           field.name.starts_with("skill.");
}

// Chooses the column only. Within a column the rows keep the order of the type's table, which
// buildMainPage walks once.
bool onLeft(const FieldSpec& field) {
    return field.offset < 12 || field.isText() || field.name.starts_with("light.");
}

// The main page's caption by type.
QString mainCaption(const RecordType& type) {
    if (&type == &kCritterRecord)
        return QStringLiteral("Creature");
    QString caption = textOf(type.noun);
    // The noun must not be empty, as its first letter is changed in place.
    caption[0] = caption[0].toUpper();
    return caption;
}

// Returns the inner widget, which has no layout yet. Callers must put theirs there and not on the
// page, whose own layout already holds the scroll area. Being resizable, the area stretches the
// inner widget to its width and scrolls only what does not fit.
QWidget* scrolled(QWidget* page) {
    auto* area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The keyboard goes to its fields, which it scrolls into sight.
    area->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget(area);
    area->setWidget(inner);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return inner;
}

QLabel* rowLabel(QWidget* parent, QWidget* control, const QString& text) {
    auto* label = new QLabel(text, parent);
    labelControl(label, control);
    return label;
}

} // namespace

// removeTab takes a page out of the tabs without deleting it, so the pages are disposed of
// separately. Everything that points into them must be dropped in the same go, since their
// controls are about to be deleted. With m_type null, the changed handler and checkInput do
// nothing until buildPages sets it again. m_following stays, because those widgets are not on the
// pages.
void RecordForm::clearPages() {
    while (m_pages->count() > 0)
        m_pages->removeTab(0);
    // Out of the window now, gone once the event that built them is over.
    for (QWidget* page : m_pageWidgets) {
        page->hide();
        page->setParent(nullptr);
        page->deleteLater();
    }
    m_pageWidgets.clear();
    m_bound.clear();
    m_sums.clear();
    m_blocks.clear();
    m_statLabels.clear();
    m_badInput.clear();
    m_nameField = nullptr;
    m_descField = nullptr;
    m_picture = nullptr;
    m_type = nullptr;
}

// The object name goes to the outer page, while the widget returned is the one inside its scroll
// area. Each page must be listed in m_pageWidgets, or clearPages would not delete it and the tab
// order would miss its controls.
QWidget* RecordForm::addPage(const char* object, const QString& caption) {
    auto* page = new QWidget(m_pages);
    page->setObjectName(QString::fromLatin1(object));
    m_pages->addTab(page, caption);
    m_pageWidgets.push_back(page);
    return scrolled(page);
}

void RecordForm::buildPages(const RecordType& type) {
    clearPages();
    // Set after clearPages, which resets it, and before the pages are built: the statistics and
    // skill pages read the table through m_type.
    m_type = &type;
    buildMainPage(type);
    if (&type == &kCritterRecord) {
        // Primary statistics with age and gender, the derived ones beside.
        buildStatPage(QStringLiteral("Stats"), "statsPage",
                      {QStringLiteral("Primary"), {0, 1, 2, 3, 4, 5, 6, 33, 34}},
                      {QStringLiteral("Derived"), {7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}, true);
        // The four lists on the two statistics pages cover 0 to 34 once each. The main page skips
        // these fields, so an index left out here would leave its base and bonus without a
        // control. Without game names the rows here keep their built-in labels.
        buildStatPage(QStringLiteral("Defence"), "defencePage",
                      {QStringLiteral("Damage threshold"), {17, 18, 19, 20, 21, 22, 23}},
                      {QStringLiteral("Damage resistance %"), {24, 25, 26, 27, 28, 29, 30, 31, 32}},
                      false);
        buildSkillPage();
    }
    buildFlagsPage(type);
    // The tabs can be reached with the Tab key, but a click on one does not take the focus.
    m_pages->tabBar()->setFocusPolicy(Qt::TabFocus);
    // The keyboard goes from the last page's controls to the buttons.
    QWidget* last = nullptr;
    // Ends with the last widget, in the order findChildren gives, that accepts focus by Tab. The
    // following controls are then chained one after another behind it; if there is none, the chain
    // starts with the first of them.
    for (QWidget* page : m_pageWidgets)
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus)
                last = w;
    // This must run at each rebuild, since the control that the chain was tied to goes away with
    // the old pages.
    for (QWidget* next : m_following) {
        if (last)
            QWidget::setTabOrder(last, next);
        last = next;
    }
}

QLineEdit* RecordForm::numberRow(QWidget* parent, QFormLayout* form, const FieldSpec& field) {
    const std::string object(field.name);
    const QString label = labelOfField(field);
    auto* edit =
        makeField(parent, object.c_str(), label + QStringLiteral(":"), 11, textOf(field.meaning));
    // Only the address of the table entry is kept, so the type's fields must outlive the built
    // pages.
    Bound entry{&field};
    entry.edit = edit;
    QWidget* control = edit;
    // With a name the form's row holds the wrapper, not the edit itself. A later
    // labelForField(edit) then finds no label, which buildSkillPage allows for.
    if (field.naming != FieldNaming::None) {
        // The name beside the number, as the item pages show it.
        auto* row = new QWidget(parent);
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        edit->setMaximumWidth(90);
        line->addWidget(edit);
        // Setting this pointer is what makes showDocument fill in the name and lets eventFilter
        // step the number with Up and Down.
        entry.name =
            makeNameField(row, (object + "Name").c_str(), label + QStringLiteral(" name:"));
        entry.name->setAccessibleName(label + QStringLiteral(" name"));
        line->addWidget(entry.name, 1);
        control = row;
    }
    // The label is tied to the edit even when the row holds the wrapper, so it leads to the
    // control that takes the typing.
    form->addRow(rowLabel(parent, edit, label + QStringLiteral(":")), control);
    bind(entry);
    return edit;
}

void RecordForm::buildMainPage(const RecordType& type) {
    QWidget* page = addPage("recordMainPage", mainCaption(type));
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(6, 6, 6, 6);
    auto* left = new QFormLayout();
    auto* rightColumn = new QVBoxLayout();
    auto* right = new QFormLayout();
    // Rows as close as the item pages' rows, so that a creature's fit the smallest window.
    for (QFormLayout* form : {left, right})
        form->setVerticalSpacing(2);
    rightColumn->setSpacing(4);
    auto* leftColumn = new QVBoxLayout();
    leftColumn->addLayout(left);
    leftColumn->addStretch(1);
    columns->addLayout(leftColumn, 1);
    columns->addLayout(rightColumn, 1);
    rightColumn->addLayout(right);

    for (const FieldSpec& field : type.fields) {
        // Each group left out here has its place elsewhere: flags on their own page, a creature's
        // statistics and skills on theirs, and the fields of other areas in the block groups
        // below.
        if (isFlag(field) || isStatOrSkill(field) || field.area != type.firstArea())
            continue;
        QFormLayout* form = onLeft(field) ? left : right;
        // The two texts do not go through bind. They are not in m_bound, so checkInput names them
        // separately and each needs its own connection and event filter here.
        if (field.naming == FieldNaming::ItemName) {
            m_nameField = makeField(page, "recordNameField", QStringLiteral("Name:"), 255);
            form->addRow(rowLabel(page, m_nameField, QStringLiteral("Name:")), m_nameField);
            // nameShown is sent even when textEdited returns early because the form is being
            // filled, so whoever listens follows the field in both cases.
            connect(m_nameField, &QLineEdit::textChanged, this, [this] {
                textEdited(true);
                emit nameShown();
            });
            m_nameField->installEventFilter(this);
        } else if (field.naming == FieldNaming::ItemDescription) {
            m_descField = new QPlainTextEdit(page);
            m_descField->setObjectName(QStringLiteral("recordDescField"));
            m_descField->setProperty("label", QStringLiteral("Description:"));
            // Otherwise Tab would insert a tab character and the keyboard could not leave the
            // description with it.
            m_descField->setTabChangesFocus(true);
            m_descField->setMaximumHeight(70);
            form->addRow(rowLabel(page, m_descField, QStringLiteral("Description:")), m_descField);
            connect(m_descField, &QPlainTextEdit::textChanged, this, [this] { textEdited(false); });
            m_descField->installEventFilter(this);
        } else if (type.kindField && field.id == *type.kindField) {
            // The position in this list is the kind code: bind passes the picked index to setKind
            // and showField selects the stored code as an index. The order of the type's kinds
            // must therefore match their codes.
            QStringList names;
            for (const RecordKind& kind : type.kinds)
                names.append(textOf(kind.name));
            const std::string object(field.name);
            Bound entry{&field};
            entry.list =
                makeList(page, object.c_str(), labelOfField(field) + QStringLiteral(":"), names);
            setHint(entry.list, textOf(field.meaning));
            form->addRow(rowLabel(page, entry.list, labelOfField(field) + QStringLiteral(":")),
                         entry.list);
            bind(entry);
        } else {
            numberRow(page, form, field);
        }
    }
    // A block's fields in a group of their own, shown for its kinds only.
    for (const RecordPart& part : type.parts) {
        if (part.area == type.firstArea())
            continue;
        // Its caption names the kinds that have the block.
        QStringList kinds;
        for (const RecordKind& kind : type.kinds)
            if (kind.block == part.area)
                kinds.append(textOf(kind.name));
        // Built for every block whatever the record's kind is; showBlocks decides at each showing
        // which group is visible.
        auto* group =
            new QGroupBox(QStringLiteral("[ %1 ]").arg(kinds.join(QStringLiteral(", "))), page);
        auto* form = new QFormLayout(group);
        form->setVerticalSpacing(2);
        for (const FieldSpec& field : type.fields)
            if (field.area == part.area)
                if (QLineEdit* edit = numberRow(group, form, field)) {
                    // "Destination" of stairs and of ladders: told apart by their kinds.
                    const QString named = shortLabel(edit) + QStringLiteral(" (") +
                                          kinds.join(QStringLiteral(", ")) + u')';
                    // Changed only after numberRow has set the plain label, and only for undo
                    // steps and messages. The visible row label stays short because the group's
                    // caption already names the kinds.
                    edit->setProperty("label", named + u':');
                    edit->setAccessibleName(named);
                }
        rightColumn->addWidget(group);
        m_blocks.push_back({part.area, group});
    }
    if (&type == &kCritterRecord) {
        auto* group = new QGroupBox(QStringLiteral("[ Picture ]"), page);
        auto* layout = new QVBoxLayout(group);
        m_picture = new QLabel(group);
        m_picture->setObjectName(QStringLiteral("critterPicture"));
        m_picture->setAlignment(Qt::AlignCenter);
        m_picture->setWordWrap(true);
        m_picture->setMinimumSize(120, 60);
        layout->addWidget(m_picture);
        // The picture takes the height left in the column. Types without one get a stretch
        // instead, which keeps their rows at the top.
        rightColumn->addWidget(group, 1);
    }
    if (!m_picture)
        rightColumn->addStretch(1);
}

void RecordForm::buildStatPage(const QString& caption, const char* object, const StatColumn& left,
                               const StatColumn& right, bool gameNames) {
    QWidget* page = addPage(object, caption);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const QString heads[] = {QStringLiteral("Base"), QStringLiteral("Bonus"),
                             QStringLiteral("Sum")};
    int rows = 0;
    for (int half = 0; half < 2; ++half) {
        const StatColumn& stats = half == 0 ? left : right;
        // Each half takes four columns, for label, base, bonus and sum, and the fifth separates
        // them: the left half uses 0 to 3 and the right half 5 to 8.
        const int column = half * 5;
        auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(stats.title), page);
        grid->addWidget(title, 0, column, Qt::AlignLeft);
        for (int i = 0; i < 3; ++i)
            grid->addWidget(new QLabel(heads[i], page), 0, column + 1 + i, Qt::AlignCenter);
        int row = 1;
        for (const int stat : stats.stats) {
            const FieldSpec* base = nullptr;
            const FieldSpec* bonus = nullptr;
            // Statistic 4 has its base at 48 + 16 = 64 and its bonus at 188 + 16 = 204. The name
            // prefix is tested as well as the offset. Every index given to this page must have
            // both fields in the type's table, since both are used below without a test.
            for (const FieldSpec& f : m_type->fields) {
                if (f.offset == 48 + 4 * stat && f.name.starts_with("base."))
                    base = &f;
                if (f.offset == 188 + 4 * stat && f.name.starts_with("bonus."))
                    bonus = &f;
            }
            const QString label = labelOfField(*base);
            // Thresholds and resistances share their rows' labels: their column names them.
            const QString named = gameNames ? label : stats.title + QStringLiteral(", ") + label;
            auto* shownLabel = new QLabel(label + QStringLiteral(":"), page);
            grid->addWidget(shownLabel, row, column, Qt::AlignRight);
            QLineEdit* edits[2] = {};
            const FieldSpec* pair[2] = {base, bonus};
            for (int i = 0; i < 2; ++i) {
                const std::string name(pair[i]->name);
                edits[i] = makeField(
                    page, name.c_str(),
                    named + (i == 0 ? QStringLiteral(" (base):") : QStringLiteral(" (bonus):")), 11,
                    textOf(pair[i]->meaning));
                edits[i]->setAccessibleName(
                    named + (i == 0 ? QStringLiteral(" (base)") : QStringLiteral(" (bonus)")));
                edits[i]->setMaximumWidth(70);
                grid->addWidget(edits[i], row, column + 1 + i);
                Bound entry{pair[i]};
                entry.edit = edits[i];
                bind(entry);
            }
            shownLabel->setBuddy(edits[0]);
            // Cutting the five characters of "base." turns "base.threshold.fire" into
            // "sum.threshold.fire". The sum is not bound, as it is no field of the record;
            // showDocument fills it through m_sums.
            auto* sum = makeNameField(page, ("sum." + std::string(base->name.substr(5))).c_str(),
                                      named + QStringLiteral(" (sum):"));
            sum->setAccessibleName(named + QStringLiteral(" (sum)"));
            sum->setMaximumWidth(70);
            grid->addWidget(sum, row, column + 3);
            m_sums.push_back({base->id, bonus->id, sum});
            // Only labels listed here are renamed by nameStats, which finds the matching bonus
            // from the base's offset.
            if (gameNames)
                m_statLabels.emplace_back(base->id, shownLabel);
            ++row;
        }
        // Row 0 holds the heads, so nine statistics on the left end at 10 and ten on the right at
        // 11. The larger number is the first free row, which takes the spare height below.
        rows = std::max(rows, row);
    }
    // Column 4 is the gap between the halves, and column 9, right of everything, takes the spare
    // width so that the number fields stay together.
    grid->setColumnMinimumWidth(4, 16);
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(9, 1);
}

void RecordForm::buildSkillPage() {
    QWidget* page = addPage("skillsPage", QStringLiteral("Skills"));
    auto* columns = new QHBoxLayout(page);
    QFormLayout* forms[2] = {new QFormLayout(), new QFormLayout()};
    for (QFormLayout* form : forms)
        form->setVerticalSpacing(2);
    columns->addLayout(forms[0]);
    columns->addSpacing(16);
    columns->addLayout(forms[1]);
    columns->addStretch(1);
    int n = 0;
    for (const FieldSpec& field : m_type->fields) {
        if (!field.name.starts_with("skill."))
            continue;
        // The first nine skills of the table go to the left form, the rest to the right.
        QFormLayout* form = forms[n++ < 9 ? 0 : 1];
        QLineEdit* edit = numberRow(page, form, field);
        edit->setMaximumWidth(70);
        // The label is found only if numberRow put the edit itself into the row. Otherwise the
        // result is null and the skill keeps its built-in label.
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(edit)))
            m_statLabels.emplace_back(field.id, label);
    }
}

void RecordForm::buildFlagsPage(const RecordType& type) {
    QWidget* page = addPage("recordFlagsPage", QStringLiteral("Flags"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    // The flags' numbers in file order: the flags, the action flags, a creature's own.
    std::vector<int> offsets;
    // Collects each flag word's offset once, in the order the table first mentions it. The
    // captions below are matched by that position alone, so reordering the table would move them
    // to other words.
    for (const FieldSpec& field : type.fields)
        if (isFlag(field) &&
            std::find(offsets.begin(), offsets.end(), field.offset) == offsets.end())
            offsets.push_back(field.offset);
    const QString captions[] = {QStringLiteral("[ Flags ]"), QStringLiteral("[ Actions ]"),
                                QStringLiteral("[ Creature flags ]")};
    constexpr int kColumns = 4;
    for (std::size_t g = 0; g < offsets.size(); ++g) {
        // A word beyond the three captions still gets a group, only without a title.
        auto* group = new QGroupBox(g < 3 ? captions[g] : QString(), page);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setVerticalSpacing(0);
        int at = 0;
        for (const FieldSpec& field : type.fields) {
            if (!isFlag(field) || field.offset != offsets[g] || field.coding != FieldCoding::Bit)
                continue;
            const std::string object(field.name);
            Bound entry{&field};
            entry.check = makeCheck(group, object.c_str(), flagText(field), textOf(field.meaning));
            // Fills the rows from the left: the sixth check box, with at = 5, goes to row 1,
            // column 1.
            grid->addWidget(entry.check, at / kColumns, at % kColumns);
            bind(entry);
            ++at;
        }
        auto* rest = new QFormLayout();
        rest->setHorizontalSpacing(6);
        // Comes after the check boxes, whose count fixes the row below. numberRow binds the edit,
        // and showField writes the masked value there in hexadecimal.
        for (const FieldSpec& field : type.fields)
            if (field.offset == offsets[g] && field.coding == FieldCoding::Masked)
                numberRow(group, rest, field)->setMaximumWidth(110);
        // Rounding up gives the first row below the check boxes: five of them fill rows 0 and 1,
        // and (5 + 3) / 4 = 2. Four give row 1, and none gives row 0.
        grid->addLayout(rest, (at + kColumns - 1) / kColumns, 0, 1, kColumns);
        layout->addWidget(group);
    }
    layout->addStretch(1);
}

} // namespace pw::ui
