#include "ui/App.h"

#include "settings/Registry.h"
#include "ui/CommandLine.h"
#include "ui/DeferredIcon.h"
#include "ui/Look.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <csignal>

namespace pw::ui {

QIcon programIcon() {
    return deferredIcon([] {
        QIcon icon;
        const QDir icons(QStringLiteral(":/icons"));
        for (const QString& name : icons.entryList(QDir::Files))
            icon.addFile(icons.filePath(name)); // each file's size is read from the file
        return icon;
    });
}

int runProtowright(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit then fails the write ("Disk full") instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The command line is answered before the application exists, so that
    // --help, --version and a wrong command line need no display.
    const CommandLine early = parseCommandLine(commandLineArguments(argc, argv));
#ifdef _WIN32
    // argv holds the ANSI code page there, which may not spell the file's
    // name: files are judged from the wide command line once the application
    // exists, which needs no display on Windows.
    const bool answerNow =
        early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version;
#else
    const bool answerNow = early.action != CommandLine::Action::Run;
#endif
    if (answerNow)
        return answerCommandLine(early);

    QApplication app(argc, argv); // takes Qt's options out of argv
    const CommandLine commandLine = parseCommandLine(commandLineArguments(argc, argv));
    if (commandLine.action != CommandLine::Action::Run)
        return answerCommandLine(commandLine);
    setUpApplication(app);
    QApplication::setWindowIcon(programIcon());

    Program program(makeUserRegistry());
    ProgramWindows windows(program);

    windows.main.show(); // reads the settings, which the item's folder then overrides
    if (!commandLine.itemFile.empty())
        openItemAtStart(program, windows, commandLine.itemFile, commandLine.itemGamePath);
    return app.exec();
}

} // namespace pw::ui
