// What a screen reader reads: every control of every window named, as its
// label says or, where no label stands beside it, as what it does.
#include "UiFixture.h"

#include "ui/ComboAccessible.h"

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
#include <vector>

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

// Whether a screen reader finds `label` as what labels `control`.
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
    {"openWindow", "kindList", "Kind of prototype"},
};

} // namespace

class AccessibilityTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        start();
        mainWindow().buildEveryPage(); // every control, also of kinds not shown yet
    }

    // Opens an armor item with both pictures chosen, then selects the last
    // entry of every list that has entries, as a user may have left them.
    void openItemWithEntriesSelected() {
        openItem(0, [](pw::ItemImage& i) {
            i.putInt(pw::Area::Header, 2, 8, -1);
            i.putInt(pw::Area::Header, 4, 52, -1);
        });
        for (QWidget* w : windowsToCheck())
            for (auto* list : w->findChildren<QComboBox*>())
                if (list->currentIndex() < 0 && list->count() > 0)
                    list->setCurrentIndex(list->count() - 1);
    }

    QList<QWidget*> windowsToCheck() {
        return {&mainWindow(), &windows().config, &windows().open, &windows().about()};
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

namespace {

enum class Shown { NoItem, ItemWithEntries };

void PrintTo(Shown shown, std::ostream* os) {
    *os << (shown == Shown::NoItem ? "no item" : "an item, entries selected");
}

} // namespace

// The names hold before an item is opened, when no list shows an entry, and
// with an item open and an entry in every list: Qt on Linux would name a list
// by its entry then, and lists of the same entries alike.
class AccessibilityInState : public AccessibilityTest, public ::testing::WithParamInterface<Shown> {
  protected:
    void SetUp() override {
        AccessibilityTest::SetUp();
        if (GetParam() == Shown::ItemWithEntries)
            openItemWithEntriesSelected();
    }
};

INSTANTIATE_TEST_SUITE_P(States, AccessibilityInState,
                         ::testing::Values(Shown::NoItem, Shown::ItemWithEntries),
                         [](const auto& info) {
                             return info.param == Shown::NoItem ? "NoItem" : "ItemWithEntries";
                         });

TEST_P(AccessibilityInState, EveryControlOfAWindowHasANameOfItsOwn) {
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

TEST_P(AccessibilityInState, CommonPageControlsAreNamedAsTheirLabels) {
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

#ifndef _WIN32
// The list interface the start-up installs on Linux and macOS alone (Windows
// names a list by its label already): its name, value and text.

// A list's selected entry is its value, and its text, which a screen reader
// on Linux reads after the label; choosing another entry leaves the name.
TEST_F(AccessibilityTest, ListsGiveTheirEntryAsValueAndKeepTheirName) {
    openItemWithEntriesSelected();
    int withEntry = 0;
    for (QWidget* window : windowsToCheck())
        for (auto* list : window->findChildren<QComboBox*>()) {
            SCOPED_TRACE(describe(list).toStdString());
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->text(QAccessible::Value), list->currentText());
            QAccessibleTextInterface* text = face->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(0, text->characterCount()), list->currentText());
            EXPECT_EQ(text->text(0, -1), list->currentText());
            if (!list->currentText().isEmpty()) {
                ++withEntry;
                EXPECT_NE(face->text(QAccessible::Name), list->currentText());
            }
        }
    EXPECT_GT(withEntry, 5);

    const struct {
        const char* list;
        const char* name;
        const char* entry; // as the opened item selects it
    } common[] = {
        {"groundArtList", "Pic on ground", "ground2.frm"},
        {"invenArtList", "Pic in inventory", "inv4.frm"},
        {"iTypeList", "Item type", "Armor"},
    };
    for (const auto& c : common) {
        SCOPED_TRACE(c.list);
        QComboBox* list = this->list(c.list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(accessibleText(list, QAccessible::Value), QString::fromLatin1(c.entry));
        for (int index : {0, list->count() - 1, -1}) {
            list->setCurrentIndex(index);
            EXPECT_EQ(accessibleName(list), QString::fromLatin1(c.name)) << index;
            EXPECT_EQ(accessibleText(list, QAccessible::Value),
                      index < 0 ? QString() : list->itemText(index))
                << index;
        }
    }
}

// But for the name and the text, a list reads as Qt's own interface reads it:
// role, children (the popup list, an editable list's field), actions, states.
TEST_F(AccessibilityTest, ListsKeepWhatQtGivesThemButTheName) {
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "editable" : "fixed");
        QWidget window;
        auto makeList = [&](int top) {
            auto* label = new QLabel(QStringLiteral("Colour:"), &window);
            label->setGeometry(0, top, 60, 20);
            auto* list = new QComboBox(&window);
            list->setGeometry(60, top, 100, 20);
            list->setEditable(editable);
            list->addItems({QStringLiteral("Red"), QStringLiteral("Green")});
            list->setCurrentIndex(1);
            list->setToolTip(QStringLiteral("The colour of the thing"));
            label->setBuddy(list);
            return list;
        };
        QComboBox* ownList = makeList(0);
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(ownList);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->textInterface(), nullptr) << "the start-up installed no factory";
        // A list's interface may be made as the list is, so Qt's list is made without ours.
        QAccessible::removeFactory(pw::ui::comboAccessible);
        QComboBox* qtsList = makeList(30);
        QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(qtsList);
        QAccessible::installFactory(pw::ui::comboAccessible); // as the start-up left it
        window.show();
        ASSERT_NE(qt, nullptr);
        ASSERT_EQ(qt->textInterface(), nullptr) << "Qt's interface was not the one asked";

        // Without a name of its own, a control is named by its buddy's text as it stands.
        EXPECT_EQ(own->text(QAccessible::Name), QStringLiteral("Colour:"));
        EXPECT_EQ(own->role(), qt->role());
        for (auto kind : {QAccessible::Value, QAccessible::Description, QAccessible::Help,
                          QAccessible::Accelerator})
            EXPECT_EQ(own->text(kind), qt->text(kind)) << kind;

        const QList<QObject*> qtsChildren{qtsList->view(), qtsList->lineEdit()};
        const QList<QObject*> ownChildren{ownList->view(), ownList->lineEdit()};
        ASSERT_EQ(own->childCount(), qt->childCount());
        EXPECT_EQ(own->childCount(), editable ? 2 : 1);
        for (int i = 0; i < qt->childCount(); ++i) {
            ASSERT_NE(qt->child(i), nullptr);
            ASSERT_NE(own->child(i), nullptr);
            EXPECT_EQ(qt->child(i)->object(), qtsChildren[i]);
            EXPECT_EQ(own->child(i)->object(), ownChildren[i]);
            EXPECT_EQ(own->indexOfChild(own->child(i)), i);
            EXPECT_EQ(own->child(i)->parent()->object(), ownList);
        }
        EXPECT_EQ(own->indexOfChild(qt->child(0)), -1);
        EXPECT_EQ(own->focusChild() ? own->focusChild()->object() : nullptr,
                  editable ? ownList->lineEdit() : nullptr);

        const auto state = [](QAccessibleInterface* face) {
            const QAccessible::State s = face->state();
            return std::vector<quint64>{s.disabled,  s.focusable, s.focused,    s.editable,
                                        s.readOnly,  s.invisible, s.expandable, s.expanded,
                                        s.collapsed, s.hasPopup};
        };
        EXPECT_EQ(state(own), state(qt));
        const auto labels = [](QAccessibleInterface* face) {
            QStringList texts;
            for (const auto& relation : face->relations(QAccessible::Label))
                texts.append(relation.first->text(QAccessible::Name));
            return texts;
        };
        EXPECT_EQ(labels(own), labels(qt));
        EXPECT_EQ(labels(own), QStringList{QStringLiteral("Colour:")});

        QAccessibleActionInterface* qtsActions = qt->actionInterface();
        QAccessibleActionInterface* ownActions = own->actionInterface();
        ASSERT_NE(qtsActions, nullptr);
        ASSERT_NE(ownActions, nullptr);
        EXPECT_EQ(ownActions->actionNames(), qtsActions->actionNames());
        for (const QString& action : qtsActions->actionNames()) {
            EXPECT_EQ(ownActions->localizedActionDescription(action),
                      qtsActions->localizedActionDescription(action));
            EXPECT_EQ(ownActions->keyBindingsForAction(action),
                      qtsActions->keyBindingsForAction(action));
        }
        // The action opens the popup, and again closes it; the state says which.
        for (const QString& action : {QAccessibleActionInterface::showMenuAction(),
                                      QAccessibleActionInterface::pressAction()}) {
            SCOPED_TRACE(action.toStdString());
            qtsActions->doAction(action);
            ownActions->doAction(action);
            EXPECT_TRUE(ownList->view()->isVisible());
            EXPECT_EQ(state(own), state(qt));
            qtsActions->doAction(action);
            ownActions->doAction(action);
            EXPECT_FALSE(ownList->view()->isVisible());
            EXPECT_EQ(state(own), state(qt));
        }
    }
}

// A list that nothing names is read by its entry, as Qt reads it, not as nothing.
TEST_F(AccessibilityTest, AListWithoutANameIsReadByItsEntry) {
    QComboBox list;
    list.addItems({QStringLiteral("Red"), QStringLiteral("Green")});
    list.setCurrentIndex(1);
    EXPECT_EQ(accessibleName(&list), QStringLiteral("Green"));
    list.setAccessibleName(QStringLiteral("Colour"));
    EXPECT_EQ(accessibleName(&list), QStringLiteral("Colour"));
}
#endif

// Every label beside a control is its buddy, and names it: with its text
// without the colon, or where the text repeats in the window with what tells
// the controls apart. Fields, lists and text boxes have a label unless none
// stands beside them.
TEST_P(AccessibilityInState, LabelsNameTheControlsBesideThem) {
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
