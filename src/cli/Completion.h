#pragma once

#include <string>
#include <vector>

// Shell completion scripts for the command line.
namespace pw::cli {

struct CompletionWords {
    std::vector<std::string> globalOptions;
    struct Command {
        std::string name;
        std::vector<std::string> options;
    };
    std::vector<Command> commands;
};

// A bash completion script for `words`: commands, their options, the options
// before a command, folders after --files, --game and --into, field names
// after --fields, in get and set (FIELD=), and files everywhere else.
std::string bashCompletion(const CompletionWords& words);

// The same for zsh, through its bash completion emulation.
std::string zshCompletion(const CompletionWords& words);

} // namespace pw::cli
