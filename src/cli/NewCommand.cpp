/*
 * Makes a new record out of an existing one, read from a file or from standard input. The source
 * bytes decide the record type, and through it the text id and the message file. Name and
 * description come from the options or else from the source's own texts; then the places to write
 * are worked out and createItem gets it all. An Error on the way is printed and ends the command
 * with kSomeFailed.
 */
#include "cli/CommandSupport.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "item/ItemsList.h"
#include "item/NewItem.h"
#include "text/Cp1252.h"

#include <ostream>

namespace pw::cli {
namespace {

// The folder part of a path ("." for a bare name); "/" and "\" both separate
// parts of a path inside the game.
std::string folderOf(const std::string& path, bool gamePath) {
    const auto slash = path.find_last_of(gamePath ? "/\\" : kPathSeparator);
    if (slash == std::string::npos)
        return gamePath ? std::string() : std::string(".");
    // A slash at position 0 is kept, so "/a.pro" gives "/" and not an empty folder; "items/a.pro"
    // gives "items".
    return path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

int newCommand(Context& context, const std::string& from, const std::optional<std::string>& name,
               const std::optional<std::string>& description,
               const std::optional<std::string>& into) {
    if (!context.names) {
        *context.err << "new writes the name to the message file; leave out --no-names\n";
        return kUsageError;
    }
    try {
        const std::string source =
            from == "-" ? readInput(context, from) : readItem(itemPath(context, from));
        const RecordType& record = recordTypeOf(source, from);
        // The new record starts with the texts of the one it is made from.
        FieldNamer namer(context.paths);
        const auto textId =
            static_cast<std::int32_t>(readFieldValue(source, fieldSpec(record.textIdField)));
        // A given name is converted from UTF-8 to the message file's encoding; one looked up by
        // the namer is passed on unconverted.
        const std::string newName =
            name ? utf8ToCp1252(*name, "name") : namer.recordName(record, textId);
        const std::string newDescription = description ? utf8ToCp1252(*description, "description")
                                                       : namer.recordDescription(record, textId);

        const bool layered = context.layers.has_value();
        // With "-" as source and no folder given, folderOf finds no separator, so the record goes
        // to the current folder, or to the empty game path with layers.
        const std::string folder = into.value_or(folderOf(from, layered));
        const std::string& messages = context.paths.*record.messagePath;
        const NewItemPlaces places =
            layered ? layeredNewItemPlaces(*context.layers, folder, messages, record)
                    : folderNewItemPlaces(folder, messages, record);
        // A dry run takes the same path up to here and still needs the result, since the report
        // names the file and the ids.
        const NewItem made = createItem(source, newName, newDescription, places, context.dryRun);
        if (context.dryRun)
            *context.out << "would create " << made.file << "\t" << made.id << " (textId "
                         << made.textId << ", a line in " << places.listSaveFile << ", name in "
                         << places.proItemMsgSaveFile << ")\n";
        else
            *context.out << made.file << "\t" << made.id << "\n";
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    return kDone;
}

} // namespace pw::cli
