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

[[noreturn]] void refuseShape(std::string_view bytes, const MsgGroup& key,
                              const MessageChange& change) {
    const std::size_t open = openOf(bytes, key);
    std::size_t line = 1;
    for (std::size_t i = 0; i < open; ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    throw Error("The " + std::string(change.field) + " is not saved: the entry {" + change.key +
                "} on line " + std::to_string(line) + " of pro_item.msg is not of the form {" +
                change.key + "}{}{text} on one line. Correct it there first");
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
    if (!extra || openOf(bytes, *extra) != key->end || extra->end > bytes.size() ||
        bytes[extra->end - 1] != '}')
        refuseShape(bytes, *key, change);
    auto text = nextMsgGroup(bytes, std::min(key->end + 2, bytes.size()));
    if (!text)
        refuseShape(bytes, *key, change);
    const std::size_t textOpen = openOf(bytes, *text);
    if (textOpen < extra->end)
        refuseShape(bytes, *key, change);
    for (std::size_t i = extra->end; i < textOpen; ++i)
        if (!isBlank(bytes[i]))
            refuseShape(bytes, *key, change);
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
