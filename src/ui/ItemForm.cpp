// The values between the item image and the main window's controls: each
// field of the table bound to its control, shown from the image, converted back
// into a copy of it for a save or a type change, and compared with what was
// last loaded or saved to tell unsaved changes.
#include "ui/Main.h"

#include "common/Error.h"
#include "common/NumberText.h"
#include "common/VirtualFs.h"
#include "item/ItemFields.h"
#include "item/ItemImage.h"
#include "item/SaveLocation.h"
#include "settings/RecentItems.h"
#include "text/MessageFile.h"
#include "text/NameKeys.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/MainWindowParts.h"
#include "ui/Program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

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

} // namespace

namespace {

// The fields the window shows through a control of their own; the kind, the
// attack modes and the texts have handlers of their own.
bool boundByTable(const FieldSpec& field) {
    return !field.isText() && !field.control.empty() && field.id != FieldId::Kind &&
           field.coding != FieldCoding::LowNibble && field.coding != FieldCoding::HighNibble;
}

// The flags numbers' other bits, as they read in the format's notes.
QString hex32(std::uint32_t value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void TmainWindow::bindFields(QWidget* page) {
    // The page's controls by name, gathered in one pass rather than one
    // search per field.
    QHash<QString, QWidget*> controls;
    for (QWidget* control : page->findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && !controls.contains(control->objectName()))
            controls.insert(control->objectName(), control);
    for (const auto& f : kItemFields) {
        if (!boundByTable(f))
            continue;
        QWidget* control = controls.value(
            QString::fromLatin1(f.control.data(), static_cast<qsizetype>(f.control.size())));
        BoundField entry{&f, qobject_cast<QLineEdit*>(control), qobject_cast<QComboBox*>(control),
                         qobject_cast<QCheckBox*>(control)};
        if (entry.field || entry.list || entry.check)
            m_fields.push_back(entry);
    }
}

const TmainWindow::BoundField& TmainWindow::bound(FieldId id) const {
    for (const auto& entry : m_fields)
        if (entry.layout->id == id)
            return entry;
    throw std::logic_error("no control for the item field " + std::string(fieldSpec(id).name));
}

QWidget* TmainWindow::controlOf(const BoundField& entry) {
    return entry.field  ? static_cast<QWidget*>(entry.field)
           : entry.list ? static_cast<QWidget*>(entry.list)
                        : static_cast<QWidget*>(entry.check);
}

std::optional<Area> TmainWindow::shownBlock() const {
    return blockAreaOf(m_program.item().byteAt(Area::Header, kKindCodeOffset));
}

QStringList TmainWindow::shownValues() const {
    const std::optional<Area> block = shownBlock();
    QStringList values{nameField->text(), plainTextOf(descField),
                       QString::number(iTypeList->currentIndex())};
    for (const auto& entry : m_fields) {
        if (entry.layout->area != Area::Header && entry.layout->area != block)
            continue;
        values.append(entry.field  ? entry.field->text()
                      : entry.list ? QString::number(entry.list->currentIndex())
                                   : QString::number(entry.check->isChecked()));
    }
    if (block == Area::Weapon && atkMode1List)
        values << QString::number(atkMode1List->currentIndex())
               << QString::number(atkMode2List->currentIndex());
    return values;
}

void TmainWindow::markUnchanged() {
    m_savedValues = shownValues();
    setWindowModified(false);
}

void TmainWindow::updateModified() {
    if (m_showing > 0)
        return;
    setWindowModified(!m_program.item().itemFile.empty() && shownValues() != m_savedValues);
}

void TmainWindow::showField(const BoundField& entry) {
    const std::int64_t stored = m_program.item().field(entry.layout->id);
    auto value = static_cast<std::int32_t>(stored);
    if (entry.check) {
        entry.check->setChecked(stored != 0);
        return;
    }
    if (entry.field) {
        setFieldText(entry.field, entry.layout->coding == FieldCoding::Masked
                                      ? hex32(static_cast<std::uint32_t>(stored))
                                      : decimal(value));
        return;
    }
    QComboBox* l = entry.list;
    if (l == statList1)
        value = value == kMinStat2Value ? kMinStat2Index : (value == kMinStat2Index ? -1 : value);
    else if (l == statList2 || l == statList3)
        value = value < kStatEntries ? value : -1;
    setListIndex(l, value);
    // A number the list has no entry for is still shown, and kept by a save.
    l->setPlaceholderText(l->currentIndex() < 0 ? decimal(static_cast<std::int32_t>(stored))
                                                : QString());
}

void TmainWindow::displayItem() {
    const ShowingValues showing(*this);
    const ItemImage& item = m_program.item();
    const std::string& msgFile = m_program.paths().proItemMsgFile;
    FirstFailure failure;
    auto show = [&](FieldId id) { failure.run([&] { showField(bound(id)); }); };

    show(FieldId::ItemId);
    show(FieldId::TextId);
    failure.run([&] {
        setFieldText(nameField, toUi(getMsgText(msgFile, keyText(textIDfield))));
        m_program.setShownName(keyText(nameField));
    });
    failure.run([&] {
        std::int32_t textId = strToInt(keyText(textIDfield));
        descField->setPlainText(toUi(getMsgText(msgFile, itemDescriptionKey(textId))));
        m_program.setShownDescription(fromUi(plainTextOf(descField), labelOf(descField)));
    });
    show(FieldId::GroundArt);
    show(FieldId::Material);
    failure.run([&] { _changeMaterialName(); });
    show(FieldId::Weight);
    show(FieldId::Price);
    show(FieldId::InventoryArt);
    // The rest of the header is on the flags page.
    ensurePage(FlagsPage);
    QWidget* flagsPage = mainPages->widget(FlagsPage);
    for (const auto& entry : m_fields)
        if (entry.layout->area == Area::Header && flagsPage->isAncestorOf(controlOf(entry)))
            failure.run([&] { showField(entry); });
    setListIndex(iTypeList, item.byteAt(pw::Area::Header, kKindCodeOffset));
    failure.run([&] { showKindPages(); });

    bool open = !item.itemFile.empty();
    saveButton->setEnabled(open);
    newButton->setEnabled(open);
    mainPages->setEnabled(open);
    updateCaption();
    failure.rethrow();
}

void TmainWindow::showOpenedItem() {
    // Where to begin is no longer news once an item is there.
    if (!m_program.item().itemFile.empty() && statusLabel->toolTip() == kNoItemHint) {
        statusLabel->clear();
        statusLabel->setToolTip(QString());
    }
    try {
        if (m_program.item().itemFile.empty())
            showNoItem();
        else
            displayItem();
    } catch (...) {
        markUnchanged();
        throw;
    }
    markUnchanged();
    // The open window offers it among the items last opened.
    if (!m_program.item().itemFile.empty()) {
        Registry& registry = m_program.registry();
        writeRecentItems(registry,
                         withRecentItem(readRecentItems(registry),
                                        {m_program.item().itemFile, m_program.itemGamePath()}));
    }
}

void TmainWindow::showNoItem() {
    const ShowingValues showing(*this);
    // Signals stay blocked: there is nothing to look up.
    for (const auto& entry : m_fields) {
        const QSignalBlocker blocker(controlOf(entry));
        if (entry.field)
            entry.field->clear();
        else if (entry.list)
            entry.list->setCurrentIndex(-1);
        else
            entry.check->setChecked(false);
    }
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
    descField->clear();
    mainPages->setCurrentIndex(CommonPage);
    for (int page : kKindPages) {
        mainPages->setTabVisible(page, false);
        mainPages->setTabEnabled(page, false);
    }
    mainPages->setTabVisible(FlagsPage, false);
    showStatus(kNoItemHint, false);
    saveButton->setEnabled(false);
    newButton->setEnabled(false);
    mainPages->setEnabled(false);
    updateCaption();
}

QString TmainWindow::layerNameOf(const std::string& path) const {
    // The layer whose path starts the item's: an archive by its file name, a
    // folder by its path.
    for (const GameLayer& layer : m_program.layers().layers()) {
        if (path.size() > layer.path.size() &&
            path.compare(0, layer.path.size(), layer.path) == 0 &&
            (path[layer.path.size()] == '/' || path[layer.path.size()] == '\\'))
            return layer.archive ? QFileInfo(pathToUi(layer.path)).fileName()
                                 : pathToUi(layer.path);
    }
    return QFileInfo(pathToUi(path)).path();
}

void TmainWindow::updateCaption() {
    if (m_program.item().itemFile.empty()) {
        setWindowTitle(kDesignCaption);
        return;
    }
    QString file = pathToUi(m_program.item().itemFile);
    QString caption = QStringLiteral("Protowright | ") + file.right(12) + QStringLiteral("[*] - ") +
                      nameField->text();
    // Save may put the item elsewhere than where it was read: say where.
    const std::string& itemFile = m_program.item().itemFile;
    if (!m_program.layers().empty() && !m_program.itemGamePath().empty()) {
        const std::string saveFile = m_program.layers().savePath(m_program.itemGamePath());
        if (saveFile != itemFile)
            caption += QStringLiteral(" (from %1, saved to %2)")
                           .arg(layerNameOf(itemFile),
                                QDir::toNativeSeparators(QFileInfo(pathToUi(saveFile)).path()));
    } else if (auto archived = findArchive(itemFile)) {
        caption += QStringLiteral(" (from %1, saved to %2)")
                       .arg(QFileInfo(pathToUi(archived->archive)).fileName(),
                            pathToUi(archivedItemsSaveFolder(*archived, std::string())));
    }
    setWindowTitle(caption);
}

void TmainWindow::showKindPages() {
    // A kind's page is there exactly while the kind code selects its block:
    // Misc and Key have none, whatever block the image still holds. Only the
    // page shown can be reached, by any key, click or wheel: a hidden tab is
    // also disabled, which the tab bar's keys, its wheel and Ctrl+Tab all
    // pass over.
    mainPages->setCurrentIndex(CommonPage);
    for (int page : kKindPages) {
        mainPages->setTabVisible(page, false);
        mainPages->setTabEnabled(page, false);
    }
    ensurePage(FlagsPage);
    mainPages->setTabVisible(FlagsPage, true);
    const std::optional<Area> block = shownBlock();
    for (const KindRow& row : m_kindRows) {
        row.label->setVisible(row.block == block);
        row.control->setVisible(row.block == block);
    }
    if (block)
        showKindPage(*block);
}

void TmainWindow::showKindPage(Area block) {
    const ItemImage& item = m_program.item();
    const Page page = pageOf(block);
    ensurePage(page);
    mainPages->setTabEnabled(page, true);
    mainPages->setTabVisible(page, true);
    FirstFailure failure;
    if (block == Area::Weapon) {
        // Row 1 is always the primary attack (low nibble), row 2 the secondary.
        setListIndex(atkMode1List, static_cast<int>(item.field(FieldId::Attack1Mode)));
        setListIndex(atkMode2List, static_cast<int>(item.field(FieldId::Attack2Mode)));
    }
    // Each name is looked up right after its number, even when the number did not change.
    const std::pair<FieldId, void (TmainWindow::*)()> lookups[] = {
        {FieldId::DamageType, &TmainWindow::_changeDmgType},
        {FieldId::ProjectileFile, &TmainWindow::_changeFireArtName},
        {FieldId::AmmoCalibre, &TmainWindow::_changeAmmoType},
        {FieldId::AmmoDefault, &TmainWindow::_changeDefaultAmmoName},
    };
    for (const auto& entry : m_fields) {
        if (entry.layout->area != block)
            continue;
        failure.run([&] { showField(entry); });
        for (auto [id, lookup] : lookups)
            if (entry.layout->id == id)
                failure.run([&] { (this->*lookup)(); });
    }
    failure.rethrow();
}

ItemImage TmainWindow::imageFromControls() {
    ItemImage image = m_program.item();
    for (const auto& entry : m_fields)
        if (entry.layout->area == Area::Header)
            storeField(image, entry);

    // Only the page shown is stored: a block the kind code does not select
    // keeps what the image holds.
    const std::optional<Area> block = shownBlock();
    // The mode byte and its ranges and AP costs come first, in offset order.
    auto isModeNumber = [](FieldId id) {
        return id == FieldId::Attack1Range || id == FieldId::Attack2Range ||
               id == FieldId::Attack1Ap || id == FieldId::Attack2Ap;
    };
    if (block == Area::Weapon) {
        storeAttackModes(image);
        for (const auto& entry : m_fields)
            if (entry.layout->area == block && isModeNumber(entry.layout->id))
                storeField(image, entry);
    }
    for (const auto& entry : m_fields)
        if (entry.layout->area == block && !isModeNumber(entry.layout->id))
            storeField(image, entry);
    return image;
}

std::int32_t TmainWindow::numberIn(QLineEdit* f) {
    try {
        // UTF-8, so that the conversion error shows the text as typed.
        return strToInt(f->text().toStdString());
    } catch (const Error& e) {
        // Show the user where the text is: its page, the field, the text selected.
        for (int page = 0; page < mainPages->count(); ++page)
            if (mainPages->widget(page)->isAncestorOf(f))
                mainPages->setCurrentIndex(page);
        f->setFocus();
        f->selectAll();
        QString label = labelOf(f);
        if (label.endsWith(u':'))
            label.chop(1);
        throw Error(std::string(e.what()) + "\nField: " + label.toStdString());
    }
}

void TmainWindow::storeField(ItemImage& image, const BoundField& entry) {
    const FieldSpec& layout = *entry.layout;
    if (entry.check) {
        image.setField(layout.id, entry.check->isChecked() ? 1 : 0);
        return;
    }
    if (QComboBox* l = entry.list) {
        int index = l->currentIndex();
        // A list showing no entry keeps the number the file stored.
        if (index < 0)
            return;
        if (l == statList1 && index == kMinStat2Index)
            image.setField(layout.id, kMinStat2Value);
        else
            image.setField(layout.id, index);
        // A picture or looks number picked in its list carries its category.
        if (layout.categoryByte >= 0)
            image.putByte(layout.area, layout.offset - 1,
                          static_cast<std::uint8_t>(layout.categoryByte));
        return;
    }
    // A number typed into a field of fewer bytes keeps its low bytes (300 in
    // a one-byte field stores 44); the projectile file list fills the high byte.
    const auto value = static_cast<std::uint32_t>(numberIn(entry.field));
    switch (layout.coding) {
    case FieldCoding::Byte:
        image.setField(layout.id, value & 0xFF);
        break;
    case FieldCoding::Masked:
        image.setField(layout.id, value);
        break;
    case FieldCoding::Low24:
        image.setField(layout.id, value & 0xFFFFFF);
        if (entry.field == fireArtIDField && fireFileList->currentIndex() < 0)
            image.setField(FieldId::ProjectileFile, value >> 24);
        break;
    default:
        image.setField(layout.id, static_cast<std::int32_t>(value));
        break;
    }
}

void TmainWindow::storeAttackModes(ItemImage& image) {
    // Row 1 is the low nibble, row 2 the high one, never exchanged; a row
    // showing no entry keeps its nibble.
    if (atkMode1List->currentIndex() >= 0)
        image.setField(FieldId::Attack1Mode, atkMode1List->currentIndex() & 0x0F);
    if (atkMode2List->currentIndex() >= 0)
        image.setField(FieldId::Attack2Mode, atkMode2List->currentIndex() & 0x0F);
}

} // namespace pw::ui
