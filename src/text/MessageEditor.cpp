/*
 * Applies text changes to a message file held in memory and rebuilds its bytes on demand. The
 * constructor splits the readable part into brace groups once; their positions stay those of the
 * file as read, while new texts and added lines are kept aside and merged in by bytes(). Group ids
 * run in file order, with three more for each added line, so the lowest matching id is what a
 * lookup finds. apply() finds the key, checks the entry's shape, then replaces the text or adds a
 * line, and a throw takes the whole batch back.
 */
#include "text/MessageEditor.h"

#include "common/Error.h"
#include "text/MessageFile.h"
#include "text/TextLines.h"

#include <algorithm>

namespace pw {
namespace {

bool isBreak(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Line breaks as a reader counts lines: CR LF, a lone CR, a lone LF.
long long breaksIn(std::string_view bytes) {
    long long count = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++count;
    return count;
}

void appendLines(std::vector<std::string>& to, std::string_view text) {
    for (auto& line : splitLines(text))
        to.push_back(std::move(line));
}

// The break whose first or only character is at `i` of `piece`, as
// lineBreakNear reads it. Pieces end at braces, so no break spans two.
std::string_view breakAt(std::string_view piece, std::size_t i) {
    // The results are string literals, so they outlive the piece they were read from. The last
    // break of "a\r\n" is found at its LF and needs the look back; a first break is found at its
    // CR and needs the look ahead.
    if (piece[i] == '\n')
        return i > 0 && piece[i - 1] == '\r' ? "\r\n" : "\n";
    return i + 1 < piece.size() && piece[i + 1] == '\n' ? "\r\n" : "\r";
}

std::optional<std::string_view> lastBreakIn(std::string_view piece) {
    const std::size_t i = piece.find_last_of("\r\n");
    return i == std::string_view::npos ? std::nullopt : std::optional(breakAt(piece, i));
}

std::optional<std::string_view> firstBreakIn(std::string_view piece) {
    const std::size_t i = piece.find_first_of("\r\n");
    return i == std::string_view::npos ? std::nullopt : std::optional(breakAt(piece, i));
}

} // namespace

MessageEditor::MessageEditor(std::string content) : m_content(std::move(content)) {
    // m_readable and the groups are views into m_content, which must not be altered once they are
    // taken.
    m_readable = msgReadableBytes(m_content);
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(m_readable, pos)) {
        // The content begins one byte behind its "{". In "{100}{}{Gun}" the groups open at 0, 5
        // and 7 and end at 5, 7 and 12, the end being the position behind the "}".
        const auto open = static_cast<std::size_t>(group->content.data() - m_readable.data()) - 1;
        m_groups.push_back({open, group->end, group->content, group->content});
        pos = group->end;
    }
    m_fileGroups = m_groups.size();
    // A group without its "}" can only be the last one.
    m_endsInsideAGroup =
        !m_groups.empty() && m_groups.back().read.data() + m_groups.back().read.size() ==
                                 m_readable.data() + m_readable.size();
    m_nextRead.assign(m_fileGroups, kNoGroup);
    m_readChains.reserve(m_fileGroups);
    // Links file groups of equal content in file order, so that findKey need not scan them all. In
    // "{100}{}{Gun}{101}{}{Gun}" the empty groups 1 and 4 form one chain and the "Gun" groups 2
    // and 5 another.
    for (GroupId g = 0; g < m_fileGroups; ++g) {
        auto [chain, first] = m_readChains.try_emplace(m_groups[g].read, Chain{g, g});
        if (!first) {
            m_nextRead[chain->second.last] = g;
            chain->second.last = g;
        }
    }
}

std::string_view MessageEditor::keep(std::string text) {
    // Groups point into the stored string, so m_texts must not move its strings as it grows. A
    // text since replaced stays here, because an Undo may bring its view back.
    return m_texts.emplace_back(std::move(text));
}

void MessageEditor::index(GroupId group) {
    m_changed[m_groups[group].content].insert(group);
}

void MessageEditor::unindex(GroupId group) {
    // The set is found by the group's present content, so this must run before that content is
    // altered, and only for a group that is indexed. Empty sets are removed because findKey takes
    // the first member of a set without checking that there is one.
    auto held = m_changed.find(m_groups[group].content);
    held->second.erase(group);
    if (held->second.empty())
        m_changed.erase(held);
}

MessageEditor::GroupId MessageEditor::findKey(std::string_view key) const {
    // As a lookup reads the bytes now: the first group, in file order, that holds the key.
    GroupId first = kNoGroup;
    if (auto chain = m_readChains.find(key); chain != m_readChains.end())
        for (GroupId g = chain->second.first; g != kNoGroup; g = m_nextRead[g])
            if (!m_groups[g].replaced) {
                first = g;
                break;
            }
    // Replaced and added groups are found by what they hold now. A changed text that equals the
    // key can stand before the real key and then wins, as it would in the written file. kNoGroup
    // must be greater than every id for min to work.
    if (auto changed = m_changed.find(key); changed != m_changed.end())
        first = std::min(first, *changed->second.begin());
    return first;
}

MessageEditor::GroupId MessageEditor::textGroupOf(GroupId key, const MessageChange& change) const {
    const Group& keyGroup = m_groups[key];
    // In an added group, open is the index of its line in m_added, not a byte position.
    if (keyGroup.added) {
        if (m_added[keyGroup.open].key != key)
            refuseShape(key, change); // another added entry's extra group or text
        return key + 2;
    }
    // Texts hold no braces, so the groups lie where they were read. The extra
    // group opens right behind the key and is closed; the group a lookup
    // reads as the text opens two bytes behind the key or later, so not
    // inside the extra group, and is the next one, on the same line. The
    // file's last groups are followed by a line break or nothing: no entry
    // reaches into the lines added.
    if (key + 2 >= m_fileGroups)
        refuseShape(key, change);
    const Group& extra = m_groups[key + 1];
    // The content of an unclosed group runs to the end of the readable bytes; a closed one has at
    // least its "}" behind it.
    const bool closed = extra.open + 1 + extra.read.size() < m_readable.size();
    if (extra.open != keyGroup.end || !closed ||
        extra.content.find('{', 1) != std::string_view::npos)
        refuseShape(key, change);
    for (std::size_t i = extra.end; i < m_groups[key + 2].open; ++i)
        if (!isBlank(m_readable[i]))
            refuseShape(key, change);
    // A text without its "}" runs on into the entries after it: it holds a
    // "{" (no text written here can) or reaches the end of the file.
    const Group& text = m_groups[key + 2];
    if (text.open + 1 + text.read.size() >= m_readable.size() ||
        text.read.find('{') != std::string_view::npos)
        refuseUnclosed(key, change);
    return key + 2;
}

void MessageEditor::setContent(GroupId group, std::string_view content, std::vector<Undo>& undo) {
    Group& g = m_groups[group];
    undo.push_back({group, g.content, g.replaced});
    // A file group changed for the first time is not in m_changed yet: until now findKey reached
    // it through its read chain, which passes it over once replaced is set. Added groups are
    // indexed from the start.
    if (g.replaced || g.added)
        unindex(group);
    g.content = content;
    if (!g.added) {
        g.replaced = true;
        m_replaced.insert(group);
    }
    index(group);
}

void MessageEditor::addEntry(const MessageChange& change, MessageLines* lines) {
    // Behind the last line, where readers still see it; inside a text left
    // open it would be read as part of that text.
    if (m_endsInsideAGroup)
        throw Error("The " + std::string(change.field) +
                    " is not saved: pro_item.msg ends inside a text, its last \"{\" has no "
                    "\"}\". Correct it there first");
    // As newLastLine puts it behind the bytes as they stand now.
    const std::string_view lineBreak = lineBreakAtEnd();
    const bool empty = m_readable.empty() && m_added.empty();
    // The file keeps its kind of ending: behind "{1}{}{a}\n" the new line carries its break after
    // itself, behind "{1}{}{a}" before itself. The first line of an empty file gets no break at
    // all.
    const bool endsWithBreak = m_added.empty() ? !m_readable.empty() && isBreak(m_readable.back())
                                               : !m_added.back().after.empty();
    const std::size_t line = m_added.size();
    const auto key = static_cast<GroupId>(m_groups.size());
    for (std::string_view content :
         {keep(change.key), std::string_view(), keep(withLineBreaks(change.text, lineBreak))}) {
        m_groups.push_back({line, 0, content, content, true});
        index(static_cast<GroupId>(m_groups.size() - 1));
    }
    m_added.push_back({key, !empty && !endsWithBreak ? lineBreak : std::string_view(),
                       endsWithBreak ? lineBreak : std::string_view()});
    if (lines)
        appendLines(lines->added, renderedLine(m_added.back()));
}

void MessageEditor::dropAddedFrom(std::size_t lines) {
    while (m_added.size() > lines) {
        while (m_groups.size() > m_added.back().key) {
            unindex(static_cast<GroupId>(m_groups.size() - 1));
            m_groups.pop_back();
        }
        m_added.pop_back();
    }
}

void MessageEditor::applyOne(const MessageChange& change, std::vector<Undo>& undo, bool& changed,
                             MessageLines* lines) {
    const GroupId key = findKey(change.key);
    if (key == kNoGroup) {
        if (change.text.empty() && !change.newEntryEvenIfEmpty)
            return; // a lookup reads an empty text already
        addEntry(change, lines);
        changed = true;
        return;
    }
    const GroupId text = textGroupOf(key, change);
    // A text already held is no change, whether it matches as given or once it has the file's
    // breaks: "a\nb" asked for where "a\r\nb" stands alters nothing.
    if (m_groups[text].content == change.text)
        return;
    std::string written = withLineBreaks(change.text, lineBreakAt(text));
    if (written == m_groups[text].content)
        return;
    const std::string before = lines ? entryLines(key, text) : std::string();
    setContent(text, keep(std::move(written)), undo);
    changed = true;
    if (lines) {
        appendLines(lines->removed, before);
        appendLines(lines->added, entryLines(key, text));
    }
}

bool MessageEditor::apply(std::span<const MessageChange> changes, MessageLines* lines) {
    for (const auto& change : changes)
        checkMessageText(change.text, change.field);
    std::vector<Undo> undo;
    const std::size_t addedBefore = m_added.size();
    // Collects the lines of this call apart, so that a throw leaves the caller's `lines` as they
    // were.
    MessageLines found;
    bool changed = false;
    try {
        for (const auto& change : changes)
            applyOne(change, undo, changed, lines ? &found : nullptr);
    } catch (...) {
        // Newest step first, so that a group changed twice ends with its oldest content. Added
        // lines are dropped only afterwards, because a step may name a group of a line added by
        // this very call, and its id must still exist.
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) {
            Group& g = m_groups[step->group];
            unindex(step->group);
            g.content = step->content;
            g.replaced = step->replaced;
            if (!g.replaced && !g.added)
                m_replaced.erase(step->group);
            if (g.replaced || g.added)
                index(step->group);
        }
        dropAddedFrom(addedBefore);
        throw;
    }
    if (lines) {
        lines->removed.insert(lines->removed.end(), found.removed.begin(), found.removed.end());
        lines->added.insert(lines->added.end(), found.added.begin(), found.added.end());
    }
    return changed;
}

MessageEditor::LinePieces MessageEditor::piecesOf(const AddedLine& line) const {
    // lineBreakAt counts on the text being piece 6; the first and last pieces are the breaks
    // around the line, which renderedLine leaves out.
    return {line.before,
            "{",
            m_groups[line.key].content,
            "}{",
            m_groups[line.key + 1].content,
            "}{",
            m_groups[line.key + 2].content,
            "}",
            line.after};
}

std::string MessageEditor::renderedLine(const AddedLine& line) const {
    std::string text;
    const LinePieces pieces = piecesOf(line);
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i)
        text.append(pieces[i]);
    return text;
}

std::optional<std::string_view> MessageEditor::lastFileBreak(GroupId bound, std::size_t pos) const {
    std::size_t end = pos;
    // Walks back from pos through the bytes as they stand now: the stretch behind a replaced
    // group, then its new content, then on from its "{". A break inside a text since replaced is
    // thus not seen. pos must not lie before the content end of a replaced group below bound, or
    // the length would wrap around.
    for (auto r = std::make_reverse_iterator(m_replaced.lower_bound(bound)); r != m_replaced.rend();
         ++r) {
        const Group& group = m_groups[*r];
        const std::size_t contentEnd = group.open + 1 + group.read.size();
        if (auto found = lastBreakIn(m_readable.substr(contentEnd, end - contentEnd)))
            return found;
        if (auto found = lastBreakIn(group.content))
            return found;
        end = group.open + 1;
    }
    return lastBreakIn(m_readable.substr(0, end));
}

std::optional<std::string_view> MessageEditor::firstBreakFrom(GroupId from, std::size_t pos) const {
    std::size_t start = pos;
    // lower_bound takes in the group `from` itself, so its own new content is searched too.
    for (auto r = m_replaced.lower_bound(from); r != m_replaced.end(); ++r) {
        const Group& group = m_groups[*r];
        if (auto found = firstBreakIn(m_readable.substr(start, group.open + 1 - start)))
            return found;
        if (auto found = firstBreakIn(group.content))
            return found;
        start = group.open + 1 + group.read.size();
    }
    if (auto found = firstBreakIn(m_readable.substr(start)))
        return found;
    return firstBreakOfLines(0);
}

std::optional<std::string_view> MessageEditor::lastBreakOfLines(std::size_t lines) const {
    for (std::size_t line = lines; line-- > 0;) {
        const LinePieces pieces = piecesOf(m_added[line]);
        for (std::size_t i = pieces.size(); i-- > 0;)
            if (auto found = lastBreakIn(pieces[i]))
                return found;
    }
    return lastFileBreak(static_cast<GroupId>(m_fileGroups), m_readable.size());
}

std::optional<std::string_view> MessageEditor::firstBreakOfLines(std::size_t from) const {
    for (std::size_t line = from; line < m_added.size(); ++line)
        for (std::string_view piece : piecesOf(m_added[line]))
            if (auto found = firstBreakIn(piece))
                return found;
    // Behind the end-of-file mark, as a search through the whole file finds it.
    return firstBreakIn(std::string_view(m_content).substr(m_readable.size()));
}

std::string_view MessageEditor::lineBreakAt(GroupId text) const {
    const Group& group = m_groups[text];
    if (!group.added) {
        // The nearest break before the text decides, else the first from the text on, else CR LF.
        // In "{1}{}{a}\n" none stands before the text, so the second search finds the LF at the
        // end.
        if (auto found = lastFileBreak(text, group.open))
            return *found;
        return firstBreakFrom(text, group.open).value_or("\r\n");
    }
    // The text of an added line: what stands before it on its line, the
    // lines before and the file; else from the text on.
    const LinePieces pieces = piecesOf(m_added[group.open]);
    for (std::size_t i = 5; i-- > 0;)
        if (auto found = lastBreakIn(pieces[i]))
            return *found;
    if (auto found = lastBreakOfLines(group.open))
        return *found;
    for (std::size_t i = 6; i < pieces.size(); ++i)
        if (auto found = firstBreakIn(pieces[i]))
            return *found;
    return firstBreakOfLines(group.open + 1).value_or("\r\n");
}

std::string_view MessageEditor::lineBreakAtEnd() const {
    return lastBreakOfLines(m_added.size()).value_or("\r\n");
}

std::string MessageEditor::bytes() const {
    std::string out;
    out.reserve(m_content.size() + 64 * m_added.size());
    std::size_t at = 0;
    // m_replaced runs in file order, so one pass is enough. Putting "bc" into the last group of
    // "{1}{}{a}" appends "{1}{}{", then "bc", then the "}" from the old bytes.
    for (GroupId g : m_replaced) {
        const Group& group = m_groups[g];
        out.append(m_readable.substr(at, group.open + 1 - at));
        out.append(group.content);
        at = group.open + 1 + group.read.size();
    }
    out.append(m_readable.substr(at));
    for (const AddedLine& line : m_added)
        for (std::string_view piece : piecesOf(line))
            out.append(piece);
    out.append(std::string_view(m_content).substr(m_readable.size()));
    return out;
}

std::string MessageEditor::entryLines(GroupId key, GroupId text) const {
    if (m_groups[key].added)
        return renderedLine(m_added[m_groups[key].open]);
    auto lineStart = [&](std::size_t pos) {
        const std::size_t brk = m_readable.substr(0, pos).find_last_of("\r\n");
        return brk == std::string_view::npos ? 0 : brk + 1;
    };
    auto lineEnd = [&](std::size_t pos) {
        const std::size_t brk = m_readable.find_first_of("\r\n", pos);
        return brk == std::string_view::npos ? m_readable.size() : brk;
    };
    // From the start of the key's line to the end of the text's, widened so
    // that no group of several lines is cut.
    std::size_t start = lineStart(m_groups[key].open);
    GroupId first = key;
    // In "{1}{}{a\nb} {2}{}{c}" the line of key 2 starts at byte 8, inside the text of key 1. That
    // group ends at 10, so the start moves back to 0.
    while (first > 0 && m_groups[first - 1].end > start)
        start = lineStart(m_groups[--first].open);
    std::size_t end = lineEnd(m_groups[text].open + 1 + m_groups[text].read.size());
    std::string out;
    std::size_t at = start;
    // `end` can move on inside the loop, which brings further groups under the condition.
    for (GroupId g = first; g < m_fileGroups && m_groups[g].open < end; ++g) {
        const Group& group = m_groups[g];
        const std::size_t contentEnd = group.open + 1 + group.read.size();
        if (contentEnd > end)
            end = lineEnd(contentEnd);
        if (!group.replaced)
            continue;
        out.append(m_readable.substr(at, group.open + 1 - at));
        out.append(group.content);
        at = contentEnd;
    }
    out.append(m_readable.substr(at, end - at));
    return out;
}

std::size_t MessageEditor::lineOf(GroupId group) const {
    const Group& target = m_groups[group];
    const std::size_t fileGroupsBefore = target.added ? m_fileGroups : group;
    long long breaks = breaksIn(target.added ? m_readable : m_readable.substr(0, target.open));
    for (GroupId g = 0; g < fileGroupsBefore; ++g)
        if (m_groups[g].replaced)
            breaks += breaksIn(m_groups[g].content) - breaksIn(m_groups[g].read);
    if (target.added) {
        for (std::size_t line = 0; line < target.open; ++line)
            for (std::string_view piece : piecesOf(m_added[line]))
                breaks += breaksIn(piece);
        breaks += breaksIn(m_added[target.open].before);
    }
    return static_cast<std::size_t>(breaks) + 1;
}

void MessageEditor::refuseUnclosed(GroupId key, const MessageChange& change) const {
    throw Error("The " + std::string(change.field) + " is not saved: the entry {" + change.key +
                "} on line " + std::to_string(lineOf(key)) +
                " of pro_item.msg lacks a \"}\", so that it runs on into what follows. Correct "
                "it there first");
}

void MessageEditor::refuseShape(GroupId key, const MessageChange& change) const {
    // Must throw: textGroupOf goes on to index the groups behind the key and relies on not getting
    // past this call. The line number counts the changes made so far.
    throw Error("The " + std::string(change.field) + " is not saved: the entry {" + change.key +
                "} on line " + std::to_string(lineOf(key)) +
                " of pro_item.msg is not of the form {" + change.key +
                "}{}{text} on one line. Correct it there first");
}

} // namespace pw
