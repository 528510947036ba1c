#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pw {
class FieldNamer;
struct RecordType;
} // namespace pw

namespace pw::cli {

// The readable text of one record of type `record`, its type first ("type:
// critter"), then one field a line ("price: 3500", "material: 1 (Metal)"),
// then its size and the bytes no field shows. The same
// bytes and text files give the same text. Without a namer no names are shown;
// a name whose text file cannot be read is left out, and its error handed to
// `onNameError` when given.
std::string showItem(const RecordType& record, std::string_view item, FieldNamer* namer,
                     const std::function<void(const std::string&)>& onNameError = nullptr);

// A text on one line: line breaks, tabs and backslashes escaped ("\\n").
std::string oneLine(std::string_view text);

// What git's textconv shows of a file that is no readable item: the reason,
// then its bytes in hexadecimal, 16 a line.
std::string showDamaged(std::string_view bytes, const std::string& reason);

} // namespace pw::cli
