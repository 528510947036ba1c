#include "ui/CaselessOrder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

QStringList inOrder(const QStringList& texts) {
    QStringList sorted;
    for (qsizetype at : pw::ui::caselessOrder(texts))
        sorted.append(texts[at]);
    return sorted;
}

} // namespace

TEST(CaselessOrder, SortsIgnoringCaseThenByCase) {
    struct Case {
        QStringList texts, sorted;
    };
    const Case cases[] = {
        {{}, {}},
        {{"beta", "Alpha", "alpha2", "Zed"}, {"Alpha", "alpha2", "beta", "Zed"}},
        // Equal but for case: case-sensitive order, whatever came first.
        {{"knife", "Knife", "KNIFE"}, {"KNIFE", "Knife", "knife"}},
        {{"KNIFE", "knife", "Knife"}, {"KNIFE", "Knife", "knife"}},
        // A shorter text before the longer one it starts.
        {{"Pipe Wrench", "Pipe"}, {"Pipe", "Pipe Wrench"}},
        // Characters of the game's code page fold as Unicode says: the Y with
        // diaeresis as its small letter, the micro sign as Greek mu, after it.
        {{"\u039Cu", "\u00B5t", "\u00FFb", "\u0178a"},
         {"\u0178a", "\u00FFb", "\u00B5t", "\u039Cu"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.join(u'|').toStdString());
        EXPECT_EQ(inOrder(c.texts), c.sorted);
    }
}

// The order of a sort comparing with QString::compare at every step, on
// texts of letters whose folding is not plain: surrogate pairs and lone
// surrogates, the long s, the Kelvin sign, the dotted and dotless i, the
// final sigma.
TEST(CaselessOrder, AgreesWithQtsCaseInsensitiveCompare) {
    const char16_t pool[] = {u'a',   u'A',   u'k',   u'K',   0x212A, 0x17F, u's',   u'S',
                             0xB5,   0x3BC,  0x39C,  0xDF,   0x1E9E, 0x178, 0xFF,   0x130,
                             0x131,  u'i',   u'I',   0x3A3,  0x3C2,  0x3C3, 0xD801, 0xDC00,
                             0xDC28, 0xDBFF, 0xDFFF, 0x20AC, u' ',   u'-',  0xFF21, 0xFF41};
    std::mt19937 random(27);
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = static_cast<int>(random() % 5); n > 0; --n)
            text += QChar(pool[random() % std::size(pool)]);
        texts.append(text);
    }
    QStringList expected = texts;
    std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    EXPECT_EQ(inOrder(texts), expected);
}
