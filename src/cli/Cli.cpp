/*
 * Defines the commands and options with CLI11, parses the arguments and hands the parsed values to
 * the function of the one command given. Both runCli overloads end in runCommand, whose exit code
 * stands unless the output stream turns out to have failed. Inside runCommand the order matters:
 * the options are bound to local variables, the arguments are split at "--" and parsed, commands
 * that need no game data return early, and then the Context with layers and text file paths is
 * built for the rest. Wrong usage gives kUsageError, an Error while the Context is built gives
 * kSomeFailed.
 */
#include "cli/CliSettings.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Completion.h"
#include "cli/DescriptorOutput.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/Version.h"
#include "common/VirtualFs.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pw::cli {

namespace {

// The words of the command line for the shell's completion.
CompletionWords completionWords(const CLI::App& app) {
    // Reads the words off the app itself, so a command or option added in runCommand reaches the
    // completion scripts without a second list to keep.
    CompletionWords words;
    // A positional such as FILE has neither long nor short names, so it adds nothing here.
    auto optionNames = [](const CLI::App& of) {
        std::vector<std::string> names;
        for (const auto* option : of.get_options()) {
            for (const auto& name : option->get_lnames())
                names.push_back("--" + name);
            for (const auto& name : option->get_snames())
                names.push_back("-" + name);
        }
        return names;
    };
    words.globalOptions = optionNames(app);
    // The empty filter makes CLI11 return every command defined; get_subcommands() without an
    // argument would give just those found on the command line.
    for (const auto* command : app.get_subcommands({}))
        words.commands.push_back({command->get_name(), optionNames(*command)});
    return words;
}

// The first word of the command line that is no option nor an option's
// value: what was meant as the command.
std::optional<std::string> commandWord(int argc, const char* const* argv) {
    // Starts at 1 because argv[0] is the program. With "--files texts shwo a.pro" the words
    // "--files" and "texts" are passed over and "shwo" is returned.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // What follows "--" is a file name, so no command can come after it.
        if (word == "--")
            return std::nullopt;
        // The folder stands in the next word, which must not be taken for the command. Written as
        // "--files=DIR" it is a single word starting with "-" and is passed over below.
        if (word == "--files") {
            ++i;
            continue;
        }
        if (!word.starts_with("-"))
            return word;
    }
    return std::nullopt;
}

} // namespace

namespace {

int runCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err);

} // namespace

// Supplies the process's standard input; the overload below takes any stream, so a caller can feed
// a command its input.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    return runCli(argc, argv, std::cin, out, err);
}

int runCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
    // The whole command has to be finished before the stream is looked at, since a write can fail
    // at any point up to the last line.
    const int code = runCommand(argc, argv, in, out, err);
    // What the command printed is part of what it did: output cut short by a
    // full disk or a closed pipe is a failure, not a success.
    if (auto failure = outputFailure(out)) {
        // The reason goes to the error stream, as the output stream is the one that failed. The
        // command's own code is dropped, even if it was kDone.
        err << *failure << "\n";
        return kSomeFailed;
    }
    return code;
}

namespace {

// Returns the exit code of one run. All state lives in local variables that the options hold by
// reference, so each call starts from the defaults, and the variables have to outlive the parse.
int runCommand(int argc, const char* const* argv, std::istream& in, std::ostream& out,
               std::ostream& err) {
    CLI::App app{"Protowright command line: Duskland item files as text, for version control, "
                 "scripts and batch edits.",
                 "protowright-cli"};
    // CLI11 reports --version and --help by throwing from parse; the handler below prints them
    // through app.exit and ends with kDone.
    app.set_version_flag("--version", std::string("protowright-cli ") + kVersion);
    // Exactly one command per run. This is what lets several commands share a variable below, and
    // what lets the last branch of runNamed take "list" for granted.
    app.require_subcommand(1);
    // Lets the global options stand after the command as well, as in "show a.pro --no-names". It
    // has to be set before the commands are added, since each copies the setting from its parent
    // when it is made.
    app.fallthrough();

    // Optional, because later steps ask whether the option was given at all: a given folder wins
    // over the layers' text files and silences the closing hint.
    std::optional<std::string> filesDir;
    bool noNames = false;
    app.add_option("--files", filesDir,
                   "Folder holding the text files (pro_item.msg, proto.msg, ..., and the other "
                   "types' pro_crit.msg, pro_scen.msg, scenery.lst, heads.lst, ai.txt, ...); "
                   "default: the folders the editor uses");
    // Three states matter below: not given, given but empty (the editor's own layers), and given
    // with a folder.
    std::optional<std::string> gameDir;
    app.add_option("--game", gameDir,
                   "Game folder: item paths are then paths inside the game "
                   "(proto/items/00000031.pro), each read from the top layer that has it "
                   "(loose folders, patches, archives, as the game's configuration orders them); "
                   "saves go to the top loose folder. Without DIR: the editor's layers")
        ->expected(0, 1);
    app.add_flag("--no-names", noNames,
                 "Show numbers only and read no text files; load leaves pro_item.msg alone");

    // One flag behind the --dry-run of import, load, set and new; it travels to them in the
    // Context.
    bool dryRun = false;
    // Shared by show, get and dump. Their FILE is not marked as required here, since the files may
    // all stand after "--", where the parser doesn't see them; the check for none comes after the
    // parse.
    std::vector<std::string> files;
    auto* show = app.add_subcommand("show", "A readable text of one item, one field a line "
                                            "(for git's textconv); - reads standard input");
    show->add_option("FILE", files, "Item file(s)");
    bool textconv = false;
    show->add_flag("--textconv", textconv,
                   "Never fail, for git: a damaged item shows as its bytes with the reason, a "
                   "missing text file leaves its names out");

    // FIELDS is a single positional declared before FILE, so the first word is the list and the
    // rest are files: "get weight,material a.pro b.pro" gives "weight,material" and two files.
    std::string getFields;
    auto* get = app.add_subcommand("get", "The values of fields, tab-separated, one line per "
                                          "file (the file first when there are several)");
    get->add_option("FIELDS", getFields, "Field names, separated by commas")->required();
    get->add_option("FILE", files, "Item files or folders");

    // Export keeps its own input list; names after "--" are appended to this one too.
    std::vector<std::string> exportInputs;
    std::optional<std::string> exportFields;
    // Set by --csv of export and of import. It is not required by the parser; a missing flag is
    // refused after the parse with a message of its own.
    bool csv = false;
    auto* exportCsv = app.add_subcommand(
        "export", "A CSV of the items for a spreadsheet: file, kind, then the fields, each "
                  "number followed by the name beside it");
    exportCsv->add_flag("--csv", csv, "Comma-separated values (the one form, for now)");
    exportCsv->add_option("--fields", exportFields,
                          "Field names, separated by commas (default: every field of the kinds "
                          "present)");
    exportCsv->add_option("FILE", exportInputs, "Item files or folders");

    std::string importFile;
    auto* importCsv = app.add_subcommand(
        "import", "Applies a CSV made by export: only the cells that changed, every row checked "
                  "before any file is written");
    importCsv->add_flag("--csv", csv, "Comma-separated values (the one form, for now)");
    importCsv->add_option("FILE", importFile, "CSV file; - reads standard input")->required();
    importCsv->add_flag("--dry-run", dryRun, "Show what would change, write nothing");

    auto* dump = app.add_subcommand("dump", "JSON of each item: fields with their names and the "
                                            "bytes no field shows");
    dump->add_option("FILE", files, "Item files or folders; - reads standard input");

    // The JSON file is one required word, while the target stays optional: without -o, loadCommand
    // gets no value and the dump's own "file" decides.
    std::string jsonFile;
    std::optional<std::string> outFile;
    auto* load = app.add_subcommand("load", "Writes the item(s) of a dump back; a changed name "
                                            "or description goes to pro_item.msg");
    load->add_option("FILE", jsonFile, "JSON file written by dump; - reads standard input")
        ->required();
    load->add_option("-o,--output", outFile,
                     "Item file to write instead of the dump's \"file\"; - writes standard output");
    load->add_flag("--dry-run", dryRun, "Show what would change, write nothing");

    // Files and assignments arrive mixed in one list. Names after "--" are handed to setCommand
    // separately, so a file whose name holds "=" can be given there.
    std::vector<std::string> setArgs;
    auto* set = app.add_subcommand(
        "set", "Changes fields in many items: FIELD=VALUE, FIELD*=FACTOR, FIELD+=N");
    set->add_option("ARGS", setArgs,
                    "Item files and assignments; - reads an item from standard input and writes "
                    "it to standard output; after --, only files");
    set->add_flag("--dry-run", dryRun, "Show what would change, write nothing");

    // Shared by list and check, as is the json flag below.
    std::string directory;
    // The options of list write straight into this query, except for json, which is copied in just
    // before the command runs.
    ListQuery listQuery;
    bool json = false;
    auto* list = app.add_subcommand("list", "File, kind, ID and name of every item of a folder, "
                                            "in the open window's order");
    list->add_option("DIR", directory, "Item folder")->required();
    list->add_option(
        "--kind", listQuery.kind,
        "Only files of this type or kind (item, critter, scenery, wall, tile, misc; armor ... "
        "key, unknown; door ... generic; any letter case), or of an item's kind code");
    list->add_option("--where", listQuery.where,
                     "Only items for which every condition holds, blank-separated FIELD OP VALUE "
                     "with OP = != < <= > >= or ~ (contains): \"kind=weapon weight>10\", "
                     "'name~\"combat knife\"'; a number with names matches its name too "
                     "(material=metal), letter case ignored; a field the item lacks never holds");
    list->add_option("--sort", listQuery.sort,
                     "Order by a field (or file), -FIELD descending; numbers as numbers, texts "
                     "ignoring case; items lacking the field last");
    list->add_option("--fields", listQuery.fields,
                     "Fields shown after the name, separated by commas: tab-separated columns, "
                     "or members of each JSON object (null where the item lacks the field)");
    list->add_flag("--json", json, "JSON instead of lines");

    auto* check = app.add_subcommand(
        "check", "Every problem of a folder of prototypes (items, critters, scenery, walls, tiles "
                 "or misc) that keeps the game from loading them as meant: its list against the "
                 "files, types, IDs, sizes, kinds and numbers without a name or line");
    check->add_option("DIR", directory, "Folder of prototypes")->required();
    check->add_flag("--json", json, "JSON instead of lines");

    // Holds either form of the command. The parser accepts two or three words; which number is
    // right depends on --game and is checked after the parse.
    std::vector<std::string> extractArgs;
    auto* extract = app.add_subcommand(
        "extract", "Unpacks the files of a data archive (or with --game, of the game's merged "
                   "view) whose names match a pattern, with their folders");
    extract
        ->add_option("ARGS", extractArgs,
                     "ARCHIVE PATTERN DIR, or with --game PATTERN DIR. ARCHIVE: data archive "
                     "(.dat); PATTERN: names to unpack, ignoring case: * and ? within a folder "
                     "name, ** across folders; \\ or / between folders (proto\\items\\*.pro); "
                     "DIR: folder to unpack into")
        ->required()
        ->expected(2, 3);
    bool force = false;
    extract->add_flag("--force", force,
                      "Replace files that exist already (never through a symbolic link)");

    std::string newFrom;
    // Optional values, so that newCommand can tell a text that was left out, where the copied
    // item's is used, from one that was given.
    std::optional<std::string> newName, newDescription, newInto;
    auto* newItem = app.add_subcommand(
        "new", "Makes a new prototype from a prototype file of any type: the next ID of the "
               "folder's list (items.lst, critters.lst, ...), a free file name and text ID, its "
               "name in the type's message file (pro_item.msg, pro_crit.msg, ...) and its line in "
               "the list");
    newItem->add_option("FROM", newFrom, "Prototype file to copy")->required();
    newItem->add_option("--name", newName, "Name of the new item (default: the copied item's)");
    newItem->add_option("--description", newDescription,
                        "Description of the new item (default: the copied item's)");
    newItem->add_option("--into", newInto, "Folder with its list (default: the folder of FROM)");
    newItem->add_flag("--dry-run", dryRun, "Show what would be made, write nothing");

    std::optional<std::string> fieldsType;
    auto* fields = app.add_subcommand("fields", "The field names of every type of prototype with "
                                                "the kinds that hold them, offsets, widths and "
                                                "meanings");
    fields->add_option("--type", fieldsType,
                       "Only this type's fields: item, critter, scenery, wall, tile or misc");
    auto* layers = app.add_subcommand("layers", "The layers of the game given with --game, top "
                                                "first, with the number of files each holds");

    std::string pictureFile, pictureOut;
    // Left empty unless --palette is given, so that pictureCommand knows it has to find the
    // palette itself.
    std::optional<std::string> picturePalette;
    int pictureFrame = 0, pictureDirection = 0;
    auto* picture = app.add_subcommand(
        "picture", "Writes one frame of a picture file (.frm) as a PNG with transparency");
    picture->add_option("FILE", pictureFile, "Picture file (.frm)")->required();
    picture->add_option("--palette", picturePalette,
                        "Palette file (color.pal); default: the game's (with --game), or "
                        "color.pal in the picture's folder or up to two folders above it");
    picture->add_option("--frame", pictureFrame, "Frame of the direction, from 0 (default 0)");
    picture->add_option("--direction", pictureDirection, "Direction, 0 to 5 (default 0)");
    picture->add_option("-o,--output", pictureOut, "PNG file to write; - writes standard output")
        ->required();

    // The default stands when SHELL is left out. IsMember turns any other word into a parse error,
    // so the code that prints the script has two cases to deal with.
    std::string shell = "bash";
    auto* completion = app.add_subcommand(
        "completion", "A completion script for the shell: source <(protowright-cli completion)");
    completion->add_option("SHELL", shell, "bash (default) or zsh")
        ->check(CLI::IsMember({"bash", "zsh"}));

    // What follows "--" is taken as files whatever it holds; CLI11 would give
    // it to no command.
    int headCount = argc;
    // For "set weight=5 -- a.pro b=1.pro" the "--" is argument 3: headCount becomes 3, the parser
    // sees up to "weight=5", and this list gets "a.pro" and "b=1.pro".
    std::vector<std::string> afterDashes;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0) {
            headCount = i;
            afterDashes.assign(argv + i + 1, argv + argc);
            // Stops at the first "--"; a later one is taken as a file name like any other word.
            break;
        }

    try {
        app.parse(headCount, argv);
    } catch (const CLI::ParseError& e) {
        // RequiredError also comes from a command that lacks one of its own words. With no command
        // parsed it means the command itself is missing or misspelt, and a shorter message takes
        // the place of CLI11's.
        if (dynamic_cast<const CLI::RequiredError*>(&e) && app.get_subcommands().empty()) {
            const auto word = commandWord(argc, argv);
            if (word)
                err << "unknown command \"" << *word << "\"; protowright-cli --help lists them\n";
            else
                err << "a command is required; protowright-cli --help lists them\n";
            return kUsageError;
        }
        // Prints the help, the version or the parse error, and returns 0 for the first two.
        // CLI11's own numbers for errors are folded into kUsageError, so that scripts see one code
        // for wrong usage.
        int code = app.exit(e, out, err);
        return code == 0 ? kDone : kUsageError;
    }

    // Added after the parse, so they follow the files named before "--". Both lists get them,
    // which does no harm, as one command runs and reads one list.
    files.insert(files.end(), afterDashes.begin(), afterDashes.end());
    exportInputs.insert(exportInputs.end(), afterDashes.begin(), afterDashes.end());
    // Has to come after the names behind "--" were added, or "show -- a.pro" would be refused as
    // having no file.
    for (const auto* command : {show, dump, get, exportCsv})
        if (command->parsed() && (command == exportCsv ? exportInputs : files).empty()) {
            err << command->get_name() << " needs at least one FILE\n";
            return kUsageError;
        }
    // Other commands would drop these names without a word, so they are refused instead.
    if (!afterDashes.empty() && !show->parsed() && !dump->parsed() && !get->parsed() &&
        !exportCsv->parsed() && !set->parsed()) {
        err << "the command takes no files after --\n";
        return kUsageError;
    }

    // Fields and completion are answered before settings and layers are read, so they work on a
    // machine without the game or the editor.
    if (fields->parsed()) {
        try {
            return fieldsCommand(out, fieldsType);
        } catch (const Error& e) {
            // An Error from this command counts as wrong usage, unlike those caught further down.
            err << e.what() << "\n";
            return kUsageError;
        }
    }
    if (completion->parsed()) {
        const CompletionWords words = completionWords(app);
        out << (shell == "zsh" ? zshCompletion(words) : bashCompletion(words));
        return kDone;
    }
    if ((exportCsv->parsed() || importCsv->parsed()) && !csv) {
        err << (exportCsv->parsed() ? "export" : "import")
            << " needs --csv, the one form it knows\n";
        return kUsageError;
    }
    // Without --game the archive is the first of three words, and no Context is needed. With
    // --game the archive drops out and two words remain, which is checked once the layers are
    // known.
    if (extract->parsed() && !gameDir) {
        if (extractArgs.size() != 3) {
            err << "extract needs ARCHIVE PATTERN DIR (or --game GAME and PATTERN DIR)\n";
            return kUsageError;
        }
        return extractCommand(out, err, extractArgs[0], extractArgs[1], extractArgs[2], force);
    }

    // The values are given by position, in the order of Context's members. The paths and the
    // layers start empty and are filled in below.
    Context context{{}, !noNames, &out, &err, std::nullopt, &in, dryRun};
    try {
        // An empty folder stands for the layers kept in the editor's settings. Having none is an
        // error here, since the item paths would then have nothing to be looked up in.
        if (gameDir && gameDir->empty()) {
            context.layers = storedLayers();
            if (context.layers->empty())
                throw Error("The editor keeps no layers: give the game folder, --game DIR, or "
                            "set the layers in its Configuration");
        } else if (gameDir) {
            context.layers = gameLayersOf(*gameDir);
            if (context.layers->empty())
                throw Error("No layer of a game in \"" + *gameDir +
                            "\": no configuration file, data folder or data archive");
        } else if (layers->parsed()) {
            // Reached when --game was not given at all, which is a matter of usage and not of a
            // failed read.
            err << "layers needs --game DIR\n";
            return kUsageError;
        }
        // An explicit --files wins even with --game: items then come from the layers and names
        // from that folder. Without layers or --files the editor's settings decide.
        context.paths = context.layers && !filesDir ? layeredTextFiles(*context.layers)
                                                    : textFilePaths(filesDir);
    } catch (const Error& e) {
        err << e.what() << "\n";
        return kSomeFailed;
    }
    if (layers->parsed())
        return layersCommand(context);
    if (extract->parsed()) {
        if (extractArgs.size() != 2) {
            err << "extract with --game needs PATTERN DIR\n";
            return kUsageError;
        }
        return extractLayersCommand(context, extractArgs[0], extractArgs[1], force);
    }
    // Returns directly, past the hint about text files at the end, which has nothing to do with
    // pictures.
    if (picture->parsed())
        return pictureCommand(context, pictureFile, picturePalette, pictureFrame, pictureDirection,
                              pictureOut);
    // Wrapped in a lambda so that each command can return its code and the hint below still gets
    // its turn.
    auto runNamed = [&] {
        if (newItem->parsed())
            return newCommand(context, newFrom, newName, newDescription, newInto);
        if (show->parsed())
            return showCommand(context, files, textconv);
        if (get->parsed())
            return getCommand(context, getFields, files);
        if (exportCsv->parsed())
            return exportCommand(context, exportInputs, exportFields);
        if (importCsv->parsed())
            return importCommand(context, importFile);
        if (dump->parsed())
            return dumpCommand(context, files);
        if (load->parsed())
            return loadCommand(context, jsonFile, outFile);
        if (set->parsed())
            return setCommand(context, setArgs, afterDashes);
        if (check->parsed())
            return checkCommand(context, directory, json);
        // The parsed flag lives in the variable shared with check and is copied here. List needs
        // no test of its own: one command is required and the others have returned by now.
        listQuery.json = json;
        return listCommand(context, directory, listQuery);
    };
    // The hint that follows needs all of its conditions: a failure, names wanted, no place given
    // by --files or layers, and pro_item.msg truly absent. Otherwise it would blame the text files
    // for an unrelated failure.
    const int code = runNamed();
    // A first run on a machine where the editor was never set up looks for
    // the text files below the current folder: say what to give instead.
    if (code == kSomeFailed && context.names && !filesDir && !context.layers &&
        pathKind(resolveFileName(context.paths.proItemMsgFile)) == PathKind::None)
        err << "The text files are looked for where the editor's settings put them, and "
            << quoted(context.paths.proItemMsgFile)
            << " is not there: name the game with --game DIR, the folder of the text files "
               "with --files DIR, or leave the names out with --no-names\n";
    // The hint adds a line to the error stream but leaves the code as the command set it.
    return code;
}

} // namespace

} // namespace pw::cli
