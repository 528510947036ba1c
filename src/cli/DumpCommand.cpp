#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "common/Error.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"

#include <ostream>

namespace pw::cli {

int dumpCommand(Context& context, const std::vector<std::string>& files) {
    FieldNamer namer(context.paths);
    int status = kDone;
    const bool several = files.size() > 1;
    // Several items go into the "items" of one object that gives the format.
    if (several)
        *context.out << "{\n  \"format\": " << kDumpFormat << ",\n  \"items\": [";
    bool first = true;
    std::string text;
    for (const auto& file : files) {
        try {
            std::string item =
                file == "-" ? readInput(context, file) : readItem(itemPath(context, file));
            const RecordType& record = recordTypeOf(item, file);
            text.assign(!several ? "" : first ? "\n    " : ",\n    ");
            appendDump(text, record, escapeFileName(file), item, context.names ? &namer : nullptr,
                       several ? 2 : 0, !several);
            *context.out << text;
            first = false;
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    if (several)
        *context.out << (first ? "]\n}" : "\n  ]\n}");
    if (several || !first)
        *context.out << "\n";
    return status;
}

} // namespace pw::cli
