#pragma once

#include <QIcon>

#include <functional>

namespace pw::ui {

// An icon whose pictures `make` reads the first time one is drawn or asked
// about, rather than when the icon is made: at start-up no window system
// but X11's asks (the window icon), and a field's clear button asks only
// when it shows. It draws and answers exactly as the icon `make` returns,
// which must have pictures: until it is made the icon counts as not null.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace pw::ui
