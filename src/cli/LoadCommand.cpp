#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "cli/JsonLimits.h"
#include "common/AsciiText.h"
#include "common/ConfinedPath.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/FieldNamer.h"
#include "item/ItemFile.h"

#include <algorithm>
#include <ostream>

namespace pw::cli {
namespace {

// The item `target` names as it stands now (with --game, in the top layer
// that has it), or nothing when no file is there. A damaged or cut-short file
// counts as holding nothing like the item, so that a dump can restore it.
std::string existingItem(const Context& context, const std::string& target) {
    std::string path = target;
    if (context.layers) {
        auto found = context.layers->find(target);
        if (!found)
            return std::string();
        path = found->path;
    } else if (target == "-" || pathKind(target) == PathKind::None) {
        return std::string();
    }
    try {
        return readItemFile(path);
    } catch (const Error&) {
        return std::string(); // the write names what is wrong with the file, if anything
    }
}

// Where a dump's "file" is written (without -o): below the dump's folder (the
// current one for standard input), or with --game inside the game's top
// loose folder; never through a symbolic link, and only over a file named as
// an item, so that a dump from someone else, or a typo, can harm no other
// file. Throws Error naming the path.
std::string dumpTarget(const Context& context, const std::string& jsonFile,
                       const std::string& file) {
    if (file == "-")
        return file;
    if (!context.layers) {
        const std::string folder =
            jsonFile == "-" ? std::string() : fromFsPath(toFsPath(jsonFile).parent_path());
        return confinedPath(folder, file);
    }
    const std::string save = context.layers->savePath(file); // throws without a loose layer
    const std::string root = context.layers->layers().at(*context.layers->saveLayer()).path;
    // Inside the game "/" and "\" both separate, and ".." is no folder of it.
    for (std::size_t start = 0, end; start <= file.size(); start = end + 1) {
        end = std::min(file.find_first_of("/\\", start), file.size());
        if (file.compare(start, end - start, "..") == 0)
            throw Error("Cannot write file " + quoted(file) + ". It leads outside the game");
    }
    confinedPath(root, save.substr(std::min(root.size() + 1, save.size())));
    return file;
}

// Refuses to replace what is there unless it is an item file, whole, cut
// short or empty.
void checkReplaceable(const std::string& path) {
    if (path == "-" || entryKind(path) != EntryKind::File)
        return; // nothing there, or what the write itself refuses
    if (!endsWithIgnoringAsciiCase(path, ".pro"))
        throw Error("Cannot write file " + quoted(path) +
                    ". It is no item file (its name does not end in .pro); name it with -o "
                    "to replace it all the same");
    if (const std::uint64_t size = fileSize(path); size > kMaxItemFileSize)
        throw Error("Cannot write file " + quoted(path) + ". It has " + std::to_string(size) +
                    " bytes, more than an item file may have");
}

// The items of a dump: the one object, the array of an older dump, or the
// "items" of one that gives its format.
struct DumpItems {
    std::vector<const Json*> items;
    std::vector<JsonPath> paths;
    bool escapedNames = false; // "file" escapes its bytes (escapeFileName)
};

DumpItems itemsOf(const Json& document) {
    DumpItems dump;
    const Json* list = nullptr;
    JsonPath listAt;
    if (document.is_object() && document.contains("format")) {
        const Json& format = document.at("format");
        if (!format.is_number_integer() || format.get<std::int64_t>() < 1)
            throw JsonError({std::string("format")}, "\"format\" must be a whole number from 1");
        if (format.get<std::int64_t>() > kDumpFormat)
            throw JsonError({std::string("format")},
                            "format " + std::to_string(format.get<std::int64_t>()) +
                                " is newer than this program reads (" +
                                std::to_string(kDumpFormat) + "); update protowright-cli");
        dump.escapedNames = true;
        if (document.contains("items")) {
            for (const auto& [key, _] : document.items())
                if (key != "format" && key != "items")
                    throw JsonError({key}, "unknown entry \"" + key + "\"");
            list = &document.at("items");
            listAt = {std::string("items")};
            if (!list->is_array())
                throw JsonError(listAt, "\"items\" must be a JSON array");
        }
    } else if (document.is_array()) {
        list = &document;
    }
    if (!list) {
        dump.items.push_back(&document);
        dump.paths.emplace_back();
        return dump;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        dump.items.push_back(&(*list)[i]);
        JsonPath at = listAt;
        at.emplace_back(i);
        dump.paths.push_back(std::move(at));
    }
    return dump;
}

} // namespace

int loadCommand(Context& context, const std::string& jsonFile,
                const std::optional<std::string>& outFile) {
    std::string text;
    Json document;
    try {
        text = readDocument(context, jsonFile);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    auto located = [&](const JsonError& e) {
        TextPosition p = locateJson(text, e.path());
        return quoted(jsonFile) + ", line " + std::to_string(p.line) + ", column " +
               std::to_string(p.column) + ": " + e.what();
    };
    DumpItems dump;
    try {
        if (const auto breach = findJsonLimitBreach(text)) {
            const TextPosition p = positionOf(text, breach->offset);
            *context.err << quoted(jsonFile) << ", line " << p.line << ", column " << p.column
                         << ": " << breach->message << "\n";
            return kSomeFailed;
        }
        document = Json::parse(text);
        dump = itemsOf(document);
    } catch (const Json::parse_error& e) {
        TextPosition p = positionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        auto colon = what.find(": ", what.find("column"));
        *context.err << quoted(jsonFile) << ", line " << p.line << ", column " << p.column << ": "
                     << (colon == std::string::npos ? what : what.substr(colon + 2)) << "\n";
        return kSomeFailed;
    } catch (const Json::exception& e) {
        *context.err << quoted(jsonFile) << ": " << e.what() << "\n";
        return kSomeFailed;
    } catch (const JsonError& e) {
        *context.err << located(e) << "\n";
        return kSomeFailed;
    }
    if (outFile && dump.items.size() != 1) {
        *context.err << "-o names one item file, but " << quoted(jsonFile) << " holds "
                     << dump.items.size() << " items\n";
        return kUsageError;
    }

    FieldNamer namer(context.paths);
    std::vector<PlannedEdit> planned;
    bool failed = false;
    for (std::size_t i = 0; i < dump.items.size(); ++i) {
        try {
            LoadedItem item;
            try {
                item = itemFromJson(*dump.items[i], dump.paths[i]);
            } catch (const JsonError& e) {
                throw Error(located(e));
            }
            const std::string file = dump.escapedNames ? unescapeFileName(item.file) : item.file;
            const std::string target = outFile ? *outFile : dumpTarget(context, jsonFile, file);
            // A dump holds the whole item: every number it holds is taken,
            // whether its list has an entry for it or not.
            const std::string savePath = target == "-" ? target : itemSavePath(context, target);
            if (!outFile)
                checkReplaceable(savePath);
            RecordEdit edit(savePath, existingItem(context, target), std::move(item.bytes));
            edit.expectOnDisk(bytesOnDisk(savePath));
            if (context.names && item.name)
                edit.setName(*item.name);
            if (context.names && item.description)
                edit.setDescription(*item.description);
            warnUnlisted(context, edit, namer, target);
            std::string changes = describeChanges(edit);
            std::string report = "loaded " + edit.path();
            planned.push_back({target, std::move(edit), std::move(report), std::move(changes),
                               quoted(jsonFile) + ", item " + std::to_string(i + 1) + " (" +
                                   quoted(target) + ")"});
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            failed = true;
        }
    }
    failed = dropDuplicates(context, planned) || failed;
    const int status = writeBatch(context, planned, failed);
    return status == kNothingChanged ? kDone : status;
}

} // namespace pw::cli
