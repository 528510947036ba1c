// Message lookup on arbitrary files and keys: the in-memory scan, the lookup
// through the file on disk and a reader that takes the file one character at
// a time, as the lookup is described, must all return the same text. A text
// written for a key is what the lookup then reads, or the edit is refused; a
// batch of edits writes what the edits one after another would.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "common/NumberText.h"
#include "text/MessageEdit.h"
#include "text/MessageEditor.h"
#include "text/MessageFile.h"
#include "text/MessageIndex.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// The lookup read character by character: a "{" opens a candidate key that
// the next "}" closes; on a match two characters are dropped unseen and the
// next group is the text. A byte 26 ends the file.
std::string readerLookup(const std::string& file, const std::string& key) {
    std::size_t at = 0;
    auto next = [&](char& c) {
        if (at >= file.size() || file[at] == '\x1A')
            return false;
        c = file[at++];
        return true;
    };
    char c;
    while (next(c)) {
        if (c != '{')
            continue;
        std::string candidate;
        while (next(c) && c != '}')
            candidate += c;
        if (candidate != key)
            continue;
        next(c);
        next(c);
        while (next(c) && c != '{') {
        }
        std::string text;
        while (next(c) && c != '}')
            text += c;
        return text;
    }
    return {};
}

// The contents of the groups of `file`, found independently of the scan under
// test, to give the fuzzer keys that match.
std::vector<std::string> groupsOf(const std::string& file) {
    std::vector<std::string> groups;
    std::string_view readable(file.data(), std::min(file.find('\x1A'), file.size()));
    for (std::size_t open = readable.find('{'); open != std::string_view::npos;) {
        std::size_t close = readable.find('}', open + 1);
        if (close == std::string_view::npos) {
            groups.emplace_back(readable.substr(open + 1));
            break;
        }
        groups.emplace_back(readable.substr(open + 1, close - open - 1));
        open = readable.find('{', close + 1);
    }
    return groups;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool keyFromFile = in.ConsumeBool();
    const std::size_t groupIndex = in.ConsumeIntegral<std::uint8_t>();
    std::string key = in.ConsumeRandomLengthString(64);
    std::string newText = in.ConsumeRandomLengthString(64);
    const std::string content = in.ConsumeRemainingBytesAsString();
    if (keyFromFile) {
        auto groups = groupsOf(content);
        if (!groups.empty())
            key = groups[groupIndex % groups.size()];
    }

    const std::string text = pw::msgTextIn(content, key);
    fuzz::check(text == readerLookup(content, key), "msgTextIn differs from the reader");

    const std::string path = fuzz::putFile("pro_item.msg", content);
    fuzz::check(pw::getMsgText(path, key) == text, "getMsgText differs from msgTextIn");

    // The listing's one-scan index must agree with the lookup for every key.
    const pw::MessageIndex index(content);
    fuzz::check(index.text(key) == text, "MessageIndex differs from getMsgText");
    // By number, the index must find what the number's decimal text finds.
    try {
        const std::int32_t number = pw::strToInt(key);
        fuzz::check(index.textOfNumber(number) == pw::msgTextIn(content, pw::intToStr(number)),
                    "MessageIndex by number differs from the lookup of its decimal text");
    } catch (const pw::Error&) {
        // not a number
    }

    // Keys are numbers and line breaks follow the file, so the text read back
    // is compared for a key without braces or end-of-file mark and a text of
    // one line.
    if (key.find_first_of("{}\x1A") == std::string::npos &&
        newText.find_first_of("\r\n") == std::string::npos) {
        const pw::MessageChange change[] = {{key, newText, "name"}};
        bool refused = false;
        std::string edited;
        try {
            edited = pw::editMessages(content, change);
        } catch (const pw::Error&) {
            refused = true;
        }
        if (newText.find_first_of("{}\x1A") != std::string::npos)
            fuzz::check(refused, "a text with a brace or an end-of-file mark was written");
        else if (!refused)
            fuzz::check(pw::msgTextIn(edited, key) == newText,
                        "the lookup does not read back the text written");
        if (!refused && text == newText)
            fuzz::check(edited == content, "an unchanged text changed the file");
    }

    // A batch edits the file as one edit after another would: two calls on one
    // editor give the bytes and errors of editMessages called twice. Keys are
    // numbers: one with a brace or an end-of-file mark would not be read back
    // as the key it was written as.
    const auto groups = groupsOf(content);
    const std::string otherKey = groups.empty() ? key : groups[(groupIndex + 1) % groups.size()];
    if ((key + otherKey).find_first_of("{}\x1A") != std::string::npos)
        return 0;
    const pw::MessageChange first[] = {{key, newText, "name"}};
    const pw::MessageChange second[] = {{otherKey, text, "description"}};
    pw::MessageEditor editor(content);
    std::string expected = content;
    for (std::span<const pw::MessageChange> changes : {std::span(first), std::span(second)}) {
        std::string oneByOne, error, editorError;
        try {
            oneByOne = pw::editMessages(expected, changes);
        } catch (const pw::Error& e) {
            error = e.what();
        }
        try {
            editor.apply(changes);
        } catch (const pw::Error& e) {
            editorError = e.what();
        }
        fuzz::check(editorError == error, "a batch's edit fails otherwise than the edit alone");
        if (error.empty())
            expected = oneByOne;
        fuzz::check(editor.bytes() == expected,
                    "a batch's edits differ from one edit after another");
    }
    return 0;
}
