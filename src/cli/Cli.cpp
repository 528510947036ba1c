#include "cli/CliSettings.h"
#include "cli/Commands.h"
#include "common/Error.h"
#include "common/Version.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pw::cli {

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Protowright command line: Duskland item files as text, for version control, "
                 "scripts and batch edits.",
                 "protowright-cli"};
    app.set_version_flag("--version", kVersion);
    app.require_subcommand(1);
    app.fallthrough();

    std::optional<std::string> filesDir;
    bool noNames = false;
    app.add_option("--files", filesDir,
                   "Folder holding the eight text files (pro_item.msg, proto.msg, ...); default: "
                   "the folders the editor uses");
    std::optional<std::string> gameDir;
    app.add_option("--game", gameDir,
                   "Game folder: item paths are then paths inside the game "
                   "(proto/items/00000031.pro), each read from the top layer that has it "
                   "(loose folders, patches, archives, as the game's configuration orders them); "
                   "saves go to the top loose folder. Without DIR: the editor's layers")
        ->expected(0, 1);
    app.add_flag("--no-names", noNames,
                 "Show numbers only and read no text files; load leaves pro_item.msg alone");

    std::vector<std::string> files;
    auto* show = app.add_subcommand("show", "A readable text of one item, one field a line "
                                            "(for git's textconv)");
    show->add_option("FILE", files, "Item file(s)")->required();

    auto* dump = app.add_subcommand("dump", "JSON of each item: fields with their names and the "
                                            "bytes no field shows");
    dump->add_option("FILE", files, "Item file(s)")->required();

    std::string jsonFile;
    std::optional<std::string> outFile;
    auto* load = app.add_subcommand("load", "Writes the item(s) of a dump back; a changed name "
                                            "or description goes to pro_item.msg");
    load->add_option("FILE", jsonFile, "JSON file written by dump")->required();
    load->add_option("-o,--output", outFile, "Item file to write instead of the dump's \"file\"");

    std::vector<std::string> setArgs;
    auto* set = app.add_subcommand(
        "set", "Changes fields in many items: FIELD=VALUE, FIELD*=FACTOR, FIELD+=N");
    set->add_option("ARGS", setArgs, "Item files and assignments")->required();

    std::string directory;
    std::optional<std::string> kind;
    bool json = false;
    auto* list = app.add_subcommand("list", "File, kind, ID and name of every item of a folder, "
                                            "in the open window's order");
    list->add_option("DIR", directory, "Item folder")->required();
    list->add_option("--kind", kind, "Only items of this kind (armor ... key, unknown, or a code)");
    list->add_flag("--json", json, "JSON instead of lines");

    auto* check = app.add_subcommand(
        "check", "Every problem of an items folder that keeps the game from loading its items "
                 "as meant: items.lst against the files, IDs, sizes, kinds and numbers without "
                 "a name or line");
    check->add_option("DIR", directory, "Item folder")->required();
    check->add_flag("--json", json, "JSON instead of lines");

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
    std::optional<std::string> newName, newDescription, newInto;
    auto* newItem = app.add_subcommand(
        "new", "Makes a new item from an item file: the next ID of the folder's items.lst, a free "
               "file name and text ID, its name in pro_item.msg and its line in items.lst");
    newItem->add_option("FROM", newFrom, "Item file to copy")->required();
    newItem->add_option("--name", newName, "Name of the new item (default: the copied item's)");
    newItem->add_option("--description", newDescription,
                        "Description of the new item (default: the copied item's)");
    newItem->add_option("--into", newInto,
                        "Items folder with its items.lst (default: the folder of FROM)");

    auto* fields = app.add_subcommand("fields", "The field names with their kinds, offsets, "
                                                "widths and meanings");
    auto* layers = app.add_subcommand("layers", "The layers of the game given with --game, top "
                                                "first, with the number of files each holds");

    std::string pictureFile, pictureOut;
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
    picture->add_option("-o,--output", pictureOut, "PNG file to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e, out, err);
        return code == 0 ? kDone : kUsageError;
    }

    if (fields->parsed())
        return fieldsCommand(out);
    if (extract->parsed() && !gameDir) {
        if (extractArgs.size() != 3) {
            err << "extract needs ARCHIVE PATTERN DIR (or --game GAME and PATTERN DIR)\n";
            return kUsageError;
        }
        return extractCommand(out, err, extractArgs[0], extractArgs[1], extractArgs[2], force);
    }

    Context context{{}, !noNames, &out, &err, std::nullopt};
    try {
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
            err << "layers needs --game DIR\n";
            return kUsageError;
        }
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
    if (picture->parsed())
        return pictureCommand(context, pictureFile, picturePalette, pictureFrame, pictureDirection,
                              pictureOut);
    if (newItem->parsed())
        return newCommand(context, newFrom, newName, newDescription, newInto);
    if (show->parsed())
        return showCommand(context, files);
    if (dump->parsed())
        return dumpCommand(context, files);
    if (load->parsed())
        return loadCommand(context, jsonFile, outFile);
    if (set->parsed())
        return setCommand(context, setArgs);
    if (check->parsed())
        return checkCommand(context, directory, json);
    return listCommand(context, directory, kind, json);
}

} // namespace pw::cli
