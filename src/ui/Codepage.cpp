#include "ui/Codepage.h"

#include "common/Error.h"
#include "text/Cp1252.h"

namespace pw::ui {

QString toUi(const std::string& bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Every character of the code page lies in the Basic Multilingual Plane.
    for (unsigned char b : bytes)
        *out++ = QChar(static_cast<char16_t>(cp1252ToUnicode(b)));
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
    QString text;
    text.reserve(static_cast<qsizetype>(path.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(path.data());
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char b = p[i];
        if (b < 0x80) {
            text += QChar(char16_t{b});
            ++i;
            continue;
        }
        // The length of the sequence and the least code point it may hold.
        std::size_t len = b >= 0xC2 && b <= 0xDF   ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF4 ? 4
                                                   : 0;
        char32_t c = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool valid = len != 0 && i + len <= n;
        for (std::size_t k = 1; valid && k < len; ++k) {
            valid = (p[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= least[len] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!valid) {
            text += QChar(char16_t(0xDC00 + b));
            ++i;
            continue;
        }
        text += QString::fromUcs4(&c, 1);
        i += len;
    }
    return text;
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
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

} // namespace pw::ui
