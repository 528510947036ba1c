// The main window's pages: one function per page lays out its groups and rows.
#include "ui/ItemForm.h"

#include "item/RecordType.h"
#include "text/NameKeys.h"
#include "ui/Controls.h"
#include "ui/ItemControls.h"
#include "ui/ItemPictures.h"
#include "ui/MainWindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>

namespace pw::ui {
namespace {

const QString kIdHint = QStringLiteral("Use UP and DOWN keys to change values.");

// The entries of a fixed choice list, from the one table the command line uses too.
QStringList fixedList(std::optional<std::string_view> (*entry)(int)) {
    // Asks for entry 0, 1, 2 and so on until the table answers with no value, so a position in the
    // list is the number the table knows the entry by. A gap in the table would cut off everything
    // after it, and a table without an entry 0 gives an empty list.
    QStringList entries;
    for (int i = 0; auto text = entry(i); ++i)
        entries.append(QString::fromLatin1(text->data(), static_cast<qsizetype>(text->size())));
    return entries;
}

// A control whose label repeats in its window, named with what tells it apart.
template <class Control> Control* named(Control* control, const QString& name) {
    control->setAccessibleName(name);
    return control;
}

// A field that shows the longest number, -2147483648, whole.
QLineEdit* wideNumberField(QLineEdit* field) {
    // Measured in the font the field has now; a font set later does not widen it.
    const int text = field->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648"));
    field->setMinimumWidth(text + 10); // the frame and the text margins
    return field;
}

} // namespace

// Makes the controls of a group first and places them after: the order of creation is the keyboard
// order, the addRow coordinates give only the position. Members such as itemIDfield and iTypeList
// are null until this has run, so nothing may use them before. Returns the page it was given.
QWidget* TitemForm::buildCommonPage(QWidget* page) {

    // In a group box title a single ampersand marks a shortcut key; the doubled one shows as a
    // plain ampersand.
    auto* names = makeGroup(page, QStringLiteral("[ Name && description ]"), 0, -2, 241, 158);
    itemIDfield = makeField(page, "itemIDfield", QStringLiteral("ID:"), 11);
    textIDfield = makeField(page, "textIDfield", QStringLiteral("Text ID:"), 11,
                            QStringLiteral("Use UP and DOWN keys to change value."));
    nameField = makeField(page, "nameField", QStringLiteral("Name:"), 0);
    descField = new QPlainTextEdit(page);
    descField->setObjectName(QStringLiteral("descField"));
    descField->setProperty("label", QStringLiteral("Description:"));
    // A scroll bar that came and went would change the width left for the text and wrap it anew
    // while the user types.
    descField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    descField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of typing a tab into the description, which would
    // trap the keyboard here.
    descField->setTabChangesFocus(true);
    // The box takes what its group leaves, however long the text.
    descField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // An ignored vertical size hint also drops the minimum that comes with it, so without this the
    // layout could squeeze the box down to nothing.
    descField->setMinimumHeight(48);
    itemIDfield->setText(QStringLiteral("0"));
    textIDfield->setText(QStringLiteral("0"));
    // One addRow column is a pair of grid columns, label then control: column 0 uses grid columns
    // 0 and 1, column 1 uses 2 and 3. Column stretches are therefore set on odd numbers, the
    // controls' side.
    addRow(names, 0, 0, itemIDfield);
    addRow(names, 0, 1, textIDfield);
    addRow(names, 1, 0, nameField);
    // Adding a widget its layout already holds moves it, so the name leaves the single cell addRow
    // gave it and spans grid columns 1 to 3. The label stays in column 0.
    names->addWidget(nameField, 1, 1, 1, 3);
    auto* descLabel = new QLabel(labelOf(descField), page);
    labelControl(descLabel, descField);
    names->addWidget(descLabel, 2, 0, 1, 4);
    names->addWidget(descField, 3, 0, 1, 4);
    names->setRowStretch(3, 1);

    auto* graphics = makeGroup(page, QStringLiteral("[ Graphics ]"), 244, -2, 185, 63);
    // Both art lists are made without entries; the fills add them later from the text files. The
    // pointers are kept because ItemPictures below follows both lists, and so must be created
    // after them.
    QComboBox* groundArt =
        makeList(page, "groundArtList", QStringLiteral("Pic on ground:"), {}, 10);
    QComboBox* invenArt =
        makeList(page, "invenArtList", QStringLiteral("Pic in inventory:"), {}, 10);
    addRow(graphics, 0, 0, groundArt);
    addRow(graphics, 1, 0, invenArt);
    graphics->setColumnStretch(1, 1);
    // The two pictures, in the free space below the groups on the right.
    new ItemPictures(m_program, page, groundArt, invenArt, QRect(244, 162, 401, 150));

    auto* type = makeGroup(page, QStringLiteral("[ Item type ]"), 244, 65, 282, 91);
    materialIDfield = makeField(page, "materialIDfield", QStringLiteral("Material ID:"), 11,
                                QStringLiteral("Use UP and DOWN keys to change value"));
    materialNameField = makeNameField(page, "materialNameField", QStringLiteral("Material:"));
    addRow(type, 0, 0, materialIDfield);
    addRow(type, 0, 1, materialNameField);
    addRow(type, 1, 0, makeField(page, "weightField", QStringLiteral("Weight:"), 11));
    addRow(type, 1, 1, makeField(page, "priceField", QStringLiteral("Price:"), 11));
    iTypeList =
        makeList(page, "iTypeList", QStringLiteral("Item type:"), fixedList(itemTypeName), 10);
    addRow(type, 2, 0, iTypeList);
    type->setColumnStretch(1, 2);
    type->setColumnStretch(3, 3);
    return page;
}

// Sets the weapon members that stay null until the page is built, so code that fills or reads them
// has to allow for a missing page. The groups are made in keyboard order, not from top to bottom:
// the miscellaneous group, beside the damage group, comes last.
void TitemForm::buildWeaponPage(QWidget* page) {
    auto* modes = makeGroup(page, QStringLiteral("[ Attack modes ]"), 0, 2, 363, 73);
    atkMode1List = makeList(page, "atkMode1List", QStringLiteral("Attack mode 1:"),
                            fixedList(attackModeName), 10);
    addRow(modes, 0, 0, atkMode1List);
    // Both rows say "Range:" and "AP:"; the spoken names add the mode, so a screen reader can tell
    // the two pairs apart.
    addRow(modes, 0, 1,
           named(makeField(page, "range1Field", QStringLiteral("Range:"), 3),
                 QStringLiteral("Range, attack mode 1")));
    addRow(modes, 0, 2,
           named(wideNumberField(makeField(page, "ap1field", QStringLiteral("AP:"), 11)),
                 QStringLiteral("AP, attack mode 1")));
    atkMode2List = makeList(page, "atkMode2List", QStringLiteral("Attack mode 2:"),
                            fixedList(attackModeName), 10);
    addRow(modes, 1, 0, atkMode2List);
    addRow(modes, 1, 1,
           named(makeField(page, "range2Field", QStringLiteral("Range:"), 3),
                 QStringLiteral("Range, attack mode 2")));
    addRow(modes, 1, 2,
           named(wideNumberField(makeField(page, "ap2field", QStringLiteral("AP:"), 11)),
                 QStringLiteral("AP, attack mode 2")));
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
    // The ammunition page has an "Ammo type:" of its own.
    ammoTypeNameFIeld =
        named(makeNameField(page, "ammoTypeNameFIeld", QStringLiteral("Ammo type:")),
              QStringLiteral("Ammo type, weapon"));
    addRow(ammo, 1, 1, ammoNameField);
    addRow(ammo, 0, 1, ammoTypeNameFIeld);
    ammo->setColumnStretch(1, 1);
    ammo->setColumnStretch(3, 2);

    auto* visuals = makeGroup(page, QStringLiteral("[ Visuals ]"), 0, 240, 367, 73);
    addRow(visuals, 0, 0,
           makeList(page, "looksList", QStringLiteral("Looks:"), fixedList(weaponLooksName), 10));
    fireFileList = makeList(page, "fireFileList", QStringLiteral("Projectile file:"),
                            fixedList(projectileFileName), 10);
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
    addRow(misc, 1, 0,
           makeField(page, "critFailField", QStringLiteral("Crit. fail table:"), 11,
                     QStringLiteral("The critical-failure table the weapon uses.")));
}

// Builds two groups of the same seven damage types from one table, DR for g = 0 and DT for g = 1,
// then the AC and the looks. Control names are put together from prefix and suffix, giving
// DRnormalField or DTempField, so a changed suffix renames a control in both groups.
void TitemForm::buildArmorPage(QWidget* page) {
    const QString emp = QStringLiteral("Electro-Magnetic Pulse.");
    struct Cell {
        const char* suffix;
        const char* label;
        const char* spoken; // the label's name in the window, where the label repeats
        int row, column;
    };
    // Rows by position on the form, not by file order.
    const Cell cells[] = {
        {"normalField", "Normal:", "normal", 0, 0},
        {"fireField", "Fire:", "fire", 0, 1},
        {"electricField", "Electric:", "electric", 0, 2},
        {"plasmaField", "Plasma:", "plasma", 1, 0},
        {"laserField", "Laser:", "laser", 1, 1},
        {"empField", "EMP:", "EMP", 1, 2},
        {"expField", "Explosions:", "explosions", 2, 1},
    };
    const char* prefixes[] = {"DR", "DT"};
    const char* groupNames[] = {"Damage resistance", "Damage threshold"};
    const QString captions[] = {QStringLiteral("[ Damage Resistance %]"),
                                QStringLiteral("[ Damage Threshold ]")};
    for (int g = 0; g < 2; ++g) {
        auto* grid = makeGroup(page, captions[g], g * 228, -2, 225, 95);
        for (const auto& c : cells) {
            std::string name = std::string(prefixes[g]) + c.suffix;
            // The suffix is wrapped in a string_view to compare its letters; two plain char
            // pointers would be compared by address. The EMP fields get the hint, the others an
            // empty one.
            auto* f = makeField(page, name.c_str(), QString::fromLatin1(c.label), 3,
                                std::string_view(c.suffix) == "empField" ? emp : QString());
            f->setAccessibleName(QStringLiteral("%1, %2").arg(QString::fromLatin1(groupNames[g]),
                                                              QString::fromLatin1(c.spoken)));
            // "Explosions:" sits alone in its row; its label may use the empty cells.
            addRow(grid, c.row, c.column, f, c.row == 2 ? 2 : 1);
        }
        // Grid columns 1, 3 and 5 hold the controls; they share the spare width and the labels
        // keep theirs.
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
    // No entries yet: the looks are read from a text file, and m_looks keeps them so that a page
    // built after the reading can show them too.
    addRow(visuals, 0, 0, makeList(page, "maleLooksList", QStringLiteral("Male looks:")));
    addRow(visuals, 1, 0, makeList(page, "femaleLooksList", QStringLiteral("Female looks:")));
    visuals->setColumnStretch(1, 1);
}

void TitemForm::buildContainerPage(QWidget* page) {
    auto* misc = makeGroup(page, QStringLiteral("[ Miscellaneous ]"), 0, -2, 167, 41);
    addRow(misc, 0, 0, makeField(page, "containerCapacity", QStringLiteral("Capacity (lbs):"), 11));
}

// Rows 0 to 2 are the three stats, each with its list and three amounts; row 3 holds the delays.
// The controls of a row are created together, so the keyboard goes through one stat before the
// next.
void TitemForm::buildDrugPage(QWidget* page) {
    auto* effects = makeGroup(page, QStringLiteral("[ Effects ]"), 0, 0, 637, 123);
    QComboBox** stats[] = {&statList1, &statList2, &statList3};
    for (int s = 0; s < 3; ++s) {
        std::string listName = "statList" + std::to_string(s + 1);
        *stats[s] = makeList(page, listName.c_str(), QStringLiteral("Stat %1:").arg(s + 1));
        addRow(effects, s, 0, *stats[s]);
        const char* labels[] = {"Immediately:", "Mid-term:", "Long-term:"};
        for (int t = 0; t < 3; ++t) {
            // The first digit is the time and the second the stat: t = 2 with s = 0 makes
            // effectField31, the long-term amount of stat 1. Swapping the digits would still give
            // nine different names, but on the wrong cells.
            std::string name = "effectField" + std::to_string(t + 1) + std::to_string(s + 1);
            auto* f = makeField(page, name.c_str(), QString::fromLatin1(labels[t]), 11);
            f->setAccessibleName(
                QStringLiteral("%1, stat %2").arg(labelOf(f).chopped(1)).arg(s + 1));
            addRow(effects, s, t + 1, f);
        }
    }
    // The delays go in columns 2 and 3 of addRow, under the mid-term and long-term amounts they
    // belong to. An immediate effect has no delay, so column 1 stays empty.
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
}

void TitemForm::buildAmmoPage(QWidget* page) {
    auto* misc = makeGroup(page, QStringLiteral("[ Miscellaneous ]"), 0, 2, 365, 47);
    addRow(misc, 0, 0,
           named(makeList(page, "ammoTypeList", QStringLiteral("Ammo type:")),
                 QStringLiteral("Ammo type, ammunition")));
    addRow(misc, 0, 1, makeField(page, "ammo_capacity", QStringLiteral("Ammo per magazine:"), 11));
    misc->setColumnStretch(1, 2);
    misc->setColumnStretch(3, 1);

    auto* mods = makeGroup(page, QStringLiteral("[ Modifiers ]"), 0, 50, 335, 69);
    // Created in keyboard order; placed AC pair on top, DR pair below.
    addRow(mods, 0, 0, makeField(page, "ACmodField", QStringLiteral("AC modifier:"), 11));
    addRow(mods, 1, 0, makeField(page, "DRmodField", QStringLiteral("DR modifier:"), 11));
    addRow(mods, 1, 1, makeField(page, "DRdmgMod", QStringLiteral("DR damage modifier:"), 11));
    addRow(mods, 0, 1, makeField(page, "ACdmgMod", QStringLiteral("AC damage modifier:"), 11));
}

// Makes the check boxes of both flags numbers, a field for the bits no box covers, and the light,
// script, size, sound and perk fields. It also fills m_kindRows, one entry per perk row, so a
// second run would add the rows twice.
void TitemForm::buildFlagsPage(QWidget* page) {
    struct Flag {
        const char* name;
        const char* text;
    };
    // Four to a row, in bit order.
    auto addFlags = [page](QGridLayout* grid, std::initializer_list<Flag> flags) {
        int cell = 0;
        for (const Flag& flag : flags) {
            // The cell number becomes row and column: the sixth box, cell 5, lands in row 1,
            // column 1.
            grid->addWidget(makeCheck(page, flag.name, QString::fromLatin1(flag.text)), cell / 4,
                            cell % 4, 1, 1);
            ++cell;
        }
        // The number of rows used, rounded up: 14 boxes give 17 / 4 = 4, 8 boxes give 11 / 4 = 2,
        // no boxes give 0.
        return (cell + 3) / 4;
    };
    const QString otherHint = QStringLiteral("Bits that no box above names, kept as they are.");

    auto* flags = makeGroup(page, QStringLiteral("[ Flags ]"), 0, -2, 637, 146);
    int rows = addFlags(flags, {{"flatBox", "Flat"},
                                {"noBlockBox", "Does not block"},
                                {"lightingBox", "Lighting"},
                                {"multiHexBox", "Multi-hex"},
                                {"noHighlightBox", "No highlight"},
                                {"transRedBox", "Red transparency"},
                                {"transNoneBox", "No transparency"},
                                {"transWallBox", "Wall transparency"},
                                {"transGlassBox", "Glass transparency"},
                                {"transSteamBox", "Steam transparency"},
                                {"transEnergyBox", "Energy transparency"},
                                {"wallTransEndBox", "Wall transparency end"},
                                {"lightThroughBox", "Light passes through"},
                                {"shootThroughBox", "Shots pass through"}});
    // The bits of a flags number that no box names, in the last columns of `row`.
    auto addOtherBits = [&](QGridLayout* grid, int row, const char* name,
                            const QString& accessibleName) {
        // addRow is not used, because these grids are four equal columns of check boxes and not
        // label and control pairs; label and field take columns 2 and 3 of the row.
        auto* other = makeNameField(page, name, QStringLiteral("Other bits:"));
        setHint(other, otherHint);
        other->setAccessibleName(accessibleName);
        auto* label = new QLabel(labelOf(other), page);
        labelControl(label, other);
        grid->addWidget(label, row, 2, Qt::AlignRight);
        grid->addWidget(other, row, 3);
    };
    // The 14 boxes leave columns 2 and 3 of their last row free, and the other bits go there. A
    // fifteenth box would land on the label, so this row has to change with the number of boxes.
    addOtherBits(flags, rows - 1, "otherFlagsField", QStringLiteral("Other bits, flags"));

    auto* more = makeGroup(page, QStringLiteral("[ Use ]"), 0, 146, 637, 80);
    rows = addFlags(more, {{"bigGunBox", "Big gun"},
                           {"twoHandedBox", "Two-handed"},
                           {"useBox", "Can be used"},
                           {"useOnBox", "Can be used on something"},
                           {"lookBox", "Can be looked at"},
                           {"talkBox", "Can be talked to"},
                           {"pickUpBox", "Can be picked up"},
                           {"hiddenBox", "Hidden item"}});
    // Here 8 boxes fill both rows to the end, so the other bits get a row of their own: rows is 2,
    // the third row.
    addOtherBits(more, rows, "otherMoreFlagsField", QStringLiteral("Other bits, use"));
    for (QGridLayout* grid : {flags, more})
        for (int column = 0; column < 4; ++column)
            grid->setColumnStretch(column, 1);

    auto* light = makeGroup(page, QStringLiteral("[ Light ]"), 0, 228, 200, 56);
    addRow(light, 0, 0,
           makeField(page, "lightRadiusField", QStringLiteral("Radius:"), 11,
                     QStringLiteral("In hexes, 0 to 8.")));
    addRow(light, 1, 0,
           makeField(page, "lightIntensityField", QStringLiteral("Intensity:"), 11,
                     QStringLiteral("0 to 65536, the brightest.")));

    auto* misc = makeGroup(page, QStringLiteral("[ Miscellaneous ]"), 203, 228, 434, 56);
    addRow(misc, 0, 0,
           makeField(page, "scriptIDfield", QStringLiteral("Script ID:"), 11,
                     QStringLiteral("-1 for none; else a type byte and the line of the scripts "
                                    "list.")));
    addRow(misc, 0, 1,
           makeField(page, "sizeField", QStringLiteral("Size:"), 11,
                     QStringLiteral("The room the item takes in an inventory.")));
    addRow(misc, 1, 0, makeField(page, "soundIDfield", QStringLiteral("Sound ID:"), 3));
    // One perk row per kind that has one, in the same cell: the window shows
    // the row of the item's kind.
    const std::tuple<Area, const char*, const char*, const char*> perks[] = {
        {Area::Weapon, "weaponPerkField", "Perk:", "Perk, weapon"},
        {Area::Armor, "armorPerkField", "Perk:", "Perk, armor"},
        {Area::Drug, "drugPerkField", "Addiction perk:", "Addiction perk"},
    };
    // All three perks go into the same cell; with more than one visible they would cover each
    // other.
    for (const auto& [block, name, label, spoken] : perks) {
        auto* perk = named(
            makeField(page, name, QString::fromLatin1(label), 11, QStringLiteral("-1 for none.")),
            QString::fromLatin1(spoken));
        // addRow returns the label it made. It is stored with the field, since showing or hiding a
        // row takes both.
        m_kindRows.push_back({block, addRow(misc, 1, 1, perk), perk});
    }
    misc->setColumnStretch(1, 1);
    misc->setColumnStretch(3, 1);

    // Rows of check boxes differ in height by style: the page lays its groups
    // out one below the other instead of at fixed places.
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 4, 4, 0);
    layout->setSpacing(2);
    // The grid's parent widget is its group box, and the page's layout takes that. From then on
    // the layout sets the place and size, and the numbers given to makeGroup above no longer do.
    layout->addWidget(flags->parentWidget(), 0, 0, 1, 2);
    layout->addWidget(more->parentWidget(), 1, 0, 1, 2);
    layout->addWidget(light->parentWidget(), 2, 0);
    layout->addWidget(misc->parentWidget(), 2, 1);
    layout->setColumnStretch(1, 2);
    // An empty row 3 takes the spare height and holds the groups at the top.
    layout->setRowStretch(3, 1);
}

// Runs after the page's own rows are laid out, since the place of the extra group is measured from
// the groups already there.
void TitemForm::buildOtherFields(QWidget* page, Page which) {
    // A field of the table that no row above places still gets one, made
    // from its coding alone, in a group below the page's others: the header's
    // on the common page, a block's on its kind's page.
    std::vector<const FieldSpec*> others;
    // A field is left out when it has a control name, which means a row above places it, when it
    // is text, or when it is the item kind, which iTypeList shows.
    for (const FieldSpec& f : kItemRecord.fields) {
        if (!controlName(f.id).empty() || f.isText() || f.id == FieldId::Kind)
            continue;
        const Page home = f.area == Area::Header ? CommonPage : pageOf(f.area);
        if (home == which)
            others.push_back(&f);
    }
    if (others.empty())
        return;
    int top = 0;
    // Finds the first free line below the page's groups. bottom() is the last line inside a
    // rectangle, so a group at 75 with a height of 73 ends at 147 and gives 148. On the common
    // page only groups starting left of 240 count, as the new group is 241 wide and stays in the
    // left column.
    for (auto* group : page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (which != CommonPage || group->x() < 240)
            top = std::max(top, group->geometry().bottom() + 1);
    // The height is 22 pixels for each row and 20 more for the group itself: three fields give 86.
    auto* grid = makeGroup(page, QStringLiteral("[ More ]"), 0, top, 241,
                           static_cast<int>(others.size()) * 22 + 20);
    int row = 0;
    for (const FieldSpec* f : others) {
        const std::string name(f->name);
        const QString label =
            QString::fromLatin1(f->name.data(), static_cast<qsizetype>(f->name.size())) +
            QStringLiteral(":");
        const QString hint =
            QString::fromLatin1(f->meaning.data(), static_cast<qsizetype>(f->meaning.size()));
        // A single bit becomes a check box over both columns, its text without the colon; any
        // other coding gets a labelled text field.
        if (f->coding == FieldCoding::Bit)
            grid->addWidget(makeCheck(page, name.c_str(), label.chopped(1), hint), row++, 0, 1, 2);
        else
            addRow(grid, row++, 0, makeField(page, name.c_str(), label, 11, hint));
    }
    grid->setColumnStretch(1, 1);
}

} // namespace pw::ui
