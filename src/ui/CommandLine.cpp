#include "ui/CommandLine.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/Version.h"
#include "common/VirtualFs.h"
#include "settings/SettingsStore.h"
#include "ui/Codepage.h"
#include "ui/ErrorGuard.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pw::ui {
namespace {

const char* const kProgramName = "protowright";

// The options QApplication and its platform plugins take for themselves.
const char* const kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "display",
    "name",
    "visual",
    "style",
    "stylesheet",
    "qmljsdebugger",
};
const char* const kQtFlags[] = {"reverse", "widgetcount", "testability",
                                "nograb",  "dograb",      "sync"};

// The absolute path of an existing item file, which may lie inside a data
// archive, or one a relative path names inside the layered game (its game
// path then in `gamePath`); throws Error otherwise (an archive that cannot be
// read with its own).
std::string itemFileOf(const QString& argument, std::string& gamePath) {
    const std::string given = pathFromUi(argument);
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(toFsPath(given), error);
    const PathKind kind = error ? PathKind::None : pathKind(fromFsPath(path));
    if (kind == PathKind::None && toFsPath(given).is_relative()) {
        const GameLayers layers = readLayers(*makeUserRegistry());
        if (auto found = layers.find(given); found && pathKind(found->path) == PathKind::File) {
            gamePath = given;
            return found->path;
        }
    }
    if (kind == PathKind::None)
        throw Error("No such file: " + given);
    if (kind == PathKind::Folder)
        throw Error(given + " is a folder; give an item file (.pro) in it");
    return fromFsPath(path.lexically_normal());
}

QString usageLine() {
    return QStringLiteral("Usage: %1 [options] [FILE.pro]").arg(QString::fromLatin1(kProgramName));
}

// A message from the program to its terminal, byte for byte as the paths in it were given.
void print(std::FILE* stream, const QString& text) {
    const std::string bytes = pathFromUi(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

} // namespace

QStringList commandLineArguments(int argc, char** argv) {
#ifdef _WIN32
    // Windows hands Qt the wide command line; argv holds it in the ANSI code page.
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(pathToUi(argv[i]));
    return arguments;
#endif
}

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the item files (.pro) of Duskland and Duskland 2."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options, which the application takes out of argv once it
    // exists, are known here too: the whole command line is then judged
    // before anything needs a display. Qt takes them with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("FILE.pro"),
                                 QStringLiteral("The item file to open at start-up; its folder is "
                                                "the open window's folder for this run."),
                                 QStringLiteral("[FILE.pro]"));

    CommandLine result;
    try {
        if (!parser.parse(arguments))
            throw Error(parser.errorText().toStdString());
        if (parser.isSet(help)) {
            // The usage line names the program as installed: the parser's own
            // names the path it was started by, or nothing before the
            // application object exists.
            QString text = parser.helpText();
            text.remove(0, text.indexOf(u'\n'));
            result.action = CommandLine::Action::Help;
            result.text = usageLine() + text;
            return result;
        }
        if (parser.isSet(version)) {
            result.action = CommandLine::Action::Version;
            result.text = QStringLiteral("Protowright %1\n").arg(QString::fromLatin1(kVersion));
            return result;
        }
        const QStringList files = parser.positionalArguments();
        if (files.size() > 1)
            throw Error("One item file at a time: " + std::to_string(files.size()) + " were given");
        if (!files.isEmpty())
            result.itemFile = itemFileOf(files.first(), result.itemGamePath);
    } catch (const Error& e) {
        result.action = CommandLine::Action::Error;
        result.itemFile.clear();
        result.itemGamePath.clear();
        result.text =
            QStringLiteral("%1: %2\n%3\nRun '%1 --help' for the options.\n")
                .arg(QString::fromLatin1(kProgramName), pathToUi(errorText(e)), usageLine());
    }
    return result;
}

int answerCommandLine(const CommandLine& commandLine) {
    if (commandLine.action == CommandLine::Action::Error) {
        print(stderr, commandLine.text);
        return kUsageExitCode;
    }
    print(stdout, commandLine.text);
    return 0;
}

void openItemAtStart(Program& program, ProgramWindows& windows, const std::string& itemFile,
                     const std::string& gamePath) {
    // The field alone: neither a listing now nor a stored setting; the window
    // lists the folder when it is next shown.
    const std::string& shown = gamePath.empty() ? itemFile : gamePath;
    windows.open.setDirectory(pathToUi(fromFsPath(toFsPath(shown).parent_path())));
    windows.open.requestListing();

    guard([&] {
        program.openItem(itemFile, gamePath);
        windows.main.showOpenedItem();
    });
}

} // namespace pw::ui
