/*
 * Builds shell completion scripts as plain text from the caller's commands and options, plus the
 * field names of the record types. One function assembles the whole bash script, and the zsh
 * version wraps that same text, so a change to the bash script reaches both shells. Nothing is
 * kept between calls.
 */
#include "cli/Completion.h"

#include "item/RecordType.h"

#include <algorithm>

namespace pw::cli {
namespace {

// The separator is chosen by whether text has been gathered yet, so no space leads or trails, and
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

// Words go into double-quoted shell strings without escaping, so each must be a plain word: a
// space would split it into two candidates, and a quote or dollar sign would change the script.
std::string bashCompletion(const CompletionWords& words) {
    // Every type's names, each once, and the type itself.
    std::vector<std::string> fields = {"type"};
    // Types may share a field name; the search keeps the first occurrence, so candidates follow
    // table order.
    for (const RecordType* record : recordTypes())
        for (const auto& field : record->fields)
            if (std::find(fields.begin(), fields.end(), field.name) == fields.end())
                fields.emplace_back(field.name);
    std::vector<std::string> commands;
    std::string cases;
    // One pass fills both the command list and the case arms, so every command the script
    // recognises has an arm setting its options.
    for (const auto& command : words.commands) {
        commands.push_back(command.name);
        cases += "        " + command.name + ") options=\"" + joined(command.options) + "\" ;;\n";
    }
    // In the script, the first earlier word that is a command name sets the command. The previous
    // word is tested next, before the check for a missing command, so the value of an option such
    // as --game completes even ahead of any command.
    return "# bash completion for protowright-cli\n"
           "_protowright_cli() {\n"
           "    local cur prev command='' options='' i\n"
           "    cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local commands=\"" +
           joined(commands) +
           "\"\n"
           "    local global=\"" +
           joined(words.globalOptions) +
           "\"\n"
           "    local fields=\"" +
           joined(fields) +
           "\"\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case \" $commands \" in *\" ${COMP_WORDS[i]} \"*) command=${COMP_WORDS[i]}; "
           "break ;; esac\n"
           "    done\n"
           "    case $prev in\n"
           "        --files|--game|--into) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
           "        --fields) local IFS=,; COMPREPLY=($(compgen -W \"$fields\" -- "
           "\"${cur##*,}\"));\n"
           "            [[ $cur == *,* ]] && COMPREPLY=(\"${COMPREPLY[@]/#/${cur%,*},}\"); return "
           ";;\n"
           "        --kind) COMPREPLY=($(compgen -W \"armor container drug weapon ammo misc key "
           "unknown\" -- \"$cur\")); return ;;\n"
           // A descending sort's "-" stays in front of the field completed.
           "        --sort) local sign=''; [[ $cur == -* ]] && sign=-;\n"
           "            COMPREPLY=($(compgen -P \"$sign\" -W \"$fields file\" -- \"${cur#-}\")); "
           "return ;;\n"
           "        --where) COMPREPLY=($(compgen -W \"$fields file\" -- \"$cur\"));\n"
           "            compopt -o nospace 2>/dev/null; return ;;\n"
           "        --shell) COMPREPLY=($(compgen -W \"bash zsh\" -- \"$cur\")); return ;;\n"
           "    esac\n"
           "    if [[ -z $command ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$commands $global\" -- \"$cur\")); return\n"
           "    fi\n"
           "    case $command in\n" +
           cases +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options $global\" -- \"$cur\")); return\n"
           "    fi\n"
           "    if [[ $command == get && $prev == get ]] || [[ $command == fields ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$fields\" -- \"$cur\")); return\n"
           "    fi\n"
           "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    if [[ $command == set && $cur != */* ]]; then\n"
           "        local f\n"
           "        for f in $fields; do [[ $f == \"$cur\"* ]] && COMPREPLY+=(\"$f=\"); done\n"
           "        compopt -o nospace 2>/dev/null\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _protowright_cli protowright-cli\n";
}

// The #compdef tag must stay on the first line for zsh to see it, and bashcompinit must run before
// the bash text, whose last line calls the complete builtin it emulates.
std::string zshCompletion(const CompletionWords& words) {
    return "#compdef protowright-cli\n"
           "autoload -U +X bashcompinit && bashcompinit\n" +
           bashCompletion(words);
}

} // namespace pw::cli
