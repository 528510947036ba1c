#include "text/MessageEditor.h"

#include "support/ErrorOf.h"
#include "text/MessageFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Changes = std::vector<pw::MessageChange>;

Changes item(int textId, const std::string& name, const std::string& description) {
    return {{std::to_string(textId), name, "name"},
            {std::to_string(textId + 1), description, "description"}};
}

// One editor over many calls gives what editing the bytes call by call gives:
// each call sees the texts and the new entries of the calls before it,
// whatever the file's line breaks (mixed ones too, and entries sharing a
// line), repeated keys, keys it lacks, texts of several lines, texts that
// spell another entry's key and a stray brace.
TEST(MessageEditor, ManyCallsEditAsOneCallAfterAnother) {
    std::mt19937 random(11);
    const std::string texts[] = {"", "Knife", "Two\r\nlines", "a\nb", "300", "Knife", "x y", "\rc"};
    const std::string breaks[] = {"\r\n", "\n", "\r", " "};
    for (int round = 0; round < 2000; ++round) {
        // Mostly one break for the file; now and then any break, or none, per entry.
        const std::string fileBreak = breaks[round % 3];
        auto lineBreak = [&] { return round % 4 == 3 ? breaks[random() % 4] : fileBreak; };
        std::string file = round % 5 == 0 ? "# items" + lineBreak() : std::string();
        for (int id = 100; id < 400; id += 100) {
            if (random() % 4 == 0)
                continue; // a key the file lacks
            file += "{" + std::to_string(id) + "}{}{" + texts[random() % std::size(texts)] + "}" +
                    lineBreak();
            if (random() % 3 != 0)
                file += "{" + std::to_string(id + 1) + "}{" + (random() % 9 == 0 ? "{" : "") +
                        "}{desc}" + lineBreak();
        }
        if (round % 7 == 0)
            file += "{100}{}{a repeat}" + lineBreak();
        if (round % 11 == 0)
            file += "\x1A{500}{}{hidden}\r\n";
        else if (round % 4 == 0 && !file.empty())
            file.pop_back(); // no break, or a lone CR, at the end

        pw::MessageEditor editor(file);
        std::string expected = file;
        for (int call = 0; call < 6; ++call) {
            const int textId = 100 * (1 + static_cast<int>(random() % 5));
            const Changes changes = item(textId, texts[random() % std::size(texts)],
                                         texts[random() % std::size(texts)]);
            std::string oneByOne;
            std::string error;
            try {
                oneByOne = pw::editMessages(expected, changes);
            } catch (const pw::Error& e) {
                error = e.what();
            }
            SCOPED_TRACE("round " + std::to_string(round) + ", call " + std::to_string(call));
            EXPECT_EQ(errorOf([&] { editor.apply(changes); }), error.empty() ? "no error" : error);
            if (error.empty())
                expected = oneByOne;
            ASSERT_EQ(editor.bytes(), expected) << "file:\n" << file;
        }
    }
}

// A call that fails changes nothing, also what it added before its failing
// change; the calls after it go on from the bytes before it.
TEST(MessageEditor, AFailedCallLeavesNothingBehind) {
    const std::string file = "{100}{}{Knife}\r\n{200}{}{300}\r\n{201}{}{Club}\r\n";
    pw::MessageEditor editor(file);
    EXPECT_TRUE(editor.apply(item(100, "Dagger", "Sharp.")));
    const std::string afterFirst = editor.bytes();
    EXPECT_EQ(afterFirst,
              "{100}{}{Dagger}\r\n{200}{}{300}\r\n{201}{}{Club}\r\n{101}{}{Sharp.}\r\n");

    // A new entry, a replacement, then a key that is another entry's text.
    const Changes failing = {
        {"500", "Axe", "name"}, {"201", "Mace", "description"}, {"300", "Bolt", "name"}};
    EXPECT_EQ(errorOf([&] { editor.apply(failing); }),
              "The name is not saved: the entry {300} on line 2 of pro_item.msg is not of the form "
              "{300}{}{text} on one line. Correct it there first");
    EXPECT_EQ(editor.bytes(), afterFirst);

    // The key the failed call added is still absent; the one before stays one entry.
    EXPECT_TRUE(editor.apply(item(500, "Axe", "")));
    EXPECT_FALSE(editor.apply(item(100, "Dagger", "Sharp.")));
    EXPECT_TRUE(editor.apply(Changes{{"101", "Sharper.", "description"}}));
    EXPECT_EQ(editor.bytes(), "{100}{}{Dagger}\r\n{200}{}{300}\r\n{201}{}{Club}\r\n"
                              "{101}{}{Sharper.}\r\n{500}{}{Axe}\r\n");
}

// The lines a call takes out and puts in, as a look before writing shows them.
TEST(MessageEditor, NamesTheLinesEachCallChanges) {
    pw::MessageEditor editor("{100}{}{Knife}  # mine\n{101}{}{old\nlines}\n{102}{}{X}\n");
    pw::MessageLines lines;
    EXPECT_TRUE(editor.apply(item(100, "Dagger", "one"), &lines));
    EXPECT_EQ(lines.removed,
              (std::vector<std::string>{"{100}{}{Knife}  # mine", "{101}{}{old", "lines}"}));
    EXPECT_EQ(lines.added, (std::vector<std::string>{"{100}{}{Dagger}  # mine", "{101}{}{one}"}));

    pw::MessageLines added;
    EXPECT_TRUE(editor.apply(item(700, "New", "Two\nlines"), &added));
    EXPECT_TRUE(added.removed.empty());
    EXPECT_EQ(added.added, (std::vector<std::string>{"{700}{}{New}", "{701}{}{Two", "lines}"}));

    pw::MessageLines none;
    EXPECT_FALSE(editor.apply(item(700, "New", "Two\r\nlines"), &none));
    EXPECT_TRUE(none.removed.empty() && none.added.empty());
}

} // namespace
