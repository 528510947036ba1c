/*
 * Lists the records of a folder as tab-separated lines or as a JSON array. The query is checked
 * first, so a usage error returns before the folder is read; then the folder is listed, filtered
 * by kind, passed through the selection and printed. Both output forms are built from the same
 * rows and labels. Errors of single files only change the exit status, while an Error thrown by
 * the listing or the selection ends the command with no list written.
 */
#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "cli/ListSelection.h"
#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "item/FolderListing.h"
#include "text/Cp1252.h"

#include <charconv>
#include <ostream>

namespace pw::cli {
namespace {

// What the list's kind column says of a record: an item's kind, a scenery's
// subtype, another type's noun; "-" for a file too short or of no type.
std::string_view listLabel(const RecordType* record, int kindCode) {
    // The null test has to come first, as the other branches read the record. A type without kinds
    // shows its noun even when the kind code is negative.
    if (!record)
        return "-";
    if (!record->hasKinds())
        return record->noun;
    return kindCode < 0 ? std::string_view("-") : record->kindLabel(kindCode);
}

// The record type of a listed file, by its byte 0; nullptr for none.
const RecordType* recordOf(const ListedItem& item) {
    // The type code is used directly as an index, so recordTypes() must stay in type code order. A
    // negative code or one past the end gives nullptr.
    return item.typeCode >= 0 && static_cast<std::size_t>(item.typeCode) < recordTypes().size()
               ? recordTypes()[static_cast<std::size_t>(item.typeCode)]
               : nullptr;
}

// Whether --kind names a type or a kind of one, ignoring case.
bool isListLabel(std::string_view label) {
    for (const RecordType* record : recordTypes()) {
        if (equalIgnoringAsciiCase(label, record->noun))
            return true;
        // Runs one code past the end of `kinds`, so a label that isKindLabel accepts for a code
        // beyond the table also counts. With 6 kinds, codes 0 to 6 are tried.
        for (int code = 0; code <= static_cast<int>(record->kinds.size()); ++code)
            if (record->hasKinds() && isKindLabel(*record, label, code))
                return true;
    }
    return false;
}

} // namespace

int listCommand(Context& context, const std::string& directory, const ListQuery& query) {
    const auto& kind = query.kind;
    const bool json = query.json;
    std::optional<int> wantedCode;
    std::optional<std::string> wantedLabel;
    // At most one of wantedCode and wantedLabel gets set; without a kind both stay empty and the
    // filter below keeps everything.
    if (kind) {
        try {
            std::int32_t code = strToInt(*kind);
            // Throwing here sends an out-of-range number down the same path as text that is no
            // number: "300" is tried as a label and, matching none, reported as unknown.
            if (code < 0 || code > 255)
                throw Error("");
            wantedCode = code;
        } catch (const Error&) {
            if (!isListLabel(*kind)) {
                *context.err << "unknown kind \"" << *kind
                             << "\"; use a type (item, critter, scenery, wall, tile, misc), an "
                                "item's kind (armor, container, drug, weapon, ammo, misc, key, "
                                "unknown), a scenery's (door, stairs, elevator, ladderBottom, "
                                "ladderTop, generic) or a kind code\n";
                return kUsageError;
            }
            wantedLabel = *kind;
        }
    }
    ListSelection selection;
    try {
        selection = parseSelection(context, query, directory);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }
    // The error callback below captures this by reference, so one unreadable file turns the final
    // status into kSomeFailed while the others can still be listed.
    int status = kDone;
    std::vector<ListedItem> items;
    try {
        ListingOptions options;
        if (context.names) {
            options.proItemMsgFile = context.paths.proItemMsgFile;
            // The item type is skipped because its message file has its own option, set just
            // above. The other types are keyed by type code, each path read from context.paths
            // through the record's member pointer.
            for (const RecordType* record : recordTypes())
                if (record != &kItemRecord)
                    options.otherMessageFiles.emplace(record->typeCode,
                                                      context.paths.*record->messagePath);
        }
        options.onError = [&](const std::string& path, const Error& e) {
            *context.err << "Cannot open file " << quoted(path) << ". " << e.what() << "\n";
            status = kSomeFailed;
            return true;
        };
        items = context.layers ? listLayeredFolder(*context.layers, directory, options)
                               : listFolder(directory, options);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    // Filtering comes before selectRows because the rows refer back to entries of `items`; erasing
    // later could leave them pointing at moved or removed entries.
    std::erase_if(items, [&](const ListedItem& item) {
        const RecordType* record = recordOf(item);
        // A code is compared without regard to type, so 3 keeps kind 3 of items and sceneries
        // alike. A label matches either the kind column or the type's noun: "item" keeps items of
        // every kind, and "misc" keeps both the misc type and items of kind misc.
        return (wantedCode && item.kindCode != *wantedCode) ||
               (wantedLabel &&
                !equalIgnoringAsciiCase(listLabel(record, item.kindCode), *wantedLabel) &&
                !(record && equalIgnoringAsciiCase(record->noun, *wantedLabel)));
    });
    std::vector<ListRow> rows;
    try {
        bool failed = false;
        // `failed` reports trouble that still leaves usable rows, so those are printed and only
        // the status changes.
        rows = selectRows(context, directory, items, selection, failed);
        if (failed)
            status = kSomeFailed;
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    Json all = Json::array();
    // The text goes out in one write, not a few small ones per item.
    std::string text;
    for (const auto& row : rows) {
        const ListedItem& item = *row.item;
        const RecordType* record = recordOf(item);
        const std::string_view label = listLabel(record, item.kindCode);
        if (json) {
            Json entry;
            entry["file"] = item.fileName;
            // Absent values become JSON null here and for the kind code and ids below, so these
            // keys are present in every entry; the text form writes "-" for a missing item id.
            entry["type"] = record ? Json(std::string(record->noun)) : Json();
            entry["kind"] = std::string(label);
            entry["kindCode"] = item.kindCode < 0 ? Json() : Json(item.kindCode);
            entry["itemId"] = item.itemId ? Json(*item.itemId) : Json();
            entry["textId"] = item.textId ? Json(*item.textId) : Json();
            // Left out without names, as dump leaves out its texts.
            if (context.names)
                entry["name"] = cp1252ToUtf8(item.name);
            addFieldMembers(entry, row, selection);
            all.push_back(std::move(entry));
        } else {
            text.append(item.fileName).append("\t").append(label).append("\t");
            if (item.itemId) {
                char digits[16];
                // to_chars writes no terminating zero, so the digits are appended up to the end
                // pointer it returns.
                auto end = std::to_chars(digits, digits + sizeof digits, *item.itemId).ptr;
                text.append(digits, end);
            } else {
                text += '-';
            }
            text += '\t';
            appendCp1252AsUtf8(text, item.name);
            appendFieldCells(text, row, selection);
            text += '\n';
        }
    }
    if (json)
        *context.out << jsonText(all, 1);
    else
        context.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    return status;
}

} // namespace pw::cli
