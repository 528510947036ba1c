#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "common/Error.h"
#include "item/FieldNamer.h"

#include <ostream>

namespace pw::cli {

int dumpCommand(Context& context, const std::vector<std::string>& files) {
    FieldNamer namer(context.paths);
    int status = kDone;
    const bool several = files.size() > 1;
    if (several)
        *context.out << "[";
    bool first = true;
    std::string text;
    for (const auto& file : files) {
        try {
            std::string item = readItem(itemPath(context, file));
            text.assign(!several ? "" : first ? "\n  " : ",\n  ");
            appendDump(text, file, item, context.names ? &namer : nullptr, several ? 1 : 0);
            *context.out << text;
            first = false;
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    if (several)
        *context.out << (first ? "]" : "\n]");
    if (several || !first)
        *context.out << "\n";
    return status;
}

} // namespace pw::cli
