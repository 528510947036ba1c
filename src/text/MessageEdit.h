#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// One text to put into a message file: the entry of `key` is to hold `text`.
// `field` names the text in messages ("name", "description").
struct MessageChange {
    std::string key;
    std::string text;
    std::string_view field;
    bool newEntryEvenIfEmpty = false; // a new item's entries are written even when empty
};

// The longest name or description taken, in bytes: far beyond any of the
// game's texts, and short of what would make a message file unwieldy.
inline constexpr std::size_t kMaxMessageText = 64 * 1024;

// The lines of a message file that changes take out and put in, for a look
// before writing: each changed entry's lines as they were and as they are to be.
struct MessageLines {
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

// Throws Error when `text` holds "{" or "}", which would end or open a group
// of the message file (the text would be cut at the next read), byte 26, the
// end-of-file mark, behind which readers see nothing, or a zero byte, which
// the game's reader takes for the end of its text; or when it is longer than
// kMaxMessageText.
void checkMessageText(std::string_view text, std::string_view field);

// The bytes of the message file `content` with each change made in turn, as
// a lookup (msgTextIn) will read them back:
//  - the entry a lookup of the key finds gets the new text inside its text
//    group, whatever the old text was and however many lines it spans; the
//    key and extra groups, what stands after the closing brace and every
//    other byte stay;
//  - a key no group holds gets a new line "{key}{}{text}" after the last
//    line, in front of the end-of-file mark (byte 26) when there is one,
//    unless the text is empty, which a lookup reads already (and the
//    change does not ask for the entry anyway);
//  - line breaks in a text, and the break a new line needs, are written as
//    the file writes them (the break of the line before, else the file's
//    first, else CR LF; for a new line the break of the last), so an LF file
//    stays LF.
// Throws Error, leaving nothing half done, when a text holds a brace
// (checkMessageText) or when the group a lookup takes for the key is not the
// start of an entry {key}{...}{text} on one line (another entry's text, a
// missing extra group): replacing there would damage other entries; and
// when a new entry would land inside a text the file leaves open. Many items'
// changes to one file: MessageEditor.
std::string editMessages(std::string_view content, std::span<const MessageChange> changes);

} // namespace pw
