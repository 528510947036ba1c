// The form between the open record, when it is no item, and the main window's
// controls: each field of its type's table shown from the document, and
// every edit of a control handed to the document, which checks it.
#include "ui/RecordForm.h"

#include "art/PicturePlaces.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "item/FieldNamer.h"
#include "item/RecordType.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/FormInput.h"
#include "ui/ItemPictures.h"
#include "ui/Program.h"
#include "ui/RecordDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace pw::ui {

// No page or control exists yet: displayRecord builds them for the first record, which is why
// m_type may still be null in the handlers here.
RecordForm::RecordForm(Program& program, QTabWidget* pages, QWidget* window)
    : QObject(window), m_program(program), m_document(program.document()), m_pages(pages) {
    // What was last shown belongs to the previous record. Kept, it could make showField skip a
    // control whose new value happens to equal the old one.
    connect(&m_document, &RecordDocument::opened, this, [this] {
        m_shownValues.clear();
        m_shownTexts.reset();
        m_openPending = true;
    });
    // Between opened and displayRecord the built pages may be those of another type and m_namer
    // may still read for the old record, so a change in that gap is not drawn. displayRecord
    // clears the flag and draws everything itself.
    connect(&m_document, &RecordDocument::changed, this, [this] {
        if (!m_openPending && m_type && m_document.isOpen() && !m_document.isItem())
            guard([this] { showDocument(); });
    });
}

// Defined here because m_namer is a unique_ptr to FieldNamer, which the header only declares;
// destroying it needs the complete type.
RecordForm::~RecordForm() = default;

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
    if (leaveUndoToTheRecord(event))
        return true;
    // Up and Down step a number that has a name beside it, so that the names
    // of the next and previous ones are a key away.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // Only an edit that bind received with a name beside it matches. For other controls the key
    // falls through to their own handling, such as moving the cursor in the description.
    for (const Bound& entry : m_bound) {
        if (entry.edit != watched || !entry.name)
            continue;
        std::int64_t value = 0;
        try {
            value = typedValue(*entry.field, entry.edit->text());
        } catch (const Error&) {
            return false; // marked already; Save names it
        }
        // The step starts from the text on screen and is computed in 64 bits, so one past a 32-bit
        // limit is still a plain number that the range test can refuse. The new text raises
        // textChanged and so takes the same path as typing. At a limit the text stays, but the key
        // is still consumed.
        const std::int64_t next = value + (key == Qt::Key_Up ? 1 : -1);
        if (next >= entry.field->min() && next <= entry.field->max())
            entry.edit->setText(QString::number(next));
        return true;
    }
    return false;
}

// The pointer goes into m_bound, so it holds only until the next bind or clearPages. Null means
// that no control of the built pages is bound to the field.
const RecordForm::Bound* RecordForm::bound(FieldId id) const {
    for (const Bound& entry : m_bound)
        if (entry.field->id == id)
            return &entry;
    return nullptr;
}

// This text becomes the `what` of the undo step. The cast gives both branches of the conditional
// one pointer type.
QString RecordForm::labelFor(const Bound& entry) const {
    if (entry.check)
        return entry.check->text();
    return shortLabel(entry.edit ? static_cast<QWidget*>(entry.edit) : entry.list);
}

// The handlers capture the field's ID and look the entry up again when they run: a reference into
// m_bound would dangle once a later push_back moved the vector. The entry is copied here, so its
// pointers, the name field included, must be set before the call.
void RecordForm::bind(Bound entry) {
    m_bound.push_back(entry);
    const FieldId id = entry.field->id;
    if (entry.edit) {
        // setText from showField raises textChanged too. Without the m_showing test, displaying a
        // record would hand its values back to the document as edits.
        connect(entry.edit, &QLineEdit::textChanged, this, [this, id] {
            if (m_showing > 0)
                return;
            const Bound& b = *bound(id);
            if (b.field->id == m_type->textIdField)
                guard([&] { textIdEdited(b); });
            else
                fieldEdited(b);
        });
        entry.edit->installEventFilter(this);
    } else if (entry.check) {
        connect(entry.check, &QCheckBox::toggled, this, [this, id](bool on) {
            if (m_showing == 0)
                guard([&] { m_document.setField(id, on ? 1 : 0, labelFor(*bound(id))); });
        });
    } else if (entry.list) {
        // User picks only: an index set from code runs nothing.
        connect(entry.list, &QComboBox::activated, this, [this, id](int index) {
            // The index is passed as the kind code, which works because buildMainPage fills the
            // list in the order of the type's kinds. When the document refuses the pick, the list
            // already shows it, so it is put back to the record's kind before the error goes on to
            // guard.
            guard([&] {
                try {
                    m_document.setKind(index, labelFor(*bound(id)));
                } catch (...) {
                    const QSignalBlocker blocker(bound(id)->list);
                    setListIndex(bound(id)->list, m_document.kindCode());
                    throw;
                }
            });
        });
    }
}

// --- from the controls to the document ---

void RecordForm::fieldEdited(const Bound& entry) {
    // Both a text that is no value and a value the document refuses end in the same mark. The
    // record keeps its last good value while the control keeps what was typed.
    try {
        m_document.setField(entry.field->id, typedValue(*entry.field, entry.edit->text()),
                            labelFor(entry));
        m_badInput.mark(entry.edit, {});
    } catch (const Error& e) {
        // Kept as typed and marked; Save names it.
        m_badInput.mark(entry.edit, QString::fromStdString(e.what()));
    }
}

// Errors take two ways out. A bad number or a refused change marks the control, while a failure to
// look up the texts at the new ID leaves this method and reaches the guard in bind, with the
// record unchanged.
void RecordForm::textIdEdited(const Bound& entry) {
    std::int32_t id = 0;
    try {
        id = strToInt(entry.edit->text().toStdString());
    } catch (const Error& e) {
        m_badInput.mark(entry.edit, QString::fromStdString(e.what()));
        return;
    }
    // The texts at the new key come with it, as one change.
    std::string name = m_namer->recordName(*m_type, id);
    std::string description = m_namer->recordDescription(*m_type, id);
    try {
        m_document.setTextId(id, std::move(name), std::move(description), labelFor(entry));
        m_badInput.mark(entry.edit, {});
    } catch (const Error& e) {
        m_badInput.mark(entry.edit, QString::fromStdString(e.what()));
    }
}

void RecordForm::textEdited(bool name) {
    if (m_showing > 0)
        return;
    QWidget* control = name ? static_cast<QWidget*>(m_nameField) : m_descField;
    const FieldSpec* field = nullptr;
    // The control exists only because buildMainPage met a field with this naming in the same
    // table, so the search finds one.
    for (const FieldSpec& f : m_type->fields)
        if (f.naming == (name ? FieldNaming::ItemName : FieldNaming::ItemDescription))
            field = &f;
    try {
        const QString shown = name ? m_nameField->text() : plainTextOf(m_descField);
        m_document.setText(field->id, fromUi(shown, labelOf(control)), shortLabel(control));
        m_badInput.mark(control, {});
    } catch (const Error& e) {
        m_badInput.mark(control, QString::fromStdString(e.what()));
    }
}

void RecordForm::checkInput() {
    if (!m_type)
        return;
    m_badInput.checkText(m_nameField);
    m_badInput.checkText(m_descField);
    // Fields the record's bytes do not reach are passed over: showField has emptied and disabled
    // their controls, so their text says nothing about the record.
    for (const Bound& entry : m_bound)
        if (entry.edit && m_document.has(entry.field->id))
            m_badInput.checkField(m_pages, entry.edit);
}

// --- from the document to the controls ---

void RecordForm::displayRecord() {
    m_openPending = false;
    // Cleared even when the pages are reused for a record of the same type, since their controls
    // still hold the previous record's values.
    m_shownValues.clear();
    m_shownTexts.reset();
    m_shownPicture.reset();
    const RecordType& type = m_document.recordType();
    // Types are told apart by address, so the document must hand out the same RecordType object
    // for every record of a type.
    if (m_type != &type)
        buildPages(type);
    // The names come from the files as they are now.
    m_namer = std::make_unique<FieldNamer>(m_program.paths());
    std::exception_ptr failure;
    // Runs a step and keeps only the first failure, so that the later steps still happen and the
    // error is raised once everything is on screen.
    auto run = [&](auto step) {
        try {
            step();
        } catch (const std::exception&) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    // The texts go into the document before showDocument reads them from there.
    run([&] { lookUpTexts(); });
    std::vector<std::string> unnamed;
    try {
        nameStats();
    } catch (const Error& e) {
        unnamed.push_back(e.what()); // the rows keep their own labels
    }
    run([&] { showDocument(); });
    m_pages->setCurrentIndex(0);
    // A failure kept by run leaves here, so in that case namesMissing is not emitted.
    if (failure)
        std::rethrow_exception(failure);
    // A text file that only names numbers (heads.lst, skill.msg) is missing
    // from many set-ups: said once, beside the tabs, rather than in a box.
    unnamed.insert(unnamed.end(), m_nameFailures.begin(), m_nameFailures.end());
    // Only the first reason is told. One from nameStats comes before those that showDocument left
    // in m_nameFailures.
    if (!unnamed.empty())
        emit namesMissing(QString::fromStdString(unnamed.front()));
}

void RecordForm::lookUpTexts() {
    const auto textId = static_cast<std::int32_t>(m_document.get(m_type->textIdField));
    std::string name;
    std::string description;
    std::exception_ptr failure;
    try {
        name = m_namer->recordName(*m_type, textId);
        description = m_namer->recordDescription(*m_type, textId);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Reached after a failure too, with whatever was read: if the name was found and the
    // description failed, the name is kept and the description is empty. The failure is raised
    // only afterwards, for displayRecord to keep.
    m_document.setOpenedTexts(std::move(name), std::move(description));
    if (failure)
        std::rethrow_exception(failure);
}

void RecordForm::nameStats() {
    // The statistics and skills by the game's own names, when its files have them.
    for (const auto& [id, label] : m_statLabels) {
        const FieldSpec& field = fieldSpec(id);
        const bool skill = field.name.starts_with("skill.");
        // Entries are 4 bytes apart, statistics from offset 48 and skills from 328: offset 64
        // gives statistic (64 - 48) / 4 = 4, and offset 340 gives skill 3.
        const int index = skill ? (field.offset - 328) / 4 : (field.offset - 48) / 4;
        // Without a path for the message file, or with an empty name in it, the row keeps the
        // label it was built with.
        if ((skill ? m_program.paths().skillMsgFile : m_program.paths().statMsgFile).empty())
            continue;
        const std::string name = skill ? m_namer->skillName(index) : m_namer->statName(index);
        if (name.empty())
            continue;
        const QString shown = toUi(name);
        label->setText(shown + QStringLiteral(":"));
        // Undo and messages name the field as the row does.
        auto rename = [&](FieldId of, const QString& suffix) {
            if (const Bound* entry = bound(of)) {
                entry->edit->setProperty("label", shown + suffix + QStringLiteral(":"));
                entry->edit->setAccessibleName(shown + suffix);
            }
        };
        if (skill) {
            rename(id, QString());
        } else {
            rename(id, QStringLiteral(" (base)"));
            // A bonus lies 140 bytes after its base: the base at 64 has its bonus at 204.
            // buildStatPage pairs them by the same distance, 188 - 48, so the two must change
            // together.
            for (const FieldSpec& f : m_type->fields)
                if (f.offset == field.offset + 140 && f.name.starts_with("bonus."))
                    rename(f.id, QStringLiteral(" (bonus)"));
        }
    }
}

void RecordForm::showDocument() {
    if (!m_document.isOpen() || m_document.isItem())
        return;
    // While this object lives, the edit handlers that test m_showing take changes of the controls
    // for display, not for input.
    const Showing showing(m_showing);
    std::vector<std::string> failures;
    showBlocks();
    for (const Bound& entry : m_bound)
        showField(entry);
    for (const Bound& entry : m_bound)
        if (entry.name)
            showName(entry, failures);
    // A plain sum without limits, 5 and 2 giving 7. It stays empty unless the record has both
    // parts.
    for (const Sum& sum : m_sums) {
        const bool both = m_document.has(sum.base) && m_document.has(sum.bonus);
        sum.shown->setText(
            both ? QString::number(m_document.get(sum.base) + m_document.get(sum.bonus))
                 : QString());
    }
    m_shownTexts.show(m_document.name(), m_document.description(), m_nameField, m_descField,
                      m_badInput);
    showPicture();
    emit nameShown();
    // Replaced at each showing, so names that can be read again drop out of the list.
    // displayRecord reads it after this method has run.
    m_nameFailures = std::move(failures);
}

void RecordForm::showBlocks() {
    const int code = m_document.kindCode();
    const std::optional<Area> block = m_type->blockOf(code);
    // An empty optional equals no Area, so a kind without a block hides every group.
    for (const BlockGroup& b : m_blocks)
        b.group->setVisible(b.block == block);
}

void RecordForm::showField(const Bound& entry) {
    const FieldId id = entry.field->id;
    const std::optional<std::int64_t> stored =
        m_document.has(id) ? std::optional(m_document.get(id)) : std::nullopt;
    if (entry.list) {
        setListIndex(entry.list, stored ? static_cast<int>(*stored) : -1);
        // A code without an entry is still shown, and kept by a save.
        entry.list->setPlaceholderText(
            stored && entry.list->currentIndex() < 0 ? QString::number(*stored) : QString());
        return;
    }
    // An unchanged value leaves its control alone. This also keeps a refused text and its mark:
    // such a text never altered the stored value, so an edit of another field does not wipe it.
    if (auto last = m_shownValues.constFind(static_cast<int>(id));
        last != m_shownValues.constEnd() && last.value() == stored)
        return;
    m_shownValues.insert(static_cast<int>(id), stored);
    QWidget* control = entry.edit ? static_cast<QWidget*>(entry.edit) : entry.check;
    control->setEnabled(stored.has_value());
    if (entry.check) {
        entry.check->setChecked(stored.value_or(0) != 0);
        return;
    }
    if (!stored) {
        // A field the record's bytes do not reach: a 412-byte creature's damage type.
        m_badInput.mark(entry.edit, {});
        entry.edit->clear();
        entry.edit->setPlaceholderText(QStringLiteral("not in this file"));
        return;
    }
    // A text that already reads as the value stays as typed ("$2A", " 42").
    try {
        // Leaving the text also spares the cursor, which setText would move to the end in the
        // middle of typing. A text that cannot be read throws and is replaced below.
        if (typedValue(*entry.field, entry.edit->text()) == *stored) {
            m_badInput.mark(entry.edit, {});
            return;
        }
    } catch (const Error&) {
    }
    m_badInput.mark(entry.edit, {});
    // A masked field is shown as bits, so the cast to unsigned turns -1 into FFFFFFFF instead of
    // showing a sign.
    entry.edit->setText(entry.field->coding == FieldCoding::Masked
                            ? hex32(static_cast<std::uint32_t>(*stored))
                            : QString::number(*stored));
}

// A failing name is collected rather than thrown, so one unreadable file does not keep the other
// fields from being shown. The reason also stays in the tooltip until the name can be read again.
void RecordForm::showName(const Bound& entry, std::vector<std::string>& failures) {
    if (!m_document.has(entry.field->id)) {
        entry.name->clear();
        return;
    }
    try {
        const std::optional<std::string> name = m_namer->nameOf(*entry.field, m_document.bytes());
        entry.name->setText(name ? toUi(*name) : QString());
        entry.name->setToolTip(QString());
    } catch (const Error& e) {
        entry.name->clear();
        entry.name->setToolTip(QString::fromStdString(e.what()));
        failures.push_back(e.what());
    }
}

void RecordForm::showPicture() {
    // Only a creature's main page has the picture label; for other types it is null.
    if (!m_picture)
        return;
    const Bound* art = nullptr;
    for (const Bound& entry : m_bound)
        if (entry.field->naming == FieldNaming::Art)
            art = &entry;
    std::string line;
    try {
        if (art && m_document.has(art->field->id))
            line = m_namer->nameOf(*art->field, m_document.bytes()).value_or(std::string());
    } catch (const Error& e) {
        // The art name beside the number reports it already.
        m_shownPicture.reset();
        // Qualified because the member of the same name hides the free function. The remembered
        // line is dropped first, so the picture is drawn again once the name can be read, even if
        // it is the same one.
        pw::ui::showPicture(m_picture, {{}, QString::fromStdString(e.what())});
        return;
    }
    // Read again only for another picture, not at every keystroke elsewhere.
    if (m_shownPicture == line)
        return;
    // Remembered before the search, so a picture that cannot be found is not looked for again at
    // every keystroke. displayRecord forgets it and thereby tries anew.
    m_shownPicture = line;
    const TextFilePaths& paths = m_program.paths();
    const PicturePlaces places{m_program.layers(), paths.itemsLstFile, paths.invenLstFile,
                               paths.critLstFile};
    std::optional<std::string> file;
    try {
        file = findCritterPicture(places, line);
    } catch (const Error& e) {
        pw::ui::showPicture(m_picture, {{}, QString::fromStdString(e.what())});
        return;
    }
    const QSize room = m_picture->contentsRect().size();
    pw::ui::showPicture(m_picture,
                        pictureOf(file, places, room.isEmpty() ? m_picture->size() : room,
                                  m_picture->devicePixelRatioF()));
}

} // namespace pw::ui
