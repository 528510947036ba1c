#include "ui/App.h"

#include "settings/Registry.h"
#include "ui/CommandLine.h"
#include "ui/Look.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QIconEngine>

#include <csignal>

namespace pw::ui {

namespace {

// The program's icon, whose pictures are read the first time one is drawn or
// asked about: a window system that never asks (Wayland's, offscreen) never
// reads them, and one that does reads them as it shows the first window.
class DeferredIcon : public QIconEngine {
  public:
    QIconEngine* clone() const override { return new DeferredIcon(*this); }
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
    bool isNull() override { return false; } // the resources hold its pictures

  private:
    const QIcon& icon() {
        if (m_icon.isNull()) {
            const QDir icons(QStringLiteral(":/icons"));
            for (const QString& name : icons.entryList(QDir::Files))
                m_icon.addFile(icons.filePath(name)); // each file's size is read from the file
        }
        return m_icon;
    }
    QIcon m_icon;
};

} // namespace

QIcon programIcon() {
    return QIcon(new DeferredIcon);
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
