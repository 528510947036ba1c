// The floor of the start-up benchmark: an empty window of the main window's
// size in an application set up as the editor sets up its own (style, hint
// timing, font), which any window of the editor needs before it shows.
#include "ui/Look.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pw::ui::setUpApplication(app);
    QWidget window;
    window.setObjectName(QStringLiteral("emptyWindow"));
    window.setFixedSize(651, 386);
    window.show();
    return app.exec();
}
