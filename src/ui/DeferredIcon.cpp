/*
 * Puts off making an icon until its first use. Painting and the size, picture and name queries go
 * through icon(), which runs the stored function, keeps its result and drops the function.
 * isNull() answers from what is held and makes nothing.
 */
#include "ui/DeferredIcon.h"

#include <QIconEngine>

namespace pw::ui {
namespace {

class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    // A copy taken before the first use carries the function and makes its own icon later; one
    // taken afterwards carries the finished icon.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return !m_make && m_icon.isNull(); } // asked before any picture

  private:
    const QIcon& icon() {
        if (m_make) {
            m_icon = m_make();
            // Cleared only once the call has returned: if it throws, the function stays and the
            // next use tries again.
            m_make = nullptr;
        }
        return m_icon;
    }
    std::function<QIcon()> m_make; // until the pictures are read
    QIcon m_icon;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make)));
}

} // namespace pw::ui
