#pragma once

#include <string>
#include <string_view>

namespace pw {
class FieldNamer;
}

namespace pw::cli {

// The readable text of one item, one field a line ("price: 3500",
// "material: 1 (Metal)"), then its size and the bytes no field shows. The same
// bytes and text files give the same text. Without a namer no names are shown.
std::string showItem(std::string_view item, FieldNamer* namer);

} // namespace pw::cli
