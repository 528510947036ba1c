// The form between the open record and the main window's controls: each field
// of the table bound to its control, shown from the document, and every edit
// of a control handed to the document, which checks it by the core's rules.
#include "ui/ItemForm.h"

#include "common/Error.h"
#include "common/NumberText.h"
#include "item/ItemFields.h"
#include "item/RecordType.h"
#include "text/ListFile.h"
#include "text/MessageFile.h"
#include "text/NameKeys.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/FormInput.h"
#include "ui/ItemControls.h"
#include "ui/Program.h"
#include "ui/RecordDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

namespace pw::ui {
namespace {

// Runs steps to the end, keeping the first failure to raise after the last,
// so that one failing lookup cannot leave values of another item on screen.
class FirstFailure {
  public:
    void run(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
            if (!m_first)
                m_first = std::current_exception();
        }
    }
    void rethrow() const {
        if (m_first)
            std::rethrow_exception(m_first);
    }

  private:
    std::exception_ptr m_first;
};

// The fields the form shows through a control of their own; the kind, the
// attack modes and the texts have handlers of their own.
bool boundByTable(const FieldSpec& field) {
    return !field.isText() && field.id != FieldId::Kind && field.coding != FieldCoding::LowNibble &&
           field.coding != FieldCoding::HighNibble;
}

// The name of the control that shows a field: its own, or for a field of a
// row made from its coding alone, its stable name.
QString controlNameOf(const FieldSpec& field) {
    std::string_view name = controlName(field.id);
    if (name.empty())
        name = field.name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

TitemForm::TitemForm(Program& program, QTabWidget* pages, QWidget* window)
    : QObject(window), m_program(program), m_document(program.document()), m_pages(pages),
      m_window(window) {
    // The pages no item needs yet are the tab widget's all the same, hidden,
    // so that they are owned and found like the others; a tab is added for
    // one only when a record needs it.
    for (int p = 0; p < kPageCount; ++p) {
        auto* widget = new QWidget(p == CommonPage ? nullptr : m_pages);
        widget->setObjectName(QString::fromLatin1(kPageNames[p].object));
        widget->hide();
        m_pageWidgets[static_cast<std::size_t>(p)] = widget;
    }
    m_pages->addTab(m_pageWidgets[CommonPage], QString::fromLatin1(kPageNames[CommonPage].caption));
    buildCommonPage(m_pageWidgets[CommonPage]);
    buildOtherFields(m_pageWidgets[CommonPage], CommonPage);
    m_pageBuilt[CommonPage] = true;
    bindPage(CommonPage);
    connect(&m_document, &RecordDocument::opened, this, [this] {
        m_shownValues.clear();
        m_shownTexts.reset();
        m_openPending = true;
    });
    connect(&m_document, &RecordDocument::changed, this, [this] {
        // Another type's record is the record form's.
        if (!m_openPending && (!m_document.isOpen() || m_document.isItem()))
            guard([this] { showDocument(); });
    });
}

QWidget* TitemForm::page(Page which) {
    QWidget* widget = m_pageWidgets[static_cast<std::size_t>(which)];
    if (m_pageBuilt[static_cast<std::size_t>(which)])
        return widget;
    m_pageBuilt[static_cast<std::size_t>(which)] = true;
    switch (which) {
    case WeaponPage:
        buildWeaponPage(widget);
        break;
    case ArmorPage:
        buildArmorPage(widget);
        break;
    case ContainerPage:
        buildContainerPage(widget);
        break;
    case DrugPage:
        buildDrugPage(widget);
        break;
    case AmmoPage:
        buildAmmoPage(widget);
        break;
    case FlagsPage:
        buildFlagsPage(widget);
        break;
    case CommonPage:
        break;
    }
    buildOtherFields(widget, which);
    // Children made in a page already shown stay hidden unless shown.
    if (widget->isVisible())
        for (auto* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    bindPage(which);
    // The page's controls join the keyboard order at its end: the controls
    // after the pages go after them again.
    QWidget* last = m_window->previousInFocusChain();
    while (last != m_window &&
           (last->focusPolicy() == Qt::NoFocus ||
            std::find(m_following.begin(), m_following.end(), last) != m_following.end()))
        last = last->previousInFocusChain();
    for (QWidget* next : m_following) {
        if (last != m_window)
            QWidget::setTabOrder(last, next);
        last = next;
    }
    return widget;
}

void TitemForm::buildEveryPage() {
    for (int p = 0; p < kPageCount; ++p)
        page(static_cast<Page>(p));
}

void TitemForm::bindPage(Page which) {
    QWidget* widget = m_pageWidgets[static_cast<std::size_t>(which)];
    const std::size_t before = m_fields.size();
    bindFields(widget);
    // Every control of the page hands its edits to the document.
    for (std::size_t i = before; i < m_fields.size(); ++i) {
        const BoundField entry = m_fields[i];
        const FieldId id = entry.layout->id;
        if (entry.field && id != FieldId::TextId) {
            connect(entry.field, &QLineEdit::textChanged, this, [this, id] {
                if (m_showing == 0)
                    fieldEdited(*bound(id));
            });
        } else if (entry.list) {
            // Picked by the user or set by code alike; what the form shows runs nothing.
            connect(entry.list, &QComboBox::currentIndexChanged, this, [this, id](int index) {
                if (m_showing == 0 && index >= 0)
                    guard([&] { listPicked(*bound(id), index); });
            });
        } else if (entry.check) {
            connect(entry.check, &QCheckBox::toggled, this, [this, id](bool on) {
                if (m_showing == 0)
                    guard([&] { m_document.setField(id, on ? 1 : 0, labelFor(*bound(id))); });
            });
        }
    }
    std::sort(m_fields.begin(), m_fields.end(),
              [](const BoundField& a, const BoundField& b) { return a.layout < b.layout; });

    auto onChange = [this](QLineEdit* f, void (TitemForm::*handler)()) {
        connect(f, &QLineEdit::textChanged, this,
                [this, handler] { guard([&] { (this->*handler)(); }); });
    };
    switch (which) {
    case CommonPage:
        onChange(textIDfield, &TitemForm::setNameDesc);
        onChange(materialIDfield, &TitemForm::_changeMaterialName);
        connect(nameField, &QLineEdit::textChanged, this, [this] {
            textEdited(FieldId::Name);
            emit nameShown();
        });
        connect(descField, &QPlainTextEdit::textChanged, this,
                [this] { textEdited(FieldId::Description); });
        // User picks only: setting an index from code runs nothing.
        connect(iTypeList, &QComboBox::activated, this,
                [this](int index) { guard([&] { iTypeListChange(index); }); });
        for (QLineEdit* f : {textIDfield, materialIDfield})
            f->installEventFilter(this);
        break;
    case WeaponPage:
        onChange(damageTypeIDfield, &TitemForm::_changeDmgType);
        onChange(ammoTypeIDfield, &TitemForm::_changeAmmoType);
        onChange(fireArtIDField, &TitemForm::_changeFireArtName);
        onChange(ammoIDfield, &TitemForm::_changeDefaultAmmoName);
        connect(fireFileList, &QComboBox::currentIndexChanged, this, [this] {
            if (m_showing == 0)
                guard([this] { _changeFireArtName(); });
        });
        for (QLineEdit* f : {ammoIDfield, damageTypeIDfield, ammoTypeIDfield, fireArtIDField})
            f->installEventFilter(this);
        connect(atkMode1List, &QComboBox::currentIndexChanged, this,
                [this](int index) { attackModePicked(FieldId::Attack1Mode, index); });
        connect(atkMode2List, &QComboBox::currentIndexChanged, this,
                [this](int index) { attackModePicked(FieldId::Attack2Mode, index); });
        break;
    case ArmorPage:
        showLooks();
        break;
    case DrugPage:
        showStats();
        break;
    case AmmoPage:
        showCalibres();
        break;
    default:
        break;
    }
    // The window's own undo and redo keys reach it from every field.
    for (auto* f : widget->findChildren<QLineEdit*>())
        f->installEventFilter(this);
    for (auto* f : widget->findChildren<QPlainTextEdit*>())
        f->installEventFilter(this);

    // A group whose rows do not fit its size grows downwards rather than clip them.
    for (auto* group : widget->findChildren<QGroupBox*>())
        if (group->sizeHint().height() > group->height())
            group->resize(group->width(), group->sizeHint().height());
}

void TitemForm::bindFields(QWidget* page) {
    // The page's controls by name, gathered in one pass rather than one
    // search per field.
    QHash<QString, QWidget*> controls;
    for (QWidget* control : page->findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && !controls.contains(control->objectName()))
            controls.insert(control->objectName(), control);
    for (const auto& f : kItemRecord.fields) {
        if (!boundByTable(f))
            continue;
        QWidget* control = controls.value(controlNameOf(f));
        BoundField entry{&f, qobject_cast<QLineEdit*>(control), qobject_cast<QComboBox*>(control),
                         qobject_cast<QCheckBox*>(control)};
        if (entry.field || entry.list || entry.check)
            m_fields.push_back(entry);
    }
}

const TitemForm::BoundField* TitemForm::bound(FieldId id) const {
    for (const auto& entry : m_fields)
        if (entry.layout->id == id)
            return &entry;
    return nullptr;
}

QWidget* TitemForm::controlOf(const BoundField& entry) {
    return entry.field  ? static_cast<QWidget*>(entry.field)
           : entry.list ? static_cast<QWidget*>(entry.list)
                        : static_cast<QWidget*>(entry.check);
}

QString TitemForm::labelFor(const BoundField& entry) const {
    if (entry.check)
        return entry.check->text();
    return shortLabel(controlOf(entry));
}

QLineEdit* TitemForm::field(const char* name) const {
    return m_pages->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QComboBox* TitemForm::list(const char* name) const {
    return m_pages->findChild<QComboBox*>(QString::fromLatin1(name));
}

std::string TitemForm::keyText(QLineEdit* f) const {
    return fromUi(f->text(), labelOf(f));
}

bool TitemForm::eventFilter(QObject* watched, QEvent* event) {
    if (leaveUndoToTheRecord(event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const bool up = key == Qt::Key_Up;
    guard([&] {
        if (watched == textIDfield)
            textIDfieldKeyDown(up);
        else if (watched == materialIDfield)
            materialIDfieldKeyDown(up);
        else if (watched == ammoIDfield)
            ammoIDfieldKeyDown(up);
        else if (watched == damageTypeIDfield)
            damageTypeIDfieldKeyDown(up);
        else if (watched == ammoTypeIDfield)
            ammoTypeIDfieldKeyDown(up);
        else if (watched == fireArtIDField)
            fireArtIDFieldKeyDown(up);
    });
    return false; // the field still gets the key
}

// --- from the controls to the document ---

void TitemForm::fieldEdited(const BoundField& entry) {
    QLineEdit* f = entry.field;
    try {
        m_document.setField(entry.layout->id, typedValue(*entry.layout, f->text()),
                            labelFor(entry));
        m_badInput.mark(f, {});
    } catch (const Error& e) {
        // Kept as typed and marked; Save names it.
        m_badInput.mark(f, QString::fromStdString(e.what()));
    }
}

void TitemForm::listPicked(const BoundField& entry, int index) {
    std::int64_t value = index;
    if (entry.list == statList1 && index == kMinStat2Index)
        value = kMinStat2Value;
    m_document.setField(entry.layout->id, value, labelFor(entry));
}

void TitemForm::attackModePicked(FieldId id, int index) {
    if (m_showing > 0 || index < 0)
        return;
    guard([&] {
        m_document.setField(id, index,
                            shortLabel(id == FieldId::Attack1Mode ? atkMode1List : atkMode2List));
    });
}

void TitemForm::textEdited(FieldId id) {
    if (m_showing > 0)
        return;
    QWidget* control = id == FieldId::Name ? static_cast<QWidget*>(nameField) : descField;
    try {
        const QString shown = id == FieldId::Name ? nameField->text() : plainTextOf(descField);
        m_document.setText(id, fromUi(shown, labelOf(control)), shortLabel(control));
        m_badInput.mark(control, {});
    } catch (const Error& e) {
        // A character the game's text cannot hold, or a brace: Save names it.
        m_badInput.mark(control, QString::fromStdString(e.what()));
    }
}

void TitemForm::checkInput() {
    // The texts first, as a save converts them first; their messages name them.
    m_badInput.checkText(nameField);
    m_badInput.checkText(descField);
    for (const auto& entry : m_fields)
        if (entry.field && m_document.has(entry.layout->id))
            m_badInput.checkField(m_pages, entry.field);
}

void TitemForm::iTypeListChange(int index) {
    try {
        m_document.setKind(index, QStringLiteral("Item type"));
    } catch (...) {
        const Showing showing(m_showing);
        setListIndex(iTypeList, m_document.kindCode());
        throw;
    }
}

// --- from the document to the controls ---

void TitemForm::showField(const BoundField& entry) {
    QWidget* control = controlOf(entry);
    const int key = static_cast<int>(entry.layout->id);
    const std::optional<std::int64_t> stored = m_document.has(entry.layout->id)
                                                   ? std::optional(m_document.get(entry.layout->id))
                                                   : std::nullopt;
    if (auto last = m_shownValues.constFind(key);
        last != m_shownValues.constEnd() && last.value() == stored)
        return;
    m_shownValues.insert(key, stored);
    if (!stored) {
        // A field the record does not hold (no record, or a block cut short).
        control->setEnabled(false);
        if (entry.field) {
            m_badInput.mark(entry.field, {});
            entry.field->clear();
        } else if (entry.list) {
            entry.list->setCurrentIndex(-1);
            entry.list->setPlaceholderText(QString());
        } else {
            entry.check->setChecked(false);
        }
        return;
    }
    control->setEnabled(true);
    auto value = static_cast<std::int32_t>(*stored);
    if (entry.check) {
        entry.check->setChecked(*stored != 0);
        return;
    }
    if (entry.field) {
        // A text that already reads as the value stays as typed ("$2A", " 42").
        const bool masked = entry.layout->coding == FieldCoding::Masked;
        try {
            if (typedValue(*entry.layout, entry.field->text()) == *stored) {
                m_badInput.mark(entry.field, {});
                return;
            }
        } catch (const Error&) {
        }
        m_badInput.mark(entry.field, {});
        setFieldText(entry.field,
                     masked ? hex32(static_cast<std::uint32_t>(*stored)) : decimal(value));
        return;
    }
    QComboBox* l = entry.list;
    if (l == statList1)
        value = value == kMinStat2Value ? kMinStat2Index : (value == kMinStat2Index ? -1 : value);
    else if (l == statList2 || l == statList3)
        value = value < kStatEntries ? value : -1;
    setListIndex(l, value);
    // A number the list has no entry for is still shown, and kept by a save.
    l->setPlaceholderText(l->currentIndex() < 0 ? decimal(static_cast<std::int32_t>(*stored))
                                                : QString());
}

void TitemForm::showDocument() {
    const Showing showing(m_showing);
    if (!m_document.isOpen() || !m_document.isItem()) {
        showNoItem();
        return;
    }
    FirstFailure failure;
    showPages();
    for (const auto& entry : m_fields)
        failure.run([&] { showField(entry); });
    setListIndex(iTypeList, m_document.kindCode());
    if (atkMode1List && m_document.kindCode() == 3) {
        // Row 1 is always the primary attack (low nibble), row 2 the secondary.
        setListIndex(atkMode1List, static_cast<int>(m_document.get(FieldId::Attack1Mode)));
        setListIndex(atkMode2List, static_cast<int>(m_document.get(FieldId::Attack2Mode)));
    }
    m_shownTexts.show(m_document.name(), m_document.description(), nameField, descField,
                      m_badInput);
    emit nameShown();
    m_pages->setEnabled(true);
    failure.rethrow();
}

void TitemForm::displayItem() {
    m_openPending = false;
    m_shownValues.clear();
    m_shownTexts.reset();
    if (!m_document.isOpen() || !m_document.isItem()) {
        showDocument();
        return;
    }
    // Each name is looked up once the whole record is shown, even when its
    // number did not change.
    FirstFailure failure;
    failure.run([&] { showDocument(); });
    failure.run([&] { _changeMaterialName(); });
    if (m_pageBuilt[WeaponPage] && m_document.kindCode() == 3) {
        failure.run([&] { _changeDmgType(); });
        failure.run([&] { _changeFireArtName(); });
        failure.run([&] { _changeAmmoType(); });
        failure.run([&] { _changeDefaultAmmoName(); });
    }
    m_pages->setCurrentIndex(CommonPage);
    failure.rethrow();
}

void TitemForm::lookUpOpenedTexts() {
    // Every type's texts are in its own message file, at its text ID.
    const RecordType& record = m_document.recordType();
    const std::string& msgFile = m_program.paths().*record.messagePath;
    const auto textId = static_cast<std::int32_t>(m_document.get(record.textIdField));
    std::string name;
    std::string desc;
    FirstFailure failure;
    failure.run([&] { name = getMsgText(msgFile, record.nameKey(textId)); });
    failure.run([&] { desc = getMsgText(msgFile, record.descriptionKey(textId)); });
    m_document.setOpenedTexts(name, desc);
    failure.rethrow();
}

void TitemForm::showPages() {
    // A kind's page is there exactly while the kind code selects its block:
    // Misc and Key have none. Pages come and go rather than hide, so that
    // every tab there is reached by a click, Ctrl+Tab and screen readers.
    std::vector<QWidget*> wanted{m_pageWidgets[CommonPage]};
    if (m_document.isOpen()) {
        if (const std::optional<Area> block = blockAreaOf(m_document.kindCode()))
            wanted.push_back(page(pageOf(*block)));
        wanted.push_back(page(FlagsPage));
        const std::optional<Area> block = blockAreaOf(m_document.kindCode());
        for (const KindRow& row : m_kindRows) {
            row.label->setVisible(row.block == block);
            row.control->setVisible(row.block == block);
        }
    }
    std::vector<QWidget*> shown;
    for (int i = 0; i < m_pages->count(); ++i)
        shown.push_back(m_pages->widget(i));
    if (shown == wanted)
        return;
    QWidget* current = m_pages->currentWidget();
    m_pages->setCurrentIndex(CommonPage);
    while (m_pages->count() > 1)
        m_pages->removeTab(1);
    for (std::size_t i = 1; i < wanted.size(); ++i) {
        const auto which = static_cast<std::size_t>(
            std::find(m_pageWidgets.begin(), m_pageWidgets.end(), wanted[i]) -
            m_pageWidgets.begin());
        m_pages->addTab(wanted[i], QString::fromLatin1(kPageNames[which].caption));
    }
    if (std::find(wanted.begin(), wanted.end(), current) != wanted.end())
        m_pages->setCurrentWidget(current);
}

void TitemForm::showNoItem() {
    m_openPending = false;
    m_shownValues.clear();
    m_shownTexts.reset();
    // Signals stay blocked: there is nothing to look up.
    for (const auto& entry : m_fields) {
        const QSignalBlocker blocker(controlOf(entry));
        if (entry.field) {
            m_badInput.mark(entry.field, {});
            entry.field->clear();
        } else if (entry.list) {
            entry.list->setCurrentIndex(-1);
        } else {
            entry.check->setChecked(false);
        }
    }
    m_badInput.clear();
    for (QLineEdit* f : {nameField, materialNameField, damageTypeNameField, ammoTypeNameFIeld,
                         ammoNameField, fireArtNameField}) {
        if (!f)
            continue; // its page was never needed
        const QSignalBlocker blocker(f);
        f->clear();
    }
    for (QComboBox* l : {iTypeList, atkMode1List, atkMode2List})
        if (l)
            l->setCurrentIndex(-1);
    {
        const QSignalBlocker blocker(descField);
        descField->clear();
    }
    showPages();
    m_pages->setEnabled(false);
    emit nameShown();
}

// --- related names ---

void TitemForm::setNameDesc() {
    if (m_showing > 0)
        return;
    // The texts at the typed key come with the new text ID, as one change.
    const std::string& msgFile = m_program.paths().proItemMsgFile;
    const std::string id = keyText(textIDfield);
    std::string name = getMsgText(msgFile, id);
    std::string desc = getMsgText(msgFile, typedDescriptionKey(id));
    try {
        m_document.setTextId(strToInt(textIDfield->text().toStdString()), std::move(name),
                             std::move(desc), shortLabel(textIDfield));
        m_badInput.mark(textIDfield, {});
    } catch (const Error& e) {
        m_badInput.mark(textIDfield, QString::fromStdString(e.what()));
    }
}

void TitemForm::_changeMaterialName() {
    const std::string& protoFile = m_program.paths().protoMsgFile;
    std::string id = keyText(materialIDfield);
    setFieldText(materialNameField, toUi(getMsgText(protoFile, materialKey(id))));
    auto fallback = materialFallbackKey(id);
    if (materialNameField->text().isEmpty() && fallback)
        setFieldText(materialNameField, toUi(getMsgText(protoFile, *fallback)));
}

void TitemForm::_changeDmgType() {
    setFieldText(damageTypeNameField, toUi(getMsgText(m_program.paths().protoMsgFile,
                                                      damageTypeKey(keyText(damageTypeIDfield)))));
}

void TitemForm::_changeAmmoType() {
    setFieldText(ammoTypeNameFIeld, toUi(getMsgText(m_program.paths().protoMsgFile,
                                                    calibreKey(keyText(ammoTypeIDfield)))));
}

void TitemForm::_changeFireArtName() {
    const std::string* file = nullptr;
    switch (projectileFileOf(fireFileList->currentIndex())) {
    case ProjectileFile::ProCrit:
        file = &m_program.paths().proCritMsgFile;
        break;
    case ProjectileFile::ProMisc:
        file = &m_program.paths().proMiscMsgFile;
        break;
    case ProjectileFile::None:
        setFieldText(fireArtNameField, QString());
        return;
    }
    setFieldText(fireArtNameField, toUi(getMsgText(*file, projectileKey(keyText(fireArtIDField)))));
}

void TitemForm::_changeDefaultAmmoName() {
    if (isNoAmmoId(keyText(ammoIDfield))) {
        setFieldText(ammoIDfield, QStringLiteral("0"));
        return;
    }
    setFieldText(ammoNameField, toUi(getMsgText(m_program.paths().proItemMsgFile,
                                                defaultAmmoKey(keyText(ammoIDfield)))));
}

// --- Up/Down stepping ---

namespace {

std::int32_t addWrapping(std::int32_t value, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                     static_cast<std::uint32_t>(delta));
}

void step(QLineEdit* f, std::int32_t delta) {
    std::int32_t value =
        strToInt(f->text().toStdString()); // UTF-8, so the error shows what was typed
    setFieldText(f, decimal(addWrapping(value, delta)));
}
} // namespace

void TitemForm::textIDfieldKeyDown(bool up) {
    if (!up && textIDfield->text() == QStringLiteral("0"))
        return;
    step(textIDfield, up ? 100 : -100);
}

void TitemForm::materialIDfieldKeyDown(bool up) {
    // The empty text sits between 0 and -1.
    const QString text = materialIDfield->text();
    if (up && text.isEmpty())
        setFieldText(materialIDfield, QStringLiteral("1"));
    else if (up && text == QStringLiteral("-1"))
        setFieldText(materialIDfield, QString());
    else if (!up && text == QStringLiteral("0"))
        setFieldText(materialIDfield, QString());
    else if (!up && text.isEmpty())
        setFieldText(materialIDfield, QStringLiteral("-1"));
    else
        step(materialIDfield, up ? 1 : -1);
}

void TitemForm::ammoIDfieldKeyDown(bool up) {
    step(ammoIDfield, up ? 1 : -1);
}
void TitemForm::damageTypeIDfieldKeyDown(bool up) {
    step(damageTypeIDfield, up ? 1 : -1);
}
void TitemForm::ammoTypeIDfieldKeyDown(bool up) {
    step(ammoTypeIDfield, up ? 1 : -1);
}
void TitemForm::fireArtIDFieldKeyDown(bool up) {
    step(fireArtIDField, up ? 1 : -1);
}

// --- the lists' entries ---

void TitemForm::fillAmmoTypeList() {
    try {
        fillCalibres(m_calibres, m_program.paths().protoMsgFile);
    } catch (...) {
        showCalibres(); // emptied, with what was read before the failure
        throw;
    }
    showCalibres();
}

void TitemForm::fillGroundArtList() {
    const Showing showing(m_showing);
    setListEntries(list("groundArtList"), loadListFile(m_program.paths().itemsLstFile));
}

void TitemForm::fillInvenArtList() {
    const Showing showing(m_showing);
    setListEntries(list("invenArtList"), loadListFile(m_program.paths().invenLstFile));
}

void TitemForm::fillLooksLists() {
    m_looks = loadListFile(m_program.paths().critLstFile);
    showLooks();
}

void TitemForm::fillStatLists() {
    std::vector<std::string> entries;
    try {
        fillFromMsg(entries, m_program.paths().statMsgFile, 100, 137, 1);
    } catch (...) {
        // The first list is emptied, with what was read before the failure;
        // the others keep theirs.
        m_stats[0] = entries;
        showStats();
        throw;
    }
    m_stats = {entries, entries, entries};
    m_stats[0].emplace_back(kMinStat2Text);
    showStats();
}

void TitemForm::showCalibres() {
    const Showing showing(m_showing);
    if (m_pageBuilt[AmmoPage])
        setListEntries(list("ammoTypeList"), m_calibres);
}

void TitemForm::showLooks() {
    const Showing showing(m_showing);
    if (!m_pageBuilt[ArmorPage])
        return;
    setListEntries(list("maleLooksList"), m_looks);
    setListEntries(list("femaleLooksList"), m_looks);
}

void TitemForm::showStats() {
    const Showing showing(m_showing);
    if (!m_pageBuilt[DrugPage])
        return;
    const std::array lists{statList1, statList2, statList3};
    for (std::size_t i = 0; i < m_stats.size(); ++i)
        setListEntries(lists[i], m_stats[i]);
}

} // namespace pw::ui
