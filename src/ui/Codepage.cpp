#include "ui/Codepage.h"

#include "common/Error.h"

#include <QFile>

namespace pw::ui {
namespace {

// Characters of the bytes 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString toUi(const std::string& bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char b : bytes)
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
    return text;
}

std::string fromUi(const QString& text, const QString& fieldLabel) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        int b = byteOf(c.unicode());
        if (b < 0)
            throw Error(QStringLiteral("\"%1\" holds the character '%2', which the game's text "
                                       "cannot store")
                            .arg(fieldLabel, QString(c))
                            .toStdString());
        bytes += static_cast<char>(b);
    }
    return bytes;
}

QString pathToUi(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

std::string pathFromUi(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace pw::ui
