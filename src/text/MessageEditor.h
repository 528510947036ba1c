#pragma once

#include "text/MessageEdit.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pw {

// One message file changed by many calls at the cost of one scan of it: a
// batch of items writes each item's name and description with one rewrite of
// pro_item.msg. Each call makes its changes exactly as editMessages makes
// them on the bytes the calls before it left (a key an earlier call added
// gets no second entry, a text it wrote is read as it stands now), and makes
// all of them or, when one fails, none.
class MessageEditor {
  public:
    explicit MessageEditor(std::string content);
    MessageEditor(const MessageEditor&) = delete; // groups point into the content
    MessageEditor& operator=(const MessageEditor&) = delete;

    // Makes the changes in turn. Returns whether the bytes changed; with
    // `lines`, appends the lines the changes take out and put in. Throws Error
    // as editMessages does, leaving the bytes as they were before the call.
    bool apply(std::span<const MessageChange> changes, MessageLines* lines = nullptr);

    // The bytes as the changes made so far leave them.
    std::string bytes() const;

  private:
    using GroupId = std::uint32_t;
    static constexpr GroupId kNoGroup = static_cast<GroupId>(-1);

    struct Group {
        std::size_t open;         // "{" in the file as read; for an added entry its line's index
        std::size_t end;          // past "}" in the file as read; 0 for an added entry
        std::string_view read;    // the content as read, or as added
        std::string_view content; // the content now
        bool added = false;       // a group of an entry this editor added
        bool replaced = false;    // a group of the file whose content was set
    };
    // An entry added behind the file's last line: "{key}{}{text}", with the
    // line break in front or behind that the end of the file needed.
    struct AddedLine {
        GroupId key;
        std::string_view before;
        std::string_view after;
    };
    struct Undo {
        GroupId group;
        std::string_view content;
        bool replaced;
    };

    GroupId findKey(std::string_view key) const;
    // The text group of the entry whose key group is `key`, after the checks
    // that it is the start of an entry {key}{...}{text} on one line.
    GroupId textGroupOf(GroupId key, const MessageChange& change) const;
    void applyOne(const MessageChange& change, std::vector<Undo>& undo, bool& changed,
                  MessageLines* lines);
    void setContent(GroupId group, std::string_view content, std::vector<Undo>& undo);
    void addEntry(const MessageChange& change, MessageLines* lines);
    void dropAddedFrom(std::size_t lines);
    void index(GroupId group);
    void unindex(GroupId group);
    std::string_view keep(std::string text);

    // An added line as it reads now, piece by piece: the break before, the
    // three groups with their braces, the break after.
    using LinePieces = std::array<std::string_view, 9>;
    LinePieces piecesOf(const AddedLine& line) const;
    std::string renderedLine(const AddedLine& line) const;
    // The line break a text written at a group gets, and a new line: the one
    // before it in the bytes as they stand now, else the first after it,
    // else CR LF (lineBreakNear on those bytes).
    std::string_view lineBreakAt(GroupId text) const;
    std::string_view lineBreakAtEnd() const;
    // The last break of the file's part before `pos`, the groups from `bound`
    // on lying behind it; the first one from `pos` on, through the added lines
    // and what follows the end-of-file mark.
    std::optional<std::string_view> lastFileBreak(GroupId bound, std::size_t pos) const;
    std::optional<std::string_view> firstBreakFrom(GroupId from, std::size_t pos) const;
    std::optional<std::string_view> lastBreakOfLines(std::size_t lines) const;
    std::optional<std::string_view> firstBreakOfLines(std::size_t from) const;
    // The lines from the start of the line of `key` to the end of the line
    // of `text`, as they read now.
    std::string entryLines(GroupId key, GroupId text) const;
    std::size_t lineOf(GroupId group) const;
    [[noreturn]] void refuseShape(GroupId key, const MessageChange& change) const;
    [[noreturn]] void refuseUnclosed(GroupId key, const MessageChange& change) const;

    std::string m_content;
    std::string_view m_readable;
    bool m_endsInsideAGroup = false;
    std::vector<Group> m_groups; // in file order: the file's, then those of the lines added
    std::size_t m_fileGroups = 0;
    std::vector<AddedLine> m_added;
    std::set<GroupId> m_replaced; // the file's groups whose content was set
    // The groups of the file by their content as read: the first of each
    // content, and for each group the next one of the same content.
    struct Chain {
        GroupId first;
        GroupId last;
    };
    std::unordered_map<std::string_view, Chain> m_readChains;
    std::vector<GroupId> m_nextRead;
    // The groups whose content was set or added, by their content now.
    std::unordered_map<std::string_view, std::set<GroupId>> m_changed;
    std::deque<std::string> m_texts; // what the changes put in; views into it stay valid
};

} // namespace pw
