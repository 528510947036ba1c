#pragma once

#include "text/TextLines.h" // loadTextLines: the item message file as saveNameDesc sees it

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// What saving the name and description of an item needs to keep between calls.
struct NameDescState {
    std::string oldName;                // name as last shown or saved; finds its line in the file
    std::string oldDesc;                // description as last shown or saved
    std::vector<std::string> textLines; // the message file as lines, as last read or written
};

// Writes the name and description entries of text ID `textId` into the item
// message file `proItemMsgFile`:
//  - reloads the file into state.textLines;
//  - replaces the first line equal to "{id}{}{oldName}", ignoring letter case,
//    by "{id}{}{name}", or appends it; then the same for the description with
//    the key one more than the number `textId` holds (wrapping at 32 bits);
//  - writes all lines back to the file it read, CR LF between them and after
//    the last one exactly when the file read ended with a line break;
//  - sets oldName and oldDesc to `name` and `desc`.
// A text that spans lines is stored as that many lines of the file; a line
// that is appended goes in front of the end-of-file mark (byte 26) when the
// file has one, where readers still see it.
// Then `writeItem` runs, when given (Save writes the item file there). When it
// fails, the message file is given back the bytes it had, with the same safe
// write, and its error travels on.
// Throws Error naming the file when it cannot be read or written, or the
// number conversion's Error when `textId` is not a number; then (and after a
// failed `writeItem`) the file keeps its content and oldName and oldDesc keep
// their values.
void saveNameDesc(NameDescState& state, const std::string& proItemMsgFile, std::string_view textId,
                  std::string_view name, std::string_view desc,
                  const std::function<void()>& writeItem = nullptr);

} // namespace pw
