/*
 * Checks single texts for bytes a message file cannot carry, and changes a whole file's bytes in
 * one go through a MessageEditor that lives for that call alone.
 */
#include "text/MessageEdit.h"

#include "common/Error.h"
#include "text/MessageEditor.h"

namespace pw {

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
    // Counts the text as given, before its line breaks take the file's form; exactly 65536 bytes
    // still pass.
    if (text.size() > kMaxMessageText)
        throw Error("The " + std::string(field) + " is " + std::to_string(text.size()) +
                    " bytes long; at most " + std::to_string(kMaxMessageText) + " are taken");
}

std::string editMessages(std::string_view content, std::span<const MessageChange> changes) {
    // The editor works on its own copy, so `content` stays as it is even when apply throws.
    MessageEditor editor{std::string(content)};
    editor.apply(changes);
    return editor.bytes();
}

} // namespace pw
