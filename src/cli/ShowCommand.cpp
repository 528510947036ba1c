#include "cli/CommandSupport.h"
#include "cli/ItemText.h"
#include "common/Error.h"
#include "item/FieldNamer.h"

#include <ostream>

namespace pw::cli {

int showCommand(Context& context, const std::vector<std::string>& files) {
    FieldNamer namer(context.paths);
    int status = kDone;
    for (const auto& file : files) {
        try {
            std::string text =
                showItem(readItem(itemPath(context, file)), context.names ? &namer : nullptr);
            if (files.size() > 1)
                *context.out << "file: " << file << "\n";
            *context.out << text;
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

} // namespace pw::cli
