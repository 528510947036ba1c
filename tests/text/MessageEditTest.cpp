/*
 * Runs pw::editMessages on whole message files held in strings and compares the edited bytes, or
 * the text of the error, exactly. A case pairs a file with a list of changes, each a key, its new
 * text and the noun an error message uses for it. One table holds edits that succeed, a second
 * holds edits that are refused, and the last test reads edited bytes back through pw::msgTextIn.
 * The group scan of MessageFile counts entries before and after an edit, so that a duplicate shows
 * even where a lookup, which stops at the first match, would hide it.
 */
#include "text/MessageEdit.h"

#include "support/ErrorOf.h"
#include "text/MessageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Changes = std::vector<pw::MessageChange>;

// The two changes of an item with text ID 100: its name under key 100, its description under the
// key after it. The third string is the word a refusal starts with, as in "The description may not
// hold".
Changes nameAndDesc(const char* name, const char* desc) {
    return {{"100", name, "name"}, {"101", desc, "description"}};
}

// The groups whose content is exactly `key`: a key must never get a second entry.
int groupsHolding(std::string_view content, std::string_view key) {
    // Groups count wherever they stand, so a text that spells the key counts like a key group. The
    // caller therefore compares a count before the edit with one after it instead of expecting
    // exactly 1.
    int count = 0;
    std::size_t pos = 0;
    // A group's end lies behind its closing brace, or at the end of the bytes when it never
    // closes. Each turn thus starts further on, and the loop stops when no group is left.
    while (auto group = pw::nextMsgGroup(content, pos)) {
        count += group->content == key;
        pos = group->end;
    }
    return count;
}

} // namespace

// An edit must act on the entry a lookup reads, or the game would go on showing the old text. With
// two entries {100}, the first becomes Dagger and the later {Old} stays as it is.
TEST(MessageEdit, ReplacesWhatTheLookupFindsAndKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        std::string before;
        Changes changes;
        std::string after;
    };
    // New line breaks, in a text or around a new entry, follow the file, and CR LF serves when
    // there is none to follow. A missing break at the end stays missing: behind "{6}{}{B}" a break
    // is put in front of {100}, but none after {101}. Bytes from the first 0x1A on are out of a
    // lookup's reach, so new entries go in front of it and the hidden rest is kept.
    const Case cases[] = {
        {"one-line entries, CR LF",
         "# items\r\n{100}{}{Knife}\r\n{101}{}{Short.}\r\n{102}{}{X}\r\n",
         nameAndDesc("Dagger", "Long."),
         "# items\r\n{100}{}{Dagger}\r\n{101}{}{Long.}\r\n{102}{}{X}\r\n"},
        {"LF file stays LF", "{100}{}{Knife}\n{101}{}{Short.}\n", nameAndDesc("Dagger", "Short."),
         "{100}{}{Dagger}\n{101}{}{Short.}\n"},
        {"unchanged texts change nothing", "{100}{}{Knife}\r\n{101}{}{a\r\nb}\r\n",
         nameAndDesc("Knife", "a\nb"), "{100}{}{Knife}\r\n{101}{}{a\r\nb}\r\n"},
        {"description over several lines, edited again",
         "{100}{}{Knife}\r\n{101}{}{line one\r\nline two}\r\n{102}{}{X}\r\n",
         nameAndDesc("Knife", "only one"), "{100}{}{Knife}\r\n{101}{}{only one}\r\n{102}{}{X}\r\n"},
        {"new line breaks take the file's", "{100}{}{Knife}\n{101}{}{old}\n",
         nameAndDesc("Knife", "a\r\nb\rc"), "{100}{}{Knife}\n{101}{}{a\nb\nc}\n"},
        {"text after the closing brace stays", "{100}{}{Knife}  # mine\r\n{101}{}{x} \r\n",
         nameAndDesc("Dagger", "y"), "{100}{}{Dagger}  # mine\r\n{101}{}{y} \r\n"},
        {"extra group and blanks stay", "{100}{7} {Knife}\r\n{101}{}{x}\r\n",
         nameAndDesc("Dagger", "x"), "{100}{7} {Dagger}\r\n{101}{}{x}\r\n"},
        {"first of two entries, as the lookup reads",
         "{100}{}{Knife}\r\n{101}{}{x}\r\n{100}{}{Old}\r\n", nameAndDesc("Dagger", "x"),
         "{100}{}{Dagger}\r\n{101}{}{x}\r\n{100}{}{Old}\r\n"},
        {"absent keys appended, CR LF", "{5}{}{A}\r\n", nameAndDesc("Dagger", "Sharp"),
         "{5}{}{A}\r\n{100}{}{Dagger}\r\n{101}{}{Sharp}\r\n"},
        {"absent keys appended, LF", "{5}{}{A}\n", nameAndDesc("Dagger", "a\r\nb"),
         "{5}{}{A}\n{100}{}{Dagger}\n{101}{}{a\nb}\n"},
        {"no break at the end stays so", "{5}{}{A}\n{6}{}{B}", nameAndDesc("D", "S"),
         "{5}{}{A}\n{6}{}{B}\n{100}{}{D}\n{101}{}{S}"},
        {"appended in front of the end-of-file mark", "{5}{}{A}\r\n\x1A{100}{}{Hidden}",
         nameAndDesc("D", "S"), "{5}{}{A}\r\n{100}{}{D}\r\n{101}{}{S}\r\n\x1A{100}{}{Hidden}"},
        {"end-of-file mark right after a text", "{5}{}{A}\x1A", nameAndDesc("D", "S"),
         "{5}{}{A}\r\n{100}{}{D}\r\n{101}{}{S}\x1A"},
        {"empty file", "", nameAndDesc("D", "S"), "{100}{}{D}\r\n{101}{}{S}"},
        {"empty name is an entry too",
         "{100}{}{Knife}\r\n",
         {{"100", "", "name"}},
         "{100}{}{}\r\n"},
        {"no entry needed for an empty text", "{5}{}{A}\r\n", nameAndDesc("", ""), "{5}{}{A}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The changes of one case go in together, so the second is applied to a file that the
        // first may have made longer.
        const std::string after = pw::editMessages(c.before, c.changes);
        EXPECT_EQ(after, c.after);
        for (const auto& change : c.changes) {
            // Only the bytes in front of 0x1A count. In the case with a hidden {100} behind the
            // mark the count goes from 0 to 1; over the whole file it would go from 1 to 2 and
            // look like a repeat.
            const int before = groupsHolding(pw::msgReadableBytes(c.before), change.key);
            // A text that is not empty needs one entry: 0 becomes 1, and 1 or 2 stay as they are,
            // since repeats already in the file are neither added to nor removed. An empty text
            // adds no entry where the key is absent, but keeps an entry that is there.
            EXPECT_EQ(groupsHolding(pw::msgReadableBytes(after), change.key),
                      change.text.empty() ? before : std::max(before, 1))
                << change.key;
        }
    }
}

// A refusal has one of two grounds: the new text holds something that would end it early or is too
// long, or the file around the key does not have the form that can be replaced.
TEST(MessageEdit, RefusesWhatItCannotWriteSafely) {
    struct Case {
        const char* what;
        std::string before;
        Changes changes;
        std::string error;
    };
    // In "{200}{}{100}" the text spells key 100, and a lookup takes the next group, 201, as its
    // text; writing there would destroy the key 201. An unclosed {3100} reads on to the first "}",
    // the one behind 3101, so replacing its text would swallow that key. The line in the message
    // counts from 1 and is that of the key group found.
    const Case cases[] = {
        {"opening brace in a name",
         "{100}{}{Knife}\r\n",
         {{"100", "Kn{ife", "name"}},
         "The name may not hold \"{\" or \"}\": pro_item.msg would end the text there"},
        {"closing brace in a description", "{100}{}{Knife}\r\n", nameAndDesc("Knife", "a}b"),
         "The description may not hold \"{\" or \"}\": pro_item.msg would end the text there"},
        {"end-of-file mark in a name",
         "{100}{}{Knife}\r\n",
         {{"100", "a\x1A", "name"}},
         "The name may not hold the character 26 (Ctrl+Z): pro_item.msg would end there"},
        {"the key is another entry's text",
         "{200}{}{100}\r\n{201}{}{Hammer}\r\n",
         {{"100", "Knife", "name"}},
         "The name is not saved: the entry {100} on line 1 of pro_item.msg is not of the form "
         "{100}{}{text} on one line. Correct it there first"},
        {"missing extra group",
         "{1}{}{A}\n{100}{Knife}\n{101}{}{Hammer}\n",
         {{"100", "Knife", "name"}},
         "The name is not saved: the entry {100} on line 2 of pro_item.msg is not of the form "
         "{100}{}{text} on one line. Correct it there first"},
        {"new entry inside an open text",
         "{5}{}{A\r\n",
         {{"100", "Knife", "name"}},
         "The name is not saved: pro_item.msg ends inside a text, its last \"{\" has no \"}\". "
         "Correct it there first"},
        {"zero byte in a name",
         "{100}{}{Knife}\r\n",
         {{"100", std::string("a\0b", 3), "name"}},
         "The name may not hold a zero byte: the game would end the text there"},
        {"a name beyond the bound",
         "{100}{}{Knife}\r\n",
         {{"100", std::string(pw::kMaxMessageText + 1, 'x'), "name"}},
         "The name is 65537 bytes long; at most 65536 are taken"},
        {"a text without its closing brace runs into the next entry",
         "{3099}{}{X}\r\n{3100}{}{.44 Magnum JHP\r\n{3101}{}{A brick of ammo.}\r\n",
         {{"3100", "Renamed", "name"}},
         "The name is not saved: the entry {3100} on line 2 of pro_item.msg lacks a \"}\", so "
         "that it runs on into what follows. Correct it there first"},
        {"a text without its closing brace at the end of the file",
         "{100}{}{Knife\r\n",
         {{"100", "Dagger", "name"}},
         "The name is not saved: the entry {100} on line 1 of pro_item.msg lacks a \"}\", so "
         "that it runs on into what follows. Correct it there first"},
        {"an extra group without its closing brace",
         "{100}{x\r\n{101}{}{Hammer}\r\n",
         {{"100", "Dagger", "name"}},
         "The name is not saved: the entry {100} on line 1 of pro_item.msg is not of the form "
         "{100}{}{text} on one line. Correct it there first"},
        {"text on the next line",
         "{100}{}\r\n{Knife}\r\n",
         {{"100", "Dagger", "name"}},
         "The name is not saved: the entry {100} on line 1 of pro_item.msg is not of the form "
         "{100}{}{text} on one line. Correct it there first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The message is compared whole, line number and noun included. errorOf gives "no error"
        // when nothing is thrown, so an edit that goes through where it should be refused fails
        // here too.
        EXPECT_EQ(errorOf([&] { pw::editMessages(c.before, c.changes); }), c.error);
    }
}

// What is written is read back: the lookup of each key gives the new text.
TEST(MessageEdit, LookupReadsBackEveryText) {
    // Key 100 has a text over two lines with blanks behind its brace, and key 101 is absent, so
    // one call has to replace an entry and add another.
    const std::string before = "{99}{}{A}\r\n{100}{}{old\r\nname}  \r\n{102}{}{C}\r\n";
    const Changes changes = nameAndDesc("Stick, long", "Two\nlines");
    const std::string after = pw::editMessages(before, changes);
    EXPECT_EQ(pw::msgTextIn(after, "100"), "Stick, long");
    // The text went in with a lone LF and comes back with CR LF, the break of this file. Whoever
    // compares a saved text with the one typed must allow for that.
    EXPECT_EQ(pw::msgTextIn(after, "101"), "Two\r\nlines");
    // The neighbours on both sides must still be found, which fails if the replacement removes a
    // brace too many or too few.
    EXPECT_EQ(pw::msgTextIn(after, "99"), "A");
    EXPECT_EQ(pw::msgTextIn(after, "102"), "C");
}
