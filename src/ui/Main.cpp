#include "ui/Main.h"

#include "common/Error.h"
#include "common/NumberText.h"
#include "item/ItemFields.h"
#include "text/ListFile.h"
#include "text/MessageFile.h"
#include "text/NameDesc.h"
#include "ui/About.h"
#include "ui/Codepage.h"
#include "ui/Config.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/Look.h"
#include "ui/Open.h"
#include "ui/Program.h"
#include "ui/SaveQuestion.h"
#include "ui/WindowSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>

#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace pw::ui {
namespace {

enum Page { CommonPage, WeaponPage, ArmorPage, ContainerPage, DrugPage, AmmoPage };

const QString kDesignCaption = QStringLiteral("Protowright | v2.2");
const QString kIdHint = QStringLiteral("Use UP and DOWN keys to change values.");
const QString kMinStat2 = QStringLiteral("Min value of stat 2");
const char* const kSetFoldersHint =
    "The folders of the game's text files are set in Configuration....";
constexpr int kStatEntries = 38;
constexpr int kMinStat2Index = 38;
constexpr std::int32_t kMinStat2Value = -2;

QStringList attackModes() {
    return {QStringLiteral("None"),   QStringLiteral("Punch"),  QString(),
            QStringLiteral("Swing"),  QStringLiteral("Thrust"), QStringLiteral("Throw"),
            QStringLiteral("Single"), QStringLiteral("Burst"),  QStringLiteral("Burst(Flame)")};
}

QStringList projectileFiles() {
    QStringList entries;
    for (int i = 0; i < 256; ++i)
        entries.append(QString());
    entries[1] = QStringLiteral("pro_crit.msg");
    entries[5] = QStringLiteral("pro_misc.msg");
    entries[255] = QStringLiteral("None");
    return entries;
}

std::int32_t addWrapping(std::int32_t value, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                     static_cast<std::uint32_t>(delta));
}

QString decimal(std::int32_t value) {
    return QString::number(value);
}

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

constexpr int kKindPages[] = {WeaponPage, ArmorPage, ContainerPage, DrugPage, AmmoPage};

// The box's text with its line breaks as "\n". Unlike toPlainText(), which
// turns a no-break space into a blank, it keeps every character of the game's
// text, so a description shown and saved again finds its line.
QString plainText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

} // namespace

TmainWindow::TmainWindow(Program& program, QWidget* parent) : QWidget(parent), m_program(program) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kDesignCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(651, 386);
    applyLook(this);

    // FormCreate: the registry accessor exists before any window is shown.
    m_program.registry = makeUserRegistry();

    mainPages = new QTabWidget(this);
    mainPages->setObjectName(QStringLiteral("mainPages"));
    mainPages->setGeometry(0, 0, 651, 349);
    mainPages->addTab(buildCommonPage(), QStringLiteral("Stats common to all items"));
    mainPages->addTab(buildWeaponPage(), QStringLiteral("Weapon stats"));
    mainPages->addTab(buildArmorPage(), QStringLiteral("Armor stats"));
    mainPages->addTab(buildContainerPage(), QStringLiteral("Container stats"));
    mainPages->addTab(buildDrugPage(), QStringLiteral("Drug/Medicine stats"));
    mainPages->addTab(buildAmmoPage(), QStringLiteral("Ammunition stats"));
    for (int page : kKindPages) {
        mainPages->setTabVisible(page, false);
        mainPages->setTabEnabled(page, false);
    }
    mainPages->setCurrentIndex(CommonPage);
    mainPages->setEnabled(false);

    buildButtonRow();
    bindFields();
    bindHandlers();

    // A group whose rows do not fit its size grows downwards rather than clip them.
    for (auto* group : findChildren<QGroupBox*>())
        if (group->sizeHint().height() > group->height())
            group->resize(group->width(), group->sizeHint().height());
}

void TmainWindow::bindFields() {
    for (const auto& f : kItemFields) {
        const QString name =
            QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size()));
        BoundField entry{&f, findChild<QLineEdit*>(name), findChild<QComboBox*>(name)};
        if (!entry.field && !entry.list)
            throw std::logic_error("no control for the item field " + std::string(f.name));
        m_fields.push_back(entry);
    }
}

const TmainWindow::BoundField& TmainWindow::bound(std::string_view name) const {
    for (const auto& entry : m_fields)
        if (entry.layout->name == name)
            return entry;
    throw std::logic_error("no item field " + std::string(name));
}

QLineEdit* TmainWindow::field(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QComboBox* TmainWindow::list(const char* name) const {
    return findChild<QComboBox*>(QString::fromLatin1(name));
}

QWidget* TmainWindow::buildCommonPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("commonTab"));

    auto* names = makeGroup(page, QStringLiteral("[ Name && description ]"), 0, -2, 241, 158);
    itemIDfield = makeField(page, "itemIDfield", QStringLiteral("ID:"), 11);
    textIDfield = makeField(page, "textIDfield", QStringLiteral("Text ID:"), 11,
                            QStringLiteral("Use UP and DOWN keys to change value."));
    nameField = makeField(page, "nameField", QStringLiteral("Name:"), 0);
    descField = new QPlainTextEdit(page);
    descField->setObjectName(QStringLiteral("descField"));
    descField->setProperty("label", QStringLiteral("Description:"));
    descField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    descField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    descField->setTabChangesFocus(true);
    // The box takes what its group leaves, however long the text.
    descField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    descField->setMinimumHeight(48);
    itemIDfield->setText(QStringLiteral("0"));
    textIDfield->setText(QStringLiteral("0"));
    addRow(names, 0, 0, itemIDfield);
    addRow(names, 0, 1, textIDfield);
    addRow(names, 1, 0, nameField);
    names->addWidget(nameField, 1, 1, 1, 3);
    names->addWidget(new QLabel(QStringLiteral("Description:"), page), 2, 0, 1, 4);
    names->addWidget(descField, 3, 0, 1, 4);
    names->setRowStretch(3, 1);

    auto* graphics = makeGroup(page, QStringLiteral("[ Graphics ]"), 244, -2, 185, 63);
    addRow(graphics, 0, 0,
           makeList(page, "groundArtList", QStringLiteral("Pic on ground:"), {}, 10));
    addRow(graphics, 1, 0,
           makeList(page, "invenArtList", QStringLiteral("Pic in inventory:"), {}, 10));
    graphics->setColumnStretch(1, 1);

    auto* type = makeGroup(page, QStringLiteral("[ Item type ]"), 244, 65, 282, 91);
    materialIDfield = makeField(page, "materialIDfield", QStringLiteral("Material ID:"), 11,
                                QStringLiteral("Use UP and DOWN keys to change value"));
    materialNameField = makeNameField(page, "materialNameField", QStringLiteral("Material:"));
    addRow(type, 0, 0, materialIDfield);
    addRow(type, 0, 1, materialNameField);
    addRow(type, 1, 0, makeField(page, "weightField", QStringLiteral("Weight:"), 11));
    addRow(type, 1, 1, makeField(page, "priceField", QStringLiteral("Price:"), 11));
    iTypeList = makeList(page, "iTypeList", QStringLiteral("Item type:"),
                         {QStringLiteral("Armor"), QStringLiteral("Container"),
                          QStringLiteral("Drug"), QStringLiteral("Weapon"), QStringLiteral("Ammo"),
                          QStringLiteral("Misc"), QStringLiteral("Key")},
                         10);
    addRow(type, 2, 0, iTypeList);
    type->setColumnStretch(1, 2);
    type->setColumnStretch(3, 3);
    return page;
}

QWidget* TmainWindow::buildWeaponPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("weaponPage"));

    auto* modes = makeGroup(page, QStringLiteral("[ Attack modes ]"), 0, 2, 363, 73);
    atkMode1List =
        makeList(page, "atkMode1List", QStringLiteral("Attack mode 1:"), attackModes(), 10);
    addRow(modes, 0, 0, atkMode1List);
    addRow(modes, 0, 1, makeField(page, "range1Field", QStringLiteral("Range:"), 3));
    addRow(modes, 0, 2, makeField(page, "ap1field", QStringLiteral("AP:"), 11));
    atkMode2List =
        makeList(page, "atkMode2List", QStringLiteral("Attack mode 2:"), attackModes(), 10);
    addRow(modes, 1, 0, atkMode2List);
    addRow(modes, 1, 1, makeField(page, "range2Field", QStringLiteral("Range:"), 3));
    addRow(modes, 1, 2, makeField(page, "ap2field", QStringLiteral("AP:"), 11));
    modes->setColumnStretch(1, 3);
    modes->setColumnStretch(3, 1);
    modes->setColumnStretch(5, 2);

    auto* damage = makeGroup(page, QStringLiteral("[ Damage ]"), 0, 75, 339, 73);
    addRow(damage, 0, 0, makeField(page, "minDmgField", QStringLiteral("Min. damage:"), 11));
    addRow(damage, 0, 1, makeField(page, "maxDmgField", QStringLiteral("Max. damage:"), 11));
    damageTypeIDfield =
        makeField(page, "damageTypeIDfield", QStringLiteral("Damage type ID:"), 11, kIdHint);
    damageTypeNameField =
        makeNameField(page, "damageTypeNameField", QStringLiteral("Damage type:"));
    addRow(damage, 1, 0, damageTypeIDfield);
    addRow(damage, 1, 1, damageTypeNameField);

    auto* ammo = makeGroup(page, QStringLiteral("[ Ammo &]"), 0, 148, 441, 91);
    ammoTypeIDfield =
        makeField(page, "ammoTypeIDfield", QStringLiteral("Ammo type ID:"), 11, kIdHint);
    ammoIDfield = makeField(page, "ammoIDfield", QStringLiteral("Default ammo ID:"), 11, kIdHint);
    addRow(ammo, 0, 0, ammoTypeIDfield);
    addRow(ammo, 1, 0, ammoIDfield);
    addRow(ammo, 2, 0, makeField(page, "burstAmmoField", QStringLiteral("Burst amount:"), 11));
    addRow(ammo, 2, 1, makeField(page, "capacityField", QStringLiteral("Capacity:"), 11));
    ammoNameField = makeNameField(page, "ammoNameField", QStringLiteral("Default ammo:"));
    ammoTypeNameFIeld = makeNameField(page, "ammoTypeNameFIeld", QStringLiteral("Ammo type:"));
    addRow(ammo, 1, 1, ammoNameField);
    addRow(ammo, 0, 1, ammoTypeNameFIeld);
    ammo->setColumnStretch(1, 1);
    ammo->setColumnStretch(3, 2);

    auto* visuals = makeGroup(page, QStringLiteral("[ Visuals ]"), 0, 240, 367, 73);
    addRow(
        visuals, 0, 0,
        makeList(page, "looksList", QStringLiteral("Looks:"),
                 {QStringLiteral("None"), QStringLiteral("Knife"), QStringLiteral("Baton"),
                  QStringLiteral("Hammer"), QStringLiteral("Spear"), QStringLiteral("Pistol"),
                  QStringLiteral("SMG"), QStringLiteral("Rifle"), QStringLiteral("Energy Weapon"),
                  QStringLiteral("Minigun"), QStringLiteral("Rocket Launcher")},
                 10));
    fireFileList =
        makeList(page, "fireFileList", QStringLiteral("Projectile file:"), projectileFiles(), 10);
    addRow(visuals, 1, 0, fireFileList);
    fireArtIDField =
        makeField(page, "fireArtIDField", QStringLiteral("Projectile ID:"), 11, kIdHint);
    fireArtNameField = makeNameField(page, "fireArtNameField", QStringLiteral("Projectile:"));
    addRow(visuals, 0, 1, fireArtIDField);
    addRow(visuals, 1, 1, fireArtNameField);
    visuals->setColumnStretch(1, 1);
    visuals->setColumnStretch(3, 1);

    auto* sound = makeGroup(page, QStringLiteral("[ Sound ]"), 370, 240, 159, 39);
    addRow(sound, 0, 0, makeField(page, "fireSoundIDfield", QStringLiteral("Fire sound ID:"), 3));

    auto* misc = makeGroup(page, QStringLiteral("[ Miscellaneous ]"), 340, 75, 143, 73);
    addRow(misc, 0, 0, makeField(page, "minSTfield", QStringLiteral("Min. ST:"), 11));
    addRow(misc, 1, 0, makeField(page, "reloadAP", QStringLiteral("Reload AP:"), 11));
    return page;
}

QWidget* TmainWindow::buildArmorPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("armorPage"));
    const QString emp = QStringLiteral("Electro-Magnetic Pulse.");
    struct Cell {
        const char* suffix;
        const char* label;
        int row, column;
    };
    // Rows by position on the form, not by file order.
    const Cell cells[] = {
        {"normalField", "Normal:", 0, 0},     {"fireField", "Fire:", 0, 1},
        {"electricField", "Electric:", 0, 2}, {"plasmaField", "Plasma:", 1, 0},
        {"laserField", "Laser:", 1, 1},       {"empField", "EMP:", 1, 2},
        {"expField", "Explosions:", 2, 1},
    };
    const char* prefixes[] = {"DR", "DT"};
    const QString captions[] = {QStringLiteral("[ Damage Resistance %]"),
                                QStringLiteral("[ Damage Threshold ]")};
    for (int g = 0; g < 2; ++g) {
        auto* grid = makeGroup(page, captions[g], g * 228, -2, 225, 95);
        for (const auto& c : cells) {
            std::string name = std::string(prefixes[g]) + c.suffix;
            auto* f = makeField(page, name.c_str(), QString::fromLatin1(c.label), 3,
                                std::string_view(c.suffix) == "empField" ? emp : QString());
            // "Explosions:" sits alone in its row; its label may use the empty cells.
            addRow(grid, c.row, c.column, f, c.row == 2 ? 2 : 1);
        }
        for (int column = 1; column < 6; column += 2)
            grid->setColumnStretch(column, 1);
    }

    // Created in keyboard order: AC comes before the looks.
    auto* misc = makeGroup(page, QStringLiteral("[ Misc. ]"), 184, 94, 65, 45);
    addRow(misc, 0, 0,
           makeField(page, "ACfield", QStringLiteral("AC:"), 3,
                     QStringLiteral("Armor Class. It IS possible to set this over 999, but that "
                                    "will only slow the game, because in combat, you can't have "
                                    "more than 999 AC.")));
    auto* visuals = makeGroup(page, QStringLiteral("[ Visuals ]"), 0, 94, 181, 76);
    addRow(visuals, 0, 0, makeList(page, "maleLooksList", QStringLiteral("Male looks:")));
    addRow(visuals, 1, 0, makeList(page, "femaleLooksList", QStringLiteral("Female looks:")));
    visuals->setColumnStretch(1, 1);

    return page;
}

QWidget* TmainWindow::buildContainerPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("containerPage"));
    auto* misc = makeGroup(page, QStringLiteral("[ Miscellaneous ]"), 0, -2, 167, 41);
    addRow(misc, 0, 0, makeField(page, "containerCapacity", QStringLiteral("Capacity (lbs):"), 11));
    return page;
}

QWidget* TmainWindow::buildDrugPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("drugPage"));
    auto* effects = makeGroup(page, QStringLiteral("[ Effects ]"), 0, 0, 637, 123);
    QComboBox** stats[] = {&statList1, &statList2, &statList3};
    for (int s = 0; s < 3; ++s) {
        std::string listName = "statList" + std::to_string(s + 1);
        *stats[s] = makeList(page, listName.c_str(), QStringLiteral("Stat %1:").arg(s + 1));
        addRow(effects, s, 0, *stats[s]);
        const char* labels[] = {"Immediately:", "Mid-term:", "Long-term:"};
        for (int t = 0; t < 3; ++t) {
            std::string name = "effectField" + std::to_string(t + 1) + std::to_string(s + 1);
            addRow(effects, s, t + 1,
                   makeField(page, name.c_str(), QString::fromLatin1(labels[t]), 11));
        }
    }
    addRow(effects, 3, 2,
           makeField(page, "midTermField", QStringLiteral("Mid-time:"), 11,
                     QStringLiteral("After how many minutes will the Mid-term effect take place")));
    addRow(
        effects, 3, 3,
        makeField(page, "longTermField", QStringLiteral("Long-time:"), 11,
                  QStringLiteral("After how many minutes will the Long-term effect take place")));
    effects->setColumnStretch(1, 3);
    for (int column = 3; column < 8; column += 2)
        effects->setColumnStretch(column, 2);

    auto* addiction = makeGroup(page, QStringLiteral("[ Addiction ]"), 0, 124, 361, 43);
    addRow(addiction, 0, 0,
           makeField(page, "addictionField", QStringLiteral("Addiction chance (%):"), 11));
    addRow(addiction, 0, 1, makeField(page, "withdrawField", QStringLiteral("Withdraw time:"), 11));
    return page;
}

QWidget* TmainWindow::buildAmmoPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ammoPage"));
    auto* misc = makeGroup(page, QStringLiteral("[ Miscellaneous ]"), 0, 2, 365, 47);
    addRow(misc, 0, 0, makeList(page, "ammoTypeList", QStringLiteral("Ammo type:")));
    addRow(misc, 0, 1, makeField(page, "ammo_capacity", QStringLiteral("Ammo per magazine:"), 11));
    misc->setColumnStretch(1, 2);
    misc->setColumnStretch(3, 1);

    auto* mods = makeGroup(page, QStringLiteral("[ Modifiers ]"), 0, 50, 335, 69);
    // Created in keyboard order; placed AC pair on top, DR pair below.
    addRow(mods, 0, 0, makeField(page, "ACmodField", QStringLiteral("AC modifier:"), 11));
    addRow(mods, 1, 0, makeField(page, "DRmodField", QStringLiteral("DR modifier:"), 11));
    addRow(mods, 1, 1, makeField(page, "DRdmgMod", QStringLiteral("DR damage modifier:"), 11));
    addRow(mods, 0, 1, makeField(page, "ACdmgMod", QStringLiteral("AC damage modifier:"), 11));
    return page;
}

void TmainWindow::buildButtonRow() {
    struct Button {
        const char* name;
        const char* caption;
        int left, width;
    };
    // Created in keyboard order.
    const Button buttons[] = {
        {"openButton", "Open...", 492, 75},
        {"saveButton", "Save", 572, 75},
        {"configButton", "Configuration...", 382, 105},
        {"closeButton", "Close", 4, 75},
        {"aboutButton", "About...", 302, 75},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.left, 355, b.width, 25);
        button->setAutoDefault(false);
    }
    saveButton = findChild<QPushButton*>(QStringLiteral("saveButton"));
    saveButton->setEnabled(false);
}

void TmainWindow::bindHandlers() {
    auto button = [this](const char* name) {
        return findChild<QPushButton*>(QString::fromLatin1(name));
    };
    connect(button("closeButton"), &QPushButton::clicked, this, &QWidget::close);
    connect(button("aboutButton"), &QPushButton::clicked, this, [this] { aboutButtonClick(); });
    connect(button("configButton"), &QPushButton::clicked, this, [this] { _showConfig(); });
    connect(button("openButton"), &QPushButton::clicked, this, [this] { _showOpenWindow(); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { guard([this] { saveButtonClick(); }); });

    auto onChange = [this](QLineEdit* f, void (TmainWindow::*handler)()) {
        connect(f, &QLineEdit::textChanged, this,
                [this, handler] { guard([&] { (this->*handler)(); }); });
    };
    onChange(textIDfield, &TmainWindow::setNameDesc);
    onChange(nameField, &TmainWindow::nameFieldChange);
    onChange(materialIDfield, &TmainWindow::_changeMaterialName);
    onChange(damageTypeIDfield, &TmainWindow::_changeDmgType);
    onChange(ammoTypeIDfield, &TmainWindow::_changeAmmoType);
    onChange(fireArtIDField, &TmainWindow::_changeFireArtName);
    onChange(ammoIDfield, &TmainWindow::_changeDefaultAmmoName);
    // User picks only: setting an index from code runs nothing.
    connect(iTypeList, &QComboBox::activated, this,
            [this](int index) { guard([&] { iTypeListChange(index); }); });

    for (QLineEdit* f : {textIDfield, materialIDfield, ammoIDfield, damageTypeIDfield,
                         ammoTypeIDfield, fireArtIDField})
        f->installEventFilter(this);

    // Every control a save reads tells whether something is unsaved.
    for (const auto& entry : m_fields) {
        if (entry.field)
            connect(entry.field, &QLineEdit::textChanged, this, [this] { updateModified(); });
        else
            connect(entry.list, &QComboBox::currentIndexChanged, this,
                    [this] { updateModified(); });
    }
    for (QComboBox* l : {iTypeList, atkMode1List, atkMode2List})
        connect(l, &QComboBox::currentIndexChanged, this, [this] { updateModified(); });
    connect(nameField, &QLineEdit::textChanged, this, [this] { updateModified(); });
    connect(descField, &QPlainTextEdit::textChanged, this, [this] { updateModified(); });
}

bool TmainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    bool up = key == Qt::Key_Up;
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

void TmainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape ends the program like the close box, asking first only when
    // something is unsaved.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TmainWindow::closeEvent(QCloseEvent* event) {
    bool goOn = false;
    guard([&] { goOn = maybeSaveChanges(); });
    if (goOn)
        event->accept();
    else
        event->ignore();
}

bool TmainWindow::maybeSaveChanges() {
    if (!isWindowModified())
        return true;
    const QString file = QFileInfo(pathToUi(m_program.item.itemFile)).fileName();
    switch (askSaveChanges(this, file)) {
    case SaveAnswer::Save:
        saveButtonClick();
        return true;
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

QStringList TmainWindow::shownValues() const {
    const std::string& kind = m_program.item.itemKind;
    QStringList values{nameField->text(), plainText(descField),
                       QString::number(iTypeList->currentIndex())};
    for (const auto& entry : m_fields) {
        if (entry.layout->kind != "none" && entry.layout->kind != kind)
            continue;
        values.append(entry.field ? entry.field->text()
                                  : QString::number(entry.list->currentIndex()));
    }
    if (kind == "weapon")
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
    setWindowModified(!m_program.item.itemFile.empty() && shownValues() != m_savedValues);
}

void TmainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        _mainWindowShow();
    }
}

void TmainWindow::fillTextLines() {
    m_program.texts.textLines = loadTextLines(m_program.paths.proItemMsgFile);
}

void TmainWindow::fillAmmoTypeList() {
    fillListFromMsg(list("ammoTypeList"), m_program.paths.protoMsgFile, 300, 318);
}

void TmainWindow::fillGroundArtList() {
    setListEntries(list("groundArtList"), loadListFile(m_program.paths.itemsLstFile));
}

void TmainWindow::fillInvenArtList() {
    setListEntries(list("invenArtList"), loadListFile(m_program.paths.invenLstFile));
}

void TmainWindow::fillLooksLists() {
    setListEntries(list("maleLooksList"), loadListFile(m_program.paths.critLstFile));
    setListEntries(list("femaleLooksList"), loadListFile(m_program.paths.critLstFile));
}

void TmainWindow::fillStatLists() {
    fillListFromMsg(statList1, m_program.paths.statMsgFile, 100, 137);
    statList1->addItem(kMinStat2);
    statList1->setCurrentIndex(-1);
    fillListFromMsg(statList2, m_program.paths.statMsgFile, 100, 137);
    fillListFromMsg(statList3, m_program.paths.statMsgFile, 100, 137);
}

void TmainWindow::fillListFromMsg(QComboBox* target, const std::string& path, int first, int last) {
    std::vector<std::string> entries;
    try {
        fillFromMsg(entries, path, first, last, 1);
    } catch (...) {
        setListEntries(target, entries); // emptied, with what was read before the failure
        throw;
    }
    setListEntries(target, entries);
}

void TmainWindow::_mainWindowShow() {
    guard([&] {
        try {
            WindowSettings controls(m_program);
            readSettings(*m_program.registry, controls, m_program.paths,
                         [] { return currentDirectory(); });
            fillTextLines();
            fillAmmoTypeList();
            fillGroundArtList();
            fillInvenArtList();
            fillLooksLists();
            fillStatLists();
        } catch (const std::exception& e) {
            // A first run usually fails here: say where the folders are set.
            throw Error(errorText(e) + "\n" + kSetFoldersHint);
        }
        m_program.openWindow->listAgain = 1;
    });
}

std::string TmainWindow::keyText(QLineEdit* f) const {
    return fromUi(f->text(), labelOf(f));
}

void TmainWindow::showField(const BoundField& entry) {
    const ItemField* layout = entry.layout;
    const ItemImage& item = m_program.item;
    std::int32_t value = 0;
    switch (layout->coding) {
    case FieldCoding::Int32:
        value = item.int32At(layout->kind, layout->offset);
        break;
    case FieldCoding::Low24:
        value = item.low24At(layout->kind, layout->offset);
        break;
    case FieldCoding::Byte:
        value = item.byteAt(layout->kind, layout->offset);
        break;
    }
    if (entry.field) {
        setFieldText(entry.field, decimal(value));
        return;
    }
    QComboBox* l = entry.list;
    if (l == statList1)
        value = value == kMinStat2Value ? kMinStat2Index : (value == kMinStat2Index ? -1 : value);
    else if (l == statList2 || l == statList3)
        value = value < kStatEntries ? value : -1;
    setListIndex(l, value);
}

void TmainWindow::displayItem() {
    const ShowingValues showing(*this);
    const ItemImage& item = m_program.item;
    const std::string& msgFile = m_program.paths.proItemMsgFile;
    FirstFailure failure;
    auto show = [&](const char* name) { failure.run([&] { showField(bound(name)); }); };

    show("itemIDfield");
    show("textIDfield");
    failure.run([&] {
        setFieldText(nameField, toUi(getMsgText(msgFile, keyText(textIDfield))));
        m_program.texts.oldName = keyText(nameField);
    });
    failure.run([&] {
        std::int32_t textId = strToInt(keyText(textIDfield));
        descField->setPlainText(toUi(getMsgText(msgFile, intToStr(addWrapping(textId, 1)))));
        m_program.texts.oldDesc = fromUi(plainText(descField), labelOf(descField));
    });
    show("groundArtList");
    show("materialIDfield");
    failure.run([&] { _changeMaterialName(); });
    show("weightField");
    show("priceField");
    show("invenArtList");
    setListIndex(iTypeList, item.byteAt("none", kKindCodeOffset));
    failure.run([&] { showKindPages(); });

    bool open = !item.itemFile.empty();
    saveButton->setEnabled(open);
    mainPages->setEnabled(open);
    updateCaption();
    failure.rethrow();
}

void TmainWindow::showOpenedItem() {
    try {
        if (m_program.item.itemFile.empty())
            showNoItem();
        else
            displayItem();
    } catch (...) {
        markUnchanged();
        throw;
    }
    markUnchanged();
}

void TmainWindow::showNoItem() {
    const ShowingValues showing(*this);
    // Signals stay blocked: there is nothing to look up.
    for (const auto& entry : m_fields) {
        const QSignalBlocker blocker(entry.field ? static_cast<QObject*>(entry.field) : entry.list);
        if (entry.field)
            entry.field->clear();
        else
            entry.list->setCurrentIndex(-1);
    }
    for (QLineEdit* f : {nameField, materialNameField, damageTypeNameField, ammoTypeNameFIeld,
                         ammoNameField, fireArtNameField}) {
        const QSignalBlocker blocker(f);
        f->clear();
    }
    for (QComboBox* l : {iTypeList, atkMode1List, atkMode2List})
        l->setCurrentIndex(-1);
    descField->clear();
    mainPages->setCurrentIndex(CommonPage);
    for (int page : kKindPages) {
        mainPages->setTabVisible(page, false);
        mainPages->setTabEnabled(page, false);
    }
    saveButton->setEnabled(false);
    mainPages->setEnabled(false);
    updateCaption();
}

void TmainWindow::updateCaption() {
    if (m_program.item.itemFile.empty()) {
        setWindowTitle(kDesignCaption);
        return;
    }
    QString file = pathToUi(m_program.item.itemFile);
    setWindowTitle(QStringLiteral("Protowright | ") + file.right(12) + QStringLiteral("[*] - ") +
                   nameField->text());
}

void TmainWindow::showKindPages() {
    // Only the pages of the kind shown can be reached, by any key, click or
    // wheel: a hidden tab is also disabled, which the tab bar's keys, its
    // wheel and Ctrl+Tab all pass over.
    mainPages->setCurrentIndex(CommonPage);
    for (int page : kKindPages) {
        mainPages->setTabVisible(page, false);
        mainPages->setTabEnabled(page, false);
    }
    showKindPage(m_program.item.itemKind);
}

void TmainWindow::showKindPage(const std::string& kind) {
    const ItemImage& item = m_program.item;
    const std::pair<const char*, Page> pages[] = {{"armor", ArmorPage},
                                                  {"container", ContainerPage},
                                                  {"drug", DrugPage},
                                                  {"weapon", WeaponPage},
                                                  {"ammo", AmmoPage}};
    for (auto [text, page] : pages) {
        if (kind != text)
            continue;
        mainPages->setTabEnabled(page, true);
        mainPages->setTabVisible(page, true);
        FirstFailure failure;
        if (page == WeaponPage) {
            // Row 1 is always the primary attack (low nibble), row 2 the secondary.
            std::uint8_t modes = item.byteAt("none", kAttackModeOffset);
            setListIndex(atkMode1List, modes & 0x0F);
            setListIndex(atkMode2List, modes >> 4);
        }
        // Each name is looked up right after its number, even when the number did not change.
        const std::pair<const char*, void (TmainWindow::*)()> lookups[] = {
            {"damageTypeIDfield", &TmainWindow::_changeDmgType},
            {"fireFileList", &TmainWindow::_changeFireArtName},
            {"ammoTypeIDfield", &TmainWindow::_changeAmmoType},
            {"ammoIDfield", &TmainWindow::_changeDefaultAmmoName},
        };
        for (const auto& entry : m_fields) {
            if (entry.layout->kind != kind)
                continue;
            failure.run([&] { showField(entry); });
            for (auto [name, lookup] : lookups)
                if (entry.layout->name == name)
                    failure.run([&] { (this->*lookup)(); });
        }
        failure.rethrow();
        return;
    }
}

// --- save ---

void TmainWindow::saveButtonClick() {
    // Everything is converted before anything is written.
    std::string name = fromUi(nameField->text(), labelOf(nameField));
    std::string desc = fromUi(plainText(descField), labelOf(descField));
    ItemImage staged = imageFromControls();
    saveNameDesc(m_program.texts, m_program.paths.proItemMsgFile, keyText(textIDfield), name, desc,
                 [&] { staged.storeItem(); });
    m_program.item = std::move(staged);
    markUnchanged();
}

ItemImage TmainWindow::imageFromControls() {
    ItemImage image = m_program.item;
    for (const auto& entry : m_fields)
        if (entry.layout->kind == "none")
            storeField(image, entry);

    const std::string kind = image.itemKind;
    // The mode byte and its ranges and AP costs come first, in offset order.
    auto isModeNumber = [](std::string_view name) {
        return name == "range1Field" || name == "range2Field" || name == "ap1field" ||
               name == "ap2field";
    };
    if (kind == "weapon") {
        storeAttackModes(image);
        for (const auto& entry : m_fields)
            if (entry.layout->kind == kind && isModeNumber(entry.layout->name))
                storeField(image, entry);
    }
    for (const auto& entry : m_fields)
        if (entry.layout->kind == kind && !isModeNumber(entry.layout->name) &&
            entry.layout->name != "fireFileList")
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
    const ItemField& layout = *entry.layout;
    std::int32_t value = 0;
    int topByte = layout.topByte;
    if (QComboBox* l = entry.list) {
        int index = l->currentIndex();
        // A list showing no entry keeps the number the file stored.
        if (index < 0)
            return;
        value = l == statList1 && index == kMinStat2Index ? kMinStat2Value : index;
    } else {
        value = numberIn(entry.field);
        if (entry.field == fireArtIDField)
            topByte = fireFileList->currentIndex(); // -1 keeps the number's own high byte
    }
    if (layout.coding == FieldCoding::Byte)
        image.putByte(layout.kind, layout.offset, static_cast<std::uint8_t>(value & 0xFF));
    else
        image.putInt(layout.kind, value, layout.offset, topByte);
}

void TmainWindow::storeAttackModes(ItemImage& image) {
    // Row 1 is the low nibble, row 2 the high one, never exchanged; a row
    // showing no entry keeps its nibble.
    std::uint8_t modes = image.byteAt("none", kAttackModeOffset);
    int low = atkMode1List->currentIndex() >= 0 ? atkMode1List->currentIndex() : modes & 0x0F;
    int high = atkMode2List->currentIndex() >= 0 ? atkMode2List->currentIndex() : modes >> 4;
    image.putByte("none", kAttackModeOffset, static_cast<std::uint8_t>((high * 16 + low) & 0xFF));
}

void TmainWindow::iTypeListChange(int index) {
    ItemImage changed;
    try {
        changed = imageFromControls();
    } catch (...) {
        setListIndex(iTypeList, m_program.item.byteAt("none", kKindCodeOffset));
        throw;
    }
    changed.putByte("none", kKindCodeOffset, static_cast<std::uint8_t>(index));
    std::string_view kind = kindTextOf(index);
    if (!kind.empty())
        changed.itemKind = kind;
    m_program.item = std::move(changed);
    setListIndex(iTypeList, index);
    // The common page keeps what it shows, typed name and description included.
    const ShowingValues showing(*this);
    showKindPages();
}

// --- related names ---

void TmainWindow::setNameDesc() {
    const std::string& msgFile = m_program.paths.proItemMsgFile;
    std::string id = keyText(textIDfield);
    setFieldText(nameField, toUi(getMsgText(msgFile, id)));
    std::string descKey = id;
    if (descKey.size() >= 2)
        descKey.erase(descKey.size() - 2, 1);
    descKey += '1';
    descField->setPlainText(toUi(getMsgText(msgFile, descKey)));
}

void TmainWindow::nameFieldChange() {
    updateCaption();
}

void TmainWindow::_changeMaterialName() {
    const std::string& protoFile = m_program.paths.protoMsgFile;
    std::string id = keyText(materialIDfield);
    setFieldText(materialNameField, toUi(getMsgText(protoFile, "10" + id)));
    if (materialNameField->text().isEmpty() && !id.empty() && id[0] == '-')
        setFieldText(materialNameField, toUi(getMsgText(protoFile, "10")));
}

void TmainWindow::_changeDmgType() {
    setFieldText(damageTypeNameField,
                 toUi(getMsgText(m_program.paths.protoMsgFile, "25" + keyText(damageTypeIDfield))));
}

void TmainWindow::_changeAmmoType() {
    std::string id = keyText(ammoTypeIDfield);
    std::string key = (id.size() == 1 ? "30" : "3") + id;
    setFieldText(ammoTypeNameFIeld, toUi(getMsgText(m_program.paths.protoMsgFile, key)));
}

void TmainWindow::_changeFireArtName() {
    const std::string* file = nullptr;
    if (fireFileList->currentIndex() == 1)
        file = &m_program.paths.proCritMsgFile;
    else if (fireFileList->currentIndex() == 5)
        file = &m_program.paths.proMiscMsgFile;
    if (!file) {
        setFieldText(fireArtNameField, QString());
        return;
    }
    setFieldText(fireArtNameField, toUi(getMsgText(*file, keyText(fireArtIDField) + "00")));
}

void TmainWindow::_changeDefaultAmmoName() {
    // This number stands for "no ammunition" in some item files.
    if (ammoIDfield->text() == QStringLiteral("17821695")) {
        setFieldText(ammoIDfield, QStringLiteral("0"));
        return;
    }
    setFieldText(ammoNameField,
                 toUi(getMsgText(m_program.paths.proItemMsgFile, keyText(ammoIDfield) + "00")));
}

// --- Up/Down stepping ---

namespace {
void step(QLineEdit* f, std::int32_t delta) {
    std::int32_t value =
        strToInt(f->text().toStdString()); // UTF-8, so the error shows what was typed
    setFieldText(f, decimal(addWrapping(value, delta)));
}
} // namespace

void TmainWindow::textIDfieldKeyDown(bool up) {
    if (!up && textIDfield->text() == QStringLiteral("0"))
        return;
    step(textIDfield, up ? 100 : -100);
}

void TmainWindow::materialIDfieldKeyDown(bool up) {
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

void TmainWindow::ammoIDfieldKeyDown(bool up) {
    step(ammoIDfield, up ? 1 : -1);
}
void TmainWindow::damageTypeIDfieldKeyDown(bool up) {
    step(damageTypeIDfield, up ? 1 : -1);
}
void TmainWindow::ammoTypeIDfieldKeyDown(bool up) {
    step(ammoTypeIDfield, up ? 1 : -1);
}
void TmainWindow::fireArtIDFieldKeyDown(bool up) {
    step(fireArtIDField, up ? 1 : -1);
}

// --- buttons ---

void TmainWindow::_showOpenWindow() {
    if (m_program.openWindow->exec() == QDialog::Accepted)
        guard([&] { showOpenedItem(); });
}

void TmainWindow::_showConfig() {
    m_program.configWindow->exec();
}

void TmainWindow::aboutButtonClick() {
    m_program.aboutWindow->exec();
}

} // namespace pw::ui
