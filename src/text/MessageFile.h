#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// A message file is read as a run of groups: "{" opens one, the first "}" after
// it closes it, and everything outside groups is passed over. The pieces below
// scan the bytes of a whole file held in memory, so that a single lookup and an
// index built in one pass over the same bytes find exactly the same texts.

// The part of a message file that a reader sees: everything before the first
// byte 26, the end-of-file mark.
std::string_view msgReadableBytes(std::string_view content);

struct MsgGroup {
    std::string_view content; // the bytes between the braces
    std::size_t end;          // just past the closing "}", or the size when it is missing
};

// The first group that opens at or after `from` in `bytes`, or nothing when no
// "{" follows. A group without its "}" runs to the end of `bytes`.
std::optional<MsgGroup> nextMsgGroup(std::string_view bytes, std::size_t from);

// The text that belongs to a key group ending at `keyEnd`: the two bytes after
// it are dropped unseen, whatever they are, and the content of the next group
// that opens after them is the text (empty when none opens).
std::string_view msgTextAfterKey(std::string_view bytes, std::size_t keyEnd);

// The lookup over the bytes of a whole message file: the text of the first
// group in file order whose whole content equals `key` byte for byte (any
// group can be the key, the extra and text groups of other entries too), or
// an empty text when none does.
std::string msgTextIn(std::string_view content, std::string_view key);

// Reads the message file at `path` (its name resolved ignoring case) anew and
// returns msgTextIn of its bytes. Throws Error with the plain I/O text, "File
// not found" for an absent file.
std::string getMsgText(const std::string& path, std::string_view key);

// Clears `entries`, then appends the text of `path` for the decimal keys
// first, first + step, ... while not greater than `last`, one entry per key,
// empty or not, as getMsgText finds it; the file is read once for all. `step`
// must be positive (std::invalid_argument otherwise). When the file cannot be
// read the entries stay empty and the Error (getMsgText's) propagates.
void fillFromMsg(std::vector<std::string>& entries, const std::string& path, std::int32_t first,
                 std::int32_t last, std::int32_t step);

// Clears `entries`, then fills them as the calibre list: the texts of keys
// 300 on (calibreListKey) up to the last key below 400 that `path` gives a
// text, at least kCalibreEntries of them, so that calibres a mod adds have
// names. Reads the file once; fails as fillFromMsg does.
void fillCalibres(std::vector<std::string>& entries, const std::string& path);

} // namespace pw
