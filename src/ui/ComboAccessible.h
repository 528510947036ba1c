#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace pw::ui {

// The accessibility factory for drop-down lists (QComboBox and its
// subclasses), installed with QAccessible::installFactory once the
// application exists (not on Windows, where Qt's interface names a list by
// its label already); nullptr for any other object.
//
// A list gets the interface Qt gives it (role, the popup list as its child,
// the open action, states), except that its name is what labels it (its
// accessible name, else its buddy label's text) on every platform and its
// selected entry is its value and its text. Qt itself names a list by its
// entry on Linux and macOS, so that a screen reader met lists named by
// whatever happened to be selected there. A list with no name at all is
// still named by its entry, rather than not at all.
QAccessibleInterface* comboAccessible(const QString& className, QObject* object);

} // namespace pw::ui
