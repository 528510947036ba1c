/*
 * Turns failures into readable text: zero bytes are escaped when an Error is built, a file's path
 * is added when it is reported.
 */
#include "common/Error.h"

#include <string_view>

namespace pw {

std::string Error::withVisibleZeros(const std::string& message) {
    if (message.find('\0') == std::string::npos)
        return message;
    std::string shown;
    for (char c : message)
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}

std::string errorText(const std::exception& error) {
    std::string text = error.what();
    // Matches StaleFileError too, which derives from FileError.
    if (const auto* file = dynamic_cast<const FileError*>(&error)) {
        text += "\n" + file->path();
        if (std::string_view(error.what()) == "Invalid filename")
            text += "\nIts folder does not exist.";
    }
    return text;
}

std::string formatMessage(const std::string& pattern, const std::string& value) {
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == '%' && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            // Returning here leaves the rest unscanned: "%d of %d" with "3" gives "3 of %d", and a
            // "%s" inside the value stays.
            return pattern.substr(0, i) + value + pattern.substr(i + 2);
        }
    }
    return pattern;
}

} // namespace pw
