// Loaded into a program under measure (LD_PRELOAD) by the start-up benchmark:
// once the first window has been painted and the event loop has come round
// again, the process ends at once with code 0, so that its life is its
// start-up. The window painted first must be the one PW_FIRST_PAINT names
// (its object name): another one (a question box at a first start) ends the
// process with code 3.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

namespace {

class FirstPaintExit : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_painted || event->type() != QEvent::Paint || !watched->isWidgetType() ||
            !static_cast<QWidget*>(watched)->isWindow())
            return false;
        m_painted = true;
        const char* expected = std::getenv("PW_FIRST_PAINT");
        const int code = expected && watched->objectName() == QLatin1String(expected) ? 0 : 3;
        QTimer::singleShot(0, [code] { ::_exit(code); });
        return false;
    }

  private:
    bool m_painted = false;
};

void watchPaints() {
    QCoreApplication::instance()->installEventFilter(new FirstPaintExit);
}

// Runs when the program builds its application object.
const bool g_registered = [] {
    qAddPreRoutine(watchPaints);
    return true;
}();

} // namespace
