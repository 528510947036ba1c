#pragma once

#include "settings/SettingsStore.h"

#include <cstdint>
#include <functional>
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
int fieldsCommand(std::ostream& out);

// One listed item of a folder: its entry as the open window shows it, and the
// kind code and numbers of its header when the file holds them.
struct ListedItem {
    std::string fileName;
    std::string text;     // the open window's entry text, message-file bytes
    std::string name;     // message-file bytes
    int kindCode = -1;    // -1 when the file is too short
    std::optional<std::int32_t> itemId;
    std::optional<std::int32_t> textId;
};

// The items of `directory` in the open window's order, named from
// `proItemMsgFile` with one read of it. A file that cannot be read is left out
// and its error handed to `onError`; an unreadable message file throws.
std::vector<ListedItem> listFolder(const std::string& directory, const std::string& proItemMsgFile,
                                   const std::function<void(const std::string&)>& onError);

// The whole program: parses the arguments and runs the command.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace pw::cli
