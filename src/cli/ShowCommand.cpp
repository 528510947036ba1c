#include "cli/CommandSupport.h"
#include "cli/ItemText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"

#include <ostream>
#include <set>

namespace pw::cli {
namespace {

// The bytes of a file that may be no item at all, for textconv; nothing
// when even that fails.
std::string rawBytes(const Context& context, const std::string& file) {
    try {
        return file == "-" ? readInput(context, file) : readFile(itemPath(context, file));
    } catch (const std::exception&) {
        return std::string();
    }
}

} // namespace

int showCommand(Context& context, const std::vector<std::string>& files, bool textconv) {
    FieldNamer namer(context.paths);
    std::set<std::string> warned;
    // Each missing text file is named once; git's textconv wants no noise.
    auto onNameError = [&](const std::string& message) {
        if (!textconv && warned.insert(message).second)
            *context.err << "warning: names left out: " << message << "\n";
    };
    int status = kDone;
    for (const auto& file : files) {
        std::string text;
        try {
            const std::string item =
                file == "-" ? readInput(context, file) : readItem(itemPath(context, file));
            text = showItem(recordTypeOf(item, file), item, context.names ? &namer : nullptr,
                            onNameError);
        } catch (const Error& e) {
            if (!textconv) {
                *context.err << e.what() << "\n";
                status = kSomeFailed;
                continue;
            }
            text = showDamaged(rawBytes(context, file), e.what());
        }
        if (files.size() > 1)
            *context.out << "file: " << file << "\n";
        *context.out << text;
    }
    return status;
}

} // namespace pw::cli
