#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "common/Error.h"
#include "common/VirtualFs.h"
#include "text/TextFile.h"

#include <ostream>

namespace pw::cli {
namespace {

// The item `target` names as it stands now (with --game, in the top layer
// that has it), or nothing when no file is there.
std::string existingItem(const Context& context, const std::string& target) {
    if (context.layers) {
        auto found = context.layers->find(target);
        return found ? readItem(found->path) : std::string();
    }
    return pathKind(target) == PathKind::None ? std::string() : readItem(target);
}

} // namespace

int loadCommand(Context& context, const std::string& jsonFile,
                const std::optional<std::string>& outFile) {
    std::string text;
    Json document;
    try {
        text = readTextFile(jsonFile);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& e) {
        TextPosition p = positionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        auto colon = what.find(": ", what.find("column"));
        *context.err << quoted(jsonFile) << ", line " << p.line << ", column " << p.column << ": "
                     << (colon == std::string::npos ? what : what.substr(colon + 2)) << "\n";
        return kSomeFailed;
    }
    const bool several = document.is_array();
    if (several && outFile && document.size() != 1) {
        *context.err << "-o names one item file, but " << quoted(jsonFile) << " holds "
                     << document.size() << " items\n";
        return kUsageError;
    }

    int status = kDone;
    const std::size_t count = several ? document.size() : 1;
    for (std::size_t i = 0; i < count; ++i) {
        JsonPath at;
        if (several)
            at.emplace_back(i);
        try {
            LoadedItem item;
            try {
                item = itemFromJson(several ? document[i] : document, at);
            } catch (const JsonError& e) {
                TextPosition p = locateJson(text, e.path());
                throw Error(quoted(jsonFile) + ", line " + std::to_string(p.line) + ", column " +
                            std::to_string(p.column) + ": " + e.what());
            }
            const std::string target = outFile ? *outFile : item.file;
            // A dump holds the whole item: every number it holds is taken,
            // whether its list has an entry for it or not.
            ItemEdit edit(itemSavePath(context, target), existingItem(context, target),
                          std::move(item.bytes));
            if (context.names && item.name)
                edit.setName(*item.name);
            if (context.names && item.description)
                edit.setDescription(*item.description);
            commitEdit(edit, context);
            *context.out << "loaded " << edit.path() << "\n";
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

} // namespace pw::cli
