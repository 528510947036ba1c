#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pw::cli {

// How deep load lets arrays and objects nest: a dump needs five levels; the
// code that walks a document after parsing goes down one call a level.
inline constexpr int kMaxJsonDepth = 64;

struct JsonLimitBreach {
    std::size_t offset; // of the bracket or number at fault
    std::string message;
};

// The first place where `text` goes beyond what load reads: a bracket nested
// deeper than kMaxJsonDepth, or a number beyond the range of a double (which
// the parser would throw on without saying where). Nothing when the text keeps
// within both; whether it is JSON at all is the parser's to say.
std::optional<JsonLimitBreach> findJsonLimitBreach(std::string_view text);

} // namespace pw::cli
