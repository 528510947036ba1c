/*
 * Asks for a line of text, through the answerer a test has set or else through an input dialog.
 */
#include "ui/TextQuestion.h"

#include <QInputDialog>

namespace pw::ui {
namespace {

std::function<std::optional<QString>(const QString&, const QString&)> g_answerer;

} // namespace

std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                               const QString& value) {
    if (g_answerer)
        return g_answerer(label, value);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    // Only `ok` tells a cancel from an empty text that was accepted: the latter is returned as an
    // empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

void setTextAnswerer(
    std::function<std::optional<QString>(const QString& label, const QString& value)> answerer) {
    g_answerer = std::move(answerer);
}

} // namespace pw::ui
