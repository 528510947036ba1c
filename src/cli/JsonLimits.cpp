#include "cli/JsonLimits.h"

#include <cmath>
#include <cstdlib>

namespace pw::cli {
namespace {

bool isNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Whether the number `token` overflows a double. Only an exponent or some
// three hundred digits can make it do so; strtod reads the rest alike in the
// "C" locale the command line runs in.
bool overflows(std::string_view token) {
    if (token.find_first_of("eE") == std::string_view::npos && token.size() < 300)
        return false;
    const std::string copy(token);
    return std::isinf(std::strtod(copy.c_str(), nullptr));
}

} // namespace

std::optional<JsonLimitBreach> findJsonLimitBreach(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // To the closing quote; an escaped character is passed over whole.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return JsonLimitBreach{i, "arrays and objects nested deeper than " +
                                              std::to_string(kMaxJsonDepth) + " levels"};
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && isNumberByte(text[end]))
                ++end;
            const std::string_view token = text.substr(i, end - i);
            if (overflows(token))
                return JsonLimitBreach{i, "the number " + std::string(token.substr(0, 40)) +
                                              (token.size() > 40 ? "..." : "") +
                                              " is out of range"};
            i = end - 1;
        }
    }
    return std::nullopt;
}

} // namespace pw::cli
