#include "ui/App.h"

#include "ui/About.h"
#include "ui/Config.h"
#include "ui/Look.h"
#include "ui/Main.h"
#include "ui/Open.h"
#include "ui/Program.h"

#include <QApplication>

#include <csignal>

namespace pw::ui {

int runProtowright(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit then fails the write ("Disk full") instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
