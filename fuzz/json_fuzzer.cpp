// Dumps of arbitrary text, as load reads them. The limits, the parser and the
// item's checks refuse what they must with a message at a place in the text,
// never a crash; an item they take, hidden runs and all, dumps and loads back
// to the same bytes; and a dry run of load writes nothing.
#include "FuzzSupport.h"

#include "cli/Commands.h"
#include "cli/ItemJson.h"
#include "cli/JsonLimits.h"
#include "cli/JsonLocation.h"
#include "item/RecordType.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pw::cli::Json;
using pw::cli::JsonPath;

// The objects load takes for items: the document, an array's elements, or
// the "items" of a dump that gives its format.
std::vector<std::pair<const Json*, JsonPath>> itemsOf(const Json& document) {
    const Json* list = document.is_array() ? &document : nullptr;
    JsonPath at;
    if (document.is_object() && document.contains("items") && document["items"].is_array()) {
        list = &document["items"];
        at.emplace_back(std::string("items"));
    }
    std::vector<std::pair<const Json*, JsonPath>> items;
    if (!list) {
        items.emplace_back(&document, at);
        return items;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonPath path = at;
        path.emplace_back(i);
        items.emplace_back(&(*list)[i], path);
    }
    return items;
}

void checkItem(const std::string& text, const Json& object, const JsonPath& at) {
    pw::cli::LoadedItem item;
    try {
        item = pw::cli::itemFromJson(object, at);
    } catch (const pw::cli::JsonError& e) {
        const auto p = pw::cli::locateJson(text, e.path());
        fuzz::check(p.line >= 1 && p.column >= 1, "an error at no place of the text");
        return;
    } catch (const pw::Error&) {
        return;
    }
    std::string again;
    pw::cli::appendDump(again, *item.record, item.file, item.bytes, nullptr, 0, true);
    const auto reread = pw::cli::itemFromJson(Json::parse(again), {});
    fuzz::check(reread.bytes == item.bytes, "a dump of a loaded item loads other bytes");
    fuzz::check(reread.file == item.file, "a dump of a loaded item names another file");
    fuzz::check(reread.record == item.record, "a dump of a loaded record is of another type");
}

std::string snapshot() {
    return fuzz::getFile(fuzz::scratchDir() + "/items/a.pro");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::useScratchSettings();
        std::string item(122, '\0');
        item[35] = 3;
        fuzz::putFile("items/a.pro", item);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = snapshot();

    if (const auto breach = pw::cli::findJsonLimitBreach(text)) {
        fuzz::check(breach->offset < text.size(), "a breach beyond the text");
    } else {
        try {
            const Json document = Json::parse(text);
            for (const auto& [object, at] : itemsOf(document))
                checkItem(text, *object, at);
        } catch (const Json::exception&) {
            // not JSON: load says where
        }
    }

    // In the scratch folder, whose items its relative paths name.
    const std::string dump = fuzz::putFile("d.json", text);
    const char* argv[] = {"protowright-cli", "--no-names", "load", "--dry-run", dump.c_str()};
    std::istringstream in;
    std::ostringstream out, err;
    const int code = pw::cli::runCli(5, argv, in, out, err);
    fuzz::check(code >= 0 && code <= 3, "an exit code of no meaning");
    fuzz::check(snapshot() == before, "a dry run of load wrote the item");
    return 0;
}
