#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace pw::ui {

// The game's texts are Windows-1252 bytes. Every byte maps to one character
// and back (the five undefined bytes to the C1 controls of the same value),
// so text shown and saved again comes back byte for byte.
QString toUi(std::string_view bytes);

// Throws Error naming `fieldLabel` when the text holds a character the code
// page cannot store.
std::string fromUi(const QString& text, const QString& fieldLabel);

// File system paths, which are not game text: UTF-8 on every platform. On
// Linux a name need not be valid UTF-8; its stray bytes come back unchanged,
// so pathFromUi(pathToUi(bytes)) == bytes for any bytes.
QString pathToUi(const std::string& path);
std::string pathFromUi(const QString& path);

} // namespace pw::ui
