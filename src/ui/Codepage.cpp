#include "ui/Codepage.h"

#include "common/Error.h"
#include "common/Unicode.h"
#include "text/Cp1252.h"

#include <algorithm>

namespace pw::ui {

QString toUi(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Every character of the code page lies in the Basic Multilingual Plane;
    // its first half is ASCII.
    for (unsigned char b : bytes)
        *out++ = QChar(b < 0x80 ? char16_t{b} : static_cast<char16_t>(cp1252ToUnicode(b)));
    return text;
}

std::string fromUi(const QString& text, const QString& fieldLabel) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        int b = unicodeToCp1252(c.unicode());
        if (b < 0)
            throw Error(QStringLiteral("\"%1\" holds the character '%2', which the game's text "
                                       "cannot store")
                            .arg(fieldLabel, QString(c))
                            .toStdString());
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// A byte that is no part of valid UTF-8 (only possible in a Linux file name)
// is shown as the lone surrogate U+DC00 + byte and turned back into that byte,
// so that every listed name opens. Valid UTF-8 never decodes to a lone
// surrogate, so the mapping is lossless both ways.
QString pathToUi(const std::string& path) {
    // ASCII, as item files are named, is its own UTF-8.
    if (std::all_of(path.begin(), path.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
    std::u16string text;
    text.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        long c = nextUtf8(path, i);
        if (c < 0)
            text += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(path[i++]));
        else
            appendUtf16(text, static_cast<char32_t>(c));
    }
    // Copied unit for unit: QString's UTF-16 and UTF-32 decoders would take a
    // U+FEFF in the name for a byte order mark and drop it.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::string pathFromUi(const QString& path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        char16_t u = path[i].unicode();
        bool pairs = QChar::isHighSurrogate(u) && i + 1 < path.size() &&
                     QChar::isLowSurrogate(path[i + 1].unicode());
        if (!pairs && u >= 0xDC80 && u <= 0xDCFF) {
            bytes += static_cast<char>(u - 0xDC00);
            continue;
        }
        char32_t c = pairs ? QChar::surrogateToUcs4(u, path[++i].unicode()) : u;
        if (!pairs && QChar::isSurrogate(u))
            c = 0xFFFD; // a lone surrogate that no byte gave
        appendUtf8(bytes, c);
    }
    return bytes;
}

} // namespace pw::ui
