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

} // namespace

MessageEditor::MessageEditor(std::string content) : m_content(std::move(content)) {
    m_readable = msgReadableBytes(m_content);
    m_lineBreak = lineBreakNear(m_readable, m_readable.size());
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(m_readable, pos)) {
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
    for (GroupId g = 0; g < m_fileGroups; ++g) {
        auto [chain, first] = m_readChains.try_emplace(m_groups[g].read, Chain{g, g});
        if (!first) {
            m_nextRead[chain->second.last] = g;
            chain->second.last = g;
        }
    }
}

std::string_view MessageEditor::keep(std::string text) {
    return m_texts.emplace_back(std::move(text));
}

void MessageEditor::index(GroupId group) {
    m_changed[m_groups[group].content].insert(group);
}

void MessageEditor::unindex(GroupId group) {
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
    if (auto changed = m_changed.find(key); changed != m_changed.end())
        first = std::min(first, *changed->second.begin());
    return first;
}

MessageEditor::GroupId MessageEditor::textGroupOf(GroupId key, const MessageChange& change) const {
    const Group& keyGroup = m_groups[key];
    if (keyGroup.added) {
        if (m_added[keyGroup.open].key != key)
            refuseShape(key, change); // another added entry's extra group or text
        return key + 2;
    }
    // Texts hold no braces, so the groups lie where they were read: the checks
    // read the file's bytes as read.
    const std::string_view bytes = m_readable;
    auto openOf = [&](const MsgGroup& group) {
        return static_cast<std::size_t>(group.content.data() - bytes.data()) - 1;
    };
    // The extra group opens right behind the key, and the group a lookup
    // reads as the text is the next one, on the same line.
    auto extra = nextMsgGroup(bytes, keyGroup.end);
    if (!extra || openOf(*extra) != keyGroup.end || bytes[extra->end - 1] != '}')
        refuseShape(key, change);
    auto text = nextMsgGroup(bytes, std::min(keyGroup.end + 2, bytes.size()));
    if (!text)
        refuseShape(key, change);
    const std::size_t textOpen = openOf(*text);
    if (textOpen < extra->end)
        refuseShape(key, change);
    for (std::size_t i = extra->end; i < textOpen; ++i)
        if (!isBlank(bytes[i]))
            refuseShape(key, change);
    const auto fileGroups = m_groups.begin() + static_cast<std::ptrdiff_t>(m_fileGroups);
    auto at = std::lower_bound(m_groups.begin(), fileGroups, textOpen,
                               [](const Group& g, std::size_t open) { return g.open < open; });
    return static_cast<GroupId>(at - m_groups.begin());
}

void MessageEditor::setContent(GroupId group, std::string_view content, std::vector<Undo>& undo) {
    Group& g = m_groups[group];
    undo.push_back({group, g.content, g.replaced});
    if (g.replaced || g.added)
        unindex(group);
    g.content = content;
    g.replaced = !g.added;
    index(group);
}

void MessageEditor::addEntry(const MessageChange& change, MessageLines* lines) {
    // Behind the last line, where readers still see it; inside a text left
    // open it would be read as part of that text.
    if (m_endsInsideAGroup)
        throw Error("The " + std::string(change.field) +
                    " is not saved: pro_item.msg ends inside a text, its last \"{\" has no "
                    "\"}\". Correct it there first");
    const bool empty = m_readable.empty() && m_added.empty();
    const bool endsWithBreak = m_added.empty() ? !m_readable.empty() && isBreak(m_readable.back())
                                               : m_added.back().breakAfter;
    const std::size_t line = m_added.size();
    const auto key = static_cast<GroupId>(m_groups.size());
    for (std::string_view content :
         {keep(change.key), std::string_view(), keep(withLineBreaks(change.text, m_lineBreak))}) {
        m_groups.push_back({line, 0, content, content, true});
        index(static_cast<GroupId>(m_groups.size() - 1));
    }
    m_added.push_back({key, !empty && !endsWithBreak, endsWithBreak});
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
    if (m_groups[text].content == change.text)
        return;
    const std::string_view lineBreak =
        m_groups[text].added ? m_lineBreak : lineBreakNear(m_content, m_groups[text].open);
    std::string written = withLineBreaks(change.text, lineBreak);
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
    MessageLines found;
    bool changed = false;
    try {
        for (const auto& change : changes)
            applyOne(change, undo, changed, lines ? &found : nullptr);
    } catch (...) {
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) {
            Group& g = m_groups[step->group];
            unindex(step->group);
            g.content = step->content;
            g.replaced = step->replaced;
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

std::string MessageEditor::renderedLine(const AddedLine& line) const {
    std::string text = "{";
    text.append(m_groups[line.key].content).append("}{");
    text.append(m_groups[line.key + 1].content).append("}{");
    text.append(m_groups[line.key + 2].content).append("}");
    return text;
}

std::string MessageEditor::bytes() const {
    std::string out;
    out.reserve(m_content.size() + 64 * m_added.size());
    std::size_t at = 0;
    for (GroupId g = 0; g < m_fileGroups; ++g) {
        const Group& group = m_groups[g];
        if (!group.replaced)
            continue;
        out.append(m_readable.substr(at, group.open + 1 - at));
        out.append(group.content);
        at = group.open + 1 + group.read.size();
    }
    out.append(m_readable.substr(at));
    for (const AddedLine& line : m_added) {
        if (line.breakBefore)
            out.append(m_lineBreak);
        out.append(renderedLine(line));
        if (line.breakAfter)
            out.append(m_lineBreak);
    }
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
    while (first > 0 && m_groups[first - 1].end > start)
        start = lineStart(m_groups[--first].open);
    std::size_t end = lineEnd(m_groups[text].open + 1 + m_groups[text].read.size());
    std::string out;
    std::size_t at = start;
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
            breaks += m_added[line].breakBefore + breaksIn(renderedLine(m_added[line])) +
                      m_added[line].breakAfter;
        breaks += m_added[target.open].breakBefore;
    }
    return static_cast<std::size_t>(breaks) + 1;
}

void MessageEditor::refuseShape(GroupId key, const MessageChange& change) const {
    throw Error("The " + std::string(change.field) + " is not saved: the entry {" + change.key +
                "} on line " + std::to_string(lineOf(key)) +
                " of pro_item.msg is not of the form {" + change.key +
                "}{}{text} on one line. Correct it there first");
}

} // namespace pw
