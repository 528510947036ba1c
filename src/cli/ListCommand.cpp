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

int listCommand(Context& context, const std::string& directory, const ListQuery& query) {
    const auto& kind = query.kind;
    const bool json = query.json;
    std::optional<int> wantedCode;
    std::optional<std::string> wantedLabel;
    if (kind) {
        try {
            std::int32_t code = strToInt(*kind);
            if (code < 0 || code > 255)
                throw Error("");
            wantedCode = code;
        } catch (const Error&) {
            bool known = isKindLabel(*kind, 7);
            for (int code = 0; code < 7; ++code)
                known = known || isKindLabel(*kind, code);
            if (!known) {
                *context.err << "unknown kind \"" << *kind
                             << "\"; use armor, container, drug, weapon, ammo, misc, key, "
                                "unknown or a kind code\n";
                return kUsageError;
            }
            wantedLabel = lowerAscii(*kind);
        }
    }
    ListSelection selection;
    try {
        selection = parseSelection(context, query);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }
    int status = kDone;
    std::vector<ListedItem> items;
    try {
        ListingOptions options;
        if (context.names)
            options.proItemMsgFile = context.paths.proItemMsgFile;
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
    std::erase_if(items, [&](const ListedItem& item) {
        std::string_view label = item.kindCode < 0 ? "-" : context.record->kindLabel(item.kindCode);
        return (wantedCode && item.kindCode != *wantedCode) ||
               (wantedLabel && label != *wantedLabel);
    });
    std::vector<ListRow> rows;
    try {
        bool failed = false;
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
        std::string_view label = item.kindCode < 0 ? "-" : context.record->kindLabel(item.kindCode);
        if (json) {
            Json entry;
            entry["file"] = item.fileName;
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
