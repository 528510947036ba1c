#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace pw::ui {

// Asks for one line of text under `label`, `value` filled in; nothing when
// the user cancels.
std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                               const QString& value);

// Test hook: `answerer` is asked instead of the box (nullptr restores the box).
void setTextAnswerer(
    std::function<std::optional<QString>(const QString& label, const QString& value)> answerer);

} // namespace pw::ui
