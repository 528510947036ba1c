#include "text/MessageEdit.h"

#include "common/Error.h"
#include "text/MessageFile.h"
#include "text/TextLines.h"

namespace pw {
namespace {

// Where a group of `bytes` opens, from the view nextMsgGroup gave for it.
std::size_t openOf(std::string_view bytes, const MsgGroup& group) {
    return static_cast<std::size_t>(group.content.data() - bytes.data()) - 1;
}

// The first group of `bytes` whose content is `key`, as a lookup finds it.
std::optional<MsgGroup> findKeyGroup(std::string_view bytes, std::string_view key) {
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(bytes, pos)) {
        if (group->content == key)
            return group;
        pos = group->end;
    }
    return std::nullopt;
}

// Whether the last group of `bytes` has no closing brace.
bool endsInsideAGroup(std::string_view bytes) {
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(bytes, pos)) {
        if (group->content.data() + group->content.size() == bytes.data() + bytes.size())
            return true;
        pos = group->end;
    }
    return false;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line of `bytes` that byte `at` lies on, from 1.
std::size_t lineOf(std::string_view bytes, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

[[noreturn]] void refuseShape(std::string_view bytes, const MsgGroup& key,
                              const MessageChange& change) {
    throw Error("The " + std::string(change.field) + " is not saved: the entry {" + change.key +
                "} on line " + std::to_string(lineOf(bytes, openOf(bytes, key))) +
                " of pro_item.msg is not of the form {" + change.key +
                "}{}{text} on one line. Correct it there first");
}

// A group that runs on without its "}" takes in whatever follows, the next
// entries too: it holds a "{" (no text written here can), or reaches the end.
bool isUnclosed(std::string_view bytes, const MsgGroup& group) {
    const std::size_t end = openOf(bytes, group) + 1 + group.content.size();
    return group.content.find('{') != std::string_view::npos || end >= bytes.size();
}

[[noreturn]] void refuseUnclosed(std::string_view bytes, const MsgGroup& key,
                                 const MessageChange& change) {
    throw Error("The " + std::string(change.field) + " is not saved: the entry {" + change.key +
                "} on line " + std::to_string(lineOf(bytes, openOf(bytes, key))) +
                " of pro_item.msg lacks a \"}\", so that it runs on into what follows. "
                "Correct it there first");
}

void applyChange(std::string& content, const MessageChange& change) {
    const std::string_view bytes = msgReadableBytes(content);
    auto key = findKeyGroup(bytes, change.key);
    if (!key && change.text.empty() && !change.newEntryEvenIfEmpty)
        return; // a lookup reads an empty text already
    if (!key) {
        // A new line behind the last, where readers still see it; inside a
        // text left open it would be read as part of that text.
        if (endsInsideAGroup(bytes))
            throw Error("The " + std::string(change.field) +
                        " is not saved: pro_item.msg ends inside a text, its last \"{\" has no "
                        "\"}\". Correct it there first");
        std::string line = "{" + change.key + "}{}{";
        line += withLineBreaks(change.text, lineBreakNear(bytes, bytes.size()));
        line += '}';
        content.insert(bytes.size(), newLastLine(bytes, line));
        return;
    }
    // The extra group opens right behind the key, and the group a lookup
    // reads as the text is the next one, on the same line.
    auto extra = nextMsgGroup(bytes, key->end);
    if (!extra || openOf(bytes, *extra) != key->end)
        refuseShape(bytes, *key, change);
    if (isUnclosed(bytes, *extra))
        refuseUnclosed(bytes, *key, change);
    auto text = nextMsgGroup(bytes, std::min(key->end + 2, bytes.size()));
    if (!text)
        refuseShape(bytes, *key, change);
    const std::size_t textOpen = openOf(bytes, *text);
    if (textOpen < extra->end)
        refuseShape(bytes, *key, change);
    for (std::size_t i = extra->end; i < textOpen; ++i)
        if (!isBlank(bytes[i]))
            refuseShape(bytes, *key, change);
    if (isUnclosed(bytes, *text))
        refuseUnclosed(bytes, *key, change);
    if (text->content == change.text)
        return;
    const std::string_view lineBreak = lineBreakNear(content, textOpen);
    content.replace(textOpen + 1, text->content.size(), withLineBreaks(change.text, lineBreak));
}

} // namespace

void checkMessageText(std::string_view text, std::string_view field) {
    if (text.find_first_of("{}") != std::string_view::npos)
        throw Error("The " + std::string(field) +
                    " may not hold \"{\" or \"}\": pro_item.msg would end the text there");
    // Readers stop at the end-of-file mark: every entry behind it would be lost.
    if (text.find('\x1A') != std::string_view::npos)
        throw Error("The " + std::string(field) +
                    " may not hold the character 26 (Ctrl+Z): pro_item.msg would end there");
    if (text.find('\0') != std::string_view::npos)
        throw Error("The " + std::string(field) +
                    " may not hold a zero byte: the game would end the text there");
    if (text.size() > kMaxMessageText)
        throw Error("The " + std::string(field) + " is " + std::to_string(text.size()) +
                    " bytes long; at most " + std::to_string(kMaxMessageText) + " are taken");
}

std::string editMessages(std::string_view content, std::span<const MessageChange> changes) {
    for (const auto& change : changes)
        checkMessageText(change.text, change.field);
    std::string out(content);
    for (const auto& change : changes)
        applyChange(out, change);
    return out;
}

} // namespace pw
