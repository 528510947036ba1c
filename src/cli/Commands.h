#pragma once

#include "common/GameLayers.h"
#include "item/RecordType.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pw::cli {

// Exit codes of every command.
// kNothingChanged: a set or import that failed nowhere but changed no file.
enum ExitCode { kDone = 0, kSomeFailed = 1, kUsageError = 2, kNothingChanged = 3 };

// What every command that reads text files needs.
struct Context {
    TextFilePaths paths;
    bool names = true; // look names up in the text files
    std::ostream* out; // the command's output
    std::ostream* err; // one line per failure or skipped item
    // With --game: item paths are paths inside the game, read from the top
    // layer that has them and saved to the top loose folder.
    std::optional<GameLayers> layers;
    std::istream* in = nullptr; // what "-" reads
    // set, load, new and import: report what would change, write nothing.
    bool dryRun = false;
};

// Each command reports every failure on `err`, naming its file, goes on with
// the other files and returns kSomeFailed when one failed. Nothing is written
// for a file whose input has an error.
// With `textconv` (git's diff filter) it never fails: an item that cannot be
// read shows its bytes in hexadecimal with the reason, and a text file that
// is missing leaves its names out, silently; without it that is warned about.
int showCommand(Context& context, const std::vector<std::string>& files, bool textconv);
// The values of `fields` (comma-separated stable names), tab-separated, one
// line per file: the file's path first when there are several files.
int getCommand(Context& context, const std::string& fields, const std::vector<std::string>& files);
// One CSV row per item of `inputs` (files, or folders whose item files are
// taken): file, kind, then the fields asked for (default: every field of the
// kinds present), each followed by the name beside its number.
int exportCommand(Context& context, const std::vector<std::string>& inputs,
                  const std::optional<std::string>& fields);
// Applies a CSV made by export: the cells that differ from the items, with
// set's checks, every row checked before any file is written.
int importCommand(Context& context, const std::string& csvFile);
int dumpCommand(Context& context, const std::vector<std::string>& files);
int loadCommand(Context& context, const std::string& jsonFile,
                const std::optional<std::string>& outFile);
// `arguments` mixes item files and assignments FIELD=VALUE, FIELD*=FACTOR,
// FIELD+=N; an argument is an assignment when what stands before its "=" is a
// field name. A malformed or unknown assignment is a usage error.
// Arguments in `filesOnly` (those after "--") are files whatever they hold;
// any other that names an existing file is a file too.
int setCommand(Context& context, const std::vector<std::string>& arguments,
               const std::vector<std::string>& filesOnly = {});
// What list keeps, in what order, and what it shows beside its columns.
struct ListQuery {
    std::optional<std::string> kind;   // only the items of a kind (label or code)
    std::optional<std::string> where;  // only those the filter passes (item/RecordFilter.h)
    std::optional<std::string> sort;   // ordered by [-]FIELD instead of the open window's order
    std::optional<std::string> fields; // comma-separated columns after the usual ones
    bool json = false;
};
// File, kind, ID and name of the items of `directory` in the open window's
// order, or those the query keeps in its order, with its fields.
int listCommand(Context& context, const std::string& directory, const ListQuery& query);
// Every problem of a folder of prototypes of one type (with --game, one
// inside the game), one a line "<file>: <field>: <message>" or "items.lst line
// N: <message>", or as a JSON array; kSomeFailed when there is one, and
// nothing written when there is none. Without names no text file is read and
// their checks are left out.
int checkCommand(Context& context, const std::string& directory, bool json);
// Every field of every type (or of the type `type` names: item, critter,
// ...) with its type, the kinds that hold it, its offset, width and meaning.
// Throws Error for a type that is none of the six.
int fieldsCommand(std::ostream& out, const std::optional<std::string>& type = std::nullopt);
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

// The whole program: parses the arguments and runs the command; "-" reads `in`.
int runCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err);
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace pw::cli
