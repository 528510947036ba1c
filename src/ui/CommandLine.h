#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace pw::ui {

class Program;
struct ProgramWindows;

// What the editor's command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string itemFile;     // Run: the absolute path of the item to open, or empty
    std::string itemGamePath; // Run: the item's path inside the editor's layered game, or empty
    QString text;             // Help and Version: for standard output; Error: for standard error
};

// The exit code of a command line that could not be used.
constexpr int kUsageExitCode = 2;

// The program's arguments as the parser takes them, the program's name first:
// what Qt left of argv, with file names kept byte for byte.
QStringList commandLineArguments(int argc, char** argv);

// Parses the arguments (the program's name first). An item file must exist
// and be a file; a relative one is taken from the working directory, or else
// as a path inside the game through the layers the editor keeps. Qt's own
// options (-platform NAME, -style=NAME, ...) are accepted and left to Qt.
CommandLine parseCommandLine(const QStringList& arguments);

// Prints a Help, Version or Error answer and returns the exit code.
int answerCommandLine(const CommandLine& commandLine);

// Opens `itemFile` in the main window, which is shown: its folder becomes the
// open window's folder for this run (not stored), and a failed read is
// reported like one from the open window.
// An item found through the layers (`gamePath` set) saves to the top loose
// folder, and the open window shows its folder inside the game.
void openItemAtStart(Program& program, ProgramWindows& windows, const std::string& itemFile,
                     const std::string& gamePath = {});

} // namespace pw::ui
