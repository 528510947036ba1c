#include "ui/App.h"

#include "ui/About.h"
#include "ui/Config.h"
#include "ui/Look.h"
#include "ui/Main.h"
#include "ui/Open.h"
#include "ui/Program.h"

#include <QApplication>

namespace pw::ui {

int runProtowright(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication(app);

    Program program;
    // Created in this order: the main window makes the registry accessor first.
    TmainWindow mainWindow(program);
    TopenWindow openWindow(program);
    TconfigWindow configWindow(program);
    TaboutWindow aboutWindow;
    program.mainWindow = &mainWindow;
    program.openWindow = &openWindow;
    program.configWindow = &configWindow;
    program.aboutWindow = &aboutWindow;

    mainWindow.show();
    return app.exec();
}

} // namespace pw::ui
