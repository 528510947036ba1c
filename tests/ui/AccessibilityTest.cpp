// What a screen reader reads: every control of every window named, as its
// label says or, where no label stands beside it, as what it does.
#include "UiFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QMap>
#include <QSet>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

QString accessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QString();
}

QString accessibleName(QWidget* widget) {
    return accessibleText(widget, QAccessible::Name);
}

// Names a widget in a failure: its class and object name.
QString describe(const QWidget* widget) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// The widgets of `window` itself, hidden pages included; popups are windows of their own.
QList<QWidget*> widgetsOf(QWidget* window) {
    QList<QWidget*> own;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window)
            own.append(widget);
    return own;
}

// What a user reaches or presses: whatever can take the focus, and every button.
bool isControl(const QWidget* widget) {
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget);
}

// Whether a screen reader finds `label` as what labels `control`: on Linux a
// list with an entry selected is read as that entry, and its label only so.
bool isLabelledBy(QWidget* control, QLabel* label) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QAccessibleInterface* labelFace = QAccessible::queryAccessibleInterface(label);
    if (!face || !labelFace)
        return false;
    const auto relations = face->relations(QAccessible::Label);
    return std::any_of(relations.begin(), relations.end(),
                       [&](const auto& relation) { return relation.first == labelFace; });
}

QString withoutColon(QString text) {
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

// A label whose text repeats in its window: its control's name adds what
// tells them apart. The visible text stays the label's.
struct RepeatedLabel {
    const char* window;
    const char* control;
    const char* label;
    const char* name;
};
const RepeatedLabel kRepeatedLabels[] = {
    {"mainWindow", "range1Field", "Range:", "Range, attack mode 1"},
    {"mainWindow", "range2Field", "Range:", "Range, attack mode 2"},
    {"mainWindow", "ap1field", "AP:", "AP, attack mode 1"},
    {"mainWindow", "ap2field", "AP:", "AP, attack mode 2"},
    {"mainWindow", "DRnormalField", "Normal:", "Damage resistance, normal"},
    {"mainWindow", "DTnormalField", "Normal:", "Damage threshold, normal"},
    {"mainWindow", "DRfireField", "Fire:", "Damage resistance, fire"},
    {"mainWindow", "DTfireField", "Fire:", "Damage threshold, fire"},
    {"mainWindow", "DRelectricField", "Electric:", "Damage resistance, electric"},
    {"mainWindow", "DTelectricField", "Electric:", "Damage threshold, electric"},
    {"mainWindow", "DRplasmaField", "Plasma:", "Damage resistance, plasma"},
    {"mainWindow", "DTplasmaField", "Plasma:", "Damage threshold, plasma"},
    {"mainWindow", "DRlaserField", "Laser:", "Damage resistance, laser"},
    {"mainWindow", "DTlaserField", "Laser:", "Damage threshold, laser"},
    {"mainWindow", "DRempField", "EMP:", "Damage resistance, EMP"},
    {"mainWindow", "DTempField", "EMP:", "Damage threshold, EMP"},
    {"mainWindow", "DRexpField", "Explosions:", "Damage resistance, explosions"},
    {"mainWindow", "DTexpField", "Explosions:", "Damage threshold, explosions"},
    {"mainWindow", "effectField11", "Immediately:", "Immediately, stat 1"},
    {"mainWindow", "effectField21", "Mid-term:", "Mid-term, stat 1"},
    {"mainWindow", "effectField31", "Long-term:", "Long-term, stat 1"},
    {"mainWindow", "effectField12", "Immediately:", "Immediately, stat 2"},
    {"mainWindow", "effectField22", "Mid-term:", "Mid-term, stat 2"},
    {"mainWindow", "effectField32", "Long-term:", "Long-term, stat 2"},
    {"mainWindow", "effectField13", "Immediately:", "Immediately, stat 3"},
    {"mainWindow", "effectField23", "Mid-term:", "Mid-term, stat 3"},
    {"mainWindow", "effectField33", "Long-term:", "Long-term, stat 3"},
    {"mainWindow", "otherFlagsField", "Other bits:", "Other bits, flags"},
    {"mainWindow", "otherMoreFlagsField", "Other bits:", "Other bits, use"},
    {"mainWindow", "weaponPerkField", "Perk:", "Perk, weapon"},
    {"mainWindow", "armorPerkField", "Perk:", "Perk, armor"},
    {"mainWindow", "ammoTypeNameFIeld", "Ammo type:", "Ammo type, weapon"},
    {"mainWindow", "ammoTypeList", "Ammo type:", "Ammo type, ammunition"},
    // A long label whose explanation the list's hint gives as well.
    {"configWindow", "layerList",
     "Layers (top first; the game takes each file from the first that has it):", "Layers"},
};

// Controls with no label beside them: named for what they do.
struct Unlabelled {
    const char* window;
    const char* control;
    const char* name;
};
const Unlabelled kUnlabelled[] = {
    {"configWindow", "proItemBrowse", "Browse for the pro_item.msg folder"},
    {"configWindow", "proCritButton", "Browse for the pro_crit.msg folder"},
    {"configWindow", "proMiscButton", "Browse for the pro_misc.msg folder"},
    {"configWindow", "protoMsgBrowse", "Browse for the proto.msg folder"},
    {"configWindow", "statMsgButton", "Browse for the stat.msg folder"},
    {"configWindow", "itemLstBrowse", "Browse for the items.lst folder"},
    {"configWindow", "SpeedButton1", "Browse for the inven.lst folder"},
    {"configWindow", "SpeedButton2", "Browse for the critters.lst folder"},
    {"openWindow", "itemList", "Items"},
    {"openWindow", "browseButton", "Browse for the item folder"},
    {"openWindow", "recentList", "Recent items"},
};

} // namespace

class AccessibilityTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        start();
    }

    QList<QWidget*> windowsToCheck() {
        return {&mainWindow(), &windows().config, &windows().open, &windows().about};
    }

    QWidget* window(const char* name) {
        for (QWidget* w : windowsToCheck())
            if (w->objectName() == QString::fromLatin1(name))
                return w;
        ADD_FAILURE() << "no window " << name;
        return nullptr;
    }

    QWidget* widget(const char* windowName, const char* name) {
        QWidget* found = window(windowName)->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << windowName << ": " << name;
        return found;
    }
};

TEST_F(AccessibilityTest, EveryControlOfAWindowHasANameOfItsOwn) {
    for (QWidget* window : windowsToCheck()) {
        SCOPED_TRACE(window->objectName().toStdString());
        QMap<QString, QStringList> byName;
        for (QWidget* widget : widgetsOf(window)) {
            if (!isControl(widget))
                continue;
            const QString name = accessibleName(widget);
            EXPECT_FALSE(name.trimmed().isEmpty()) << describe(widget).toStdString();
            byName[name].append(describe(widget));
        }
        EXPECT_GT(byName.size(), 1);
        for (auto it = byName.cbegin(); it != byName.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << "\"" << it.key().toStdString() << "\" names "
                                            << it.value().join(QStringLiteral(", ")).toStdString();
    }
}

// Read before an item is opened: nothing is selected in the lists yet.
TEST_F(AccessibilityTest, CommonPageControlsAreNamedAsTheirLabels) {
    const std::pair<const char*, const char*> names[] = {
        {"itemIDfield", "ID"},
        {"textIDfield", "Text ID"},
        {"nameField", "Name"},
        {"descField", "Description"},
        {"groundArtList", "Pic on ground"},
        {"invenArtList", "Pic in inventory"},
        {"materialIDfield", "Material ID"},
        {"materialNameField", "Material"},
        {"weightField", "Weight"},
        {"priceField", "Price"},
        {"iTypeList", "Item type"},
    };
    for (const auto& [control, name] : names) {
        SCOPED_TRACE(control);
        QWidget* found = widget("mainWindow", control);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(accessibleName(found), QString::fromLatin1(name));
    }
}

// Every label beside a control is its buddy, and names it: with its text
// without the colon, or where the text repeats in the window with what tells
// the controls apart. Fields, lists and text boxes have a label unless none
// stands beside them.
TEST_F(AccessibilityTest, LabelsNameTheControlsBesideThem) {
    QMap<const QWidget*, const RepeatedLabel*> repeated;
    for (const RepeatedLabel& r : kRepeatedLabels)
        if (QWidget* found = widget(r.window, r.control))
            repeated[found] = &r;
    QSet<const QWidget*> unlabelled;
    for (const Unlabelled& u : kUnlabelled)
        if (QWidget* found = widget(u.window, u.control))
            unlabelled.insert(found);

    int labelled = 0;
    for (QWidget* window : windowsToCheck()) {
        SCOPED_TRACE(window->objectName().toStdString());
        QSet<const QWidget*> withLabel;
        for (QWidget* w : widgetsOf(window)) {
            auto* label = qobject_cast<QLabel*>(w);
            if (!label || !label->buddy())
                continue;
            QWidget* control = label->buddy();
            SCOPED_TRACE(describe(control).toStdString());
            withLabel.insert(control);
            ++labelled;
            // Qt's list views report no label; their name is all a reader has.
            if (!qobject_cast<QAbstractItemView*>(control)) {
                EXPECT_TRUE(isLabelledBy(control, label));
            }
            if (const RepeatedLabel* r = repeated.value(control)) {
                EXPECT_EQ(label->text(), QString::fromLatin1(r->label));
                EXPECT_EQ(accessibleName(control), QString::fromLatin1(r->name));
            } else {
                EXPECT_TRUE(label->text().endsWith(u':')) << label->text().toStdString();
                EXPECT_EQ(accessibleName(control), withoutColon(label->text()));
            }
        }
        for (QWidget* w : widgetsOf(window)) {
            const bool takesInput = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                    qobject_cast<QAbstractScrollArea*>(w);
            // A line edit inside another control (an editable list) is that control's.
            if (takesInput && w->focusPolicy() != Qt::NoFocus && !unlabelled.contains(w) &&
                !qobject_cast<QComboBox*>(w->parentWidget())) {
                EXPECT_TRUE(withLabel.contains(w)) << "no label: " << describe(w).toStdString();
            }
        }
    }
    EXPECT_EQ(repeated.size(), static_cast<qsizetype>(std::size(kRepeatedLabels)));
    EXPECT_GT(labelled, 60);
}

TEST_F(AccessibilityTest, ControlsWithoutALabelSayWhatTheyDo) {
    for (const Unlabelled& u : kUnlabelled) {
        SCOPED_TRACE(u.control);
        QWidget* found = widget(u.window, u.control);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(accessibleName(found), QString::fromLatin1(u.name));
    }
    // The filter's clear button is the field's own, with no object name.
    auto* filter = widget("openWindow", "filterField");
    ASSERT_NE(filter, nullptr);
    const auto clear = filter->findChildren<QToolButton*>();
    ASSERT_EQ(clear.size(), 1);
    EXPECT_EQ(accessibleName(clear.front()), QStringLiteral("Clear the filter"));
}

TEST_F(AccessibilityTest, HintsAreDescriptions) {
    int hints = 0;
    for (QWidget* window : windowsToCheck()) {
        SCOPED_TRACE(window->objectName().toStdString());
        for (QWidget* w : widgetsOf(window)) {
            if (w->toolTip().isEmpty())
                continue;
            ++hints;
            EXPECT_EQ(accessibleText(w, QAccessible::Description), w->toolTip())
                << describe(w).toStdString();
        }
    }
    EXPECT_GT(hints, 15);
}
