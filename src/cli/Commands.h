#pragma once

#include "common/GameLayers.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pw::cli {

// Exit codes of every command.
enum ExitCode { kDone = 0, kSomeFailed = 1, kUsageError = 2 };

// What every command that reads text files needs.
struct Context {
    TextFilePaths paths;
    bool names = true; // look names up in the text files
    std::ostream* out; // the command's output
    std::ostream* err; // one line per failure or skipped item
    // With --game: item paths are paths inside the game, read from the top
    // layer that has them and saved to the top loose folder.
    std::optional<GameLayers> layers;
};

// Each command reports every failure on `err`, naming its file, goes on with
// the other files and returns kSomeFailed when one failed. Nothing is written
// for a file whose input has an error.
int showCommand(Context& context, const std::vector<std::string>& files);
int dumpCommand(Context& context, const std::vector<std::string>& files);
int loadCommand(Context& context, const std::string& jsonFile,
                const std::optional<std::string>& outFile);
// `arguments` mixes item files and assignments FIELD=VALUE, FIELD*=FACTOR,
// FIELD+=N; an argument is an assignment when what stands before its "=" is a
// field name. A malformed or unknown assignment is a usage error.
int setCommand(Context& context, const std::vector<std::string>& arguments);
int listCommand(Context& context, const std::string& directory,
                const std::optional<std::string>& kind, bool json);
// Every problem of an items folder (with --game, one inside the game), one a
// line "<file>: <field>: <message>" or "items.lst line N: <message>", or as a
// JSON array; kSomeFailed when there is one, and nothing written when there
// is none. Without names no text file is read and their checks are left out.
int checkCommand(Context& context, const std::string& directory, bool json);
int fieldsCommand(std::ostream& out);
// Makes a new item from `from` in `into` (its folder by default), named
// `name` (its name by default); prints the new file's path and its ID.
int newCommand(Context& context, const std::string& from, const std::optional<std::string>& name,
               const std::optional<std::string>& description,
               const std::optional<std::string>& into);
// Unpacks the files of the game's merged view (context.layers) whose paths
// inside the game match `pattern` into `directory`, as extractCommand does.
int extractLayersCommand(Context& context, const std::string& pattern, const std::string& directory,
                         bool force);
// Writes frame `frame` of direction `direction` of the picture `file` (with
// --game a path inside the game) as a PNG with transparency to `outFile`,
// coloured by `palette` (with --game also a path inside the game); without
// one, color.pal of the game's layers, or near the picture. A picture,
// palette or number that does not fit is a failure naming it.
int pictureCommand(Context& context, const std::string& file,
                   const std::optional<std::string>& palette, int frame, int direction,
                   const std::string& outFile);
// The layers of the game, top first, with what each holds.
int layersCommand(Context& context);
// Unpacks the files of `archive` whose names match `pattern` into `directory`
// with their folders, one written path a line on `out`; a pattern that
// matches nothing is a failure, and so is a file left alone because it exists
// already (replaced with `force`) or lies behind a symbolic link.
int extractCommand(std::ostream& out, std::ostream& err, const std::string& archive,
                   const std::string& pattern, const std::string& directory, bool force);

// The whole program: parses the arguments and runs the command.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace pw::cli
