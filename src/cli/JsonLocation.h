#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pw::cli {

// The way to a value of a JSON document: member names and array positions.
using JsonPath = std::vector<std::variant<std::string, std::size_t>>;

struct TextPosition {
    std::size_t line;   // from 1
    std::size_t column; // from 1, in bytes
};

// The line and column of byte `offset` of `text`.
TextPosition positionOf(std::string_view text, std::size_t offset);

// Where the value at `path` stands in the well-formed JSON `text`: the key of
// a member, the first byte of an array element. The deepest part of the path
// that exists when the rest does not; the start of the document for an empty path.
TextPosition locateJson(std::string_view text, const JsonPath& path);

} // namespace pw::cli
