/*
 * Turns a path into a JSON document back into a line and column of its text. Walker moves a single
 * cursor, m_at, forward only: for each path step it enters the object or array under the cursor,
 * skips siblings until the wanted one and records where that stands. The recorded offset then
 * becomes a position by counting line breaks from the start of the text.
 */
#include "cli/JsonLocation.h"

namespace pw::cli {
namespace {

// Walks well-formed JSON text; the parser has already accepted it, so the
// walk only needs to find token boundaries.
class Walker {
  public:
    explicit Walker(std::string_view text) : m_text(text) {}

    // Follows `path` from the value at the current position; returns the
    // offset of the deepest part found.
    std::size_t follow(const JsonPath& path) {
        skipBlanks();
        // Starts at the first non-blank byte, the answer for an empty path. Each step that
        // succeeds overwrites it, so a failed step returns the deepest part reached.
        std::size_t found = m_at;
        for (const auto& step : path) {
            skipBlanks();
            if (auto* name = std::get_if<std::string>(&step)) {
                if (!enterMember(*name, found))
                    return found;
            } else if (!enterElement(std::get<std::size_t>(step), found)) {
                return found;
            }
        }
        return found;
    }

  private:
    // On success `found` marks the key, but the cursor stands on the value, where the next step
    // must begin. An empty object fails at the quote test, since '}' follows.
    bool enterMember(const std::string& name, std::size_t& found) {
        if (peek() != '{')
            return false;
        ++m_at;
        for (;;) {
            skipBlanks();
            if (peek() != '"')
                return false;
            std::size_t keyAt = m_at;
            std::string key = readString();
            skipBlanks();
            ++m_at; // ':'
            skipBlanks();
            if (key == name) {
                found = keyAt;
                return true;
            }
            if (!skipToNext())
                return false;
        }
    }

    bool enterElement(std::size_t index, std::size_t& found) {
        if (peek() != '[')
            return false;
        ++m_at;
        // For index 1 of [10, 20] the loop skips 10 and its comma and stops on 20. An index past
        // the end fails in skipToNext, when no comma follows the last element.
        for (std::size_t i = 0;; ++i) {
            skipBlanks();
            if (peek() == ']')
                return false;
            if (i == index) {
                found = m_at;
                return true;
            }
            if (!skipToNext())
                return false;
        }
    }

    // Skips the value at the current position and the comma after it; false
    // when no comma follows, at the end of the object or array.
    bool skipToNext() {
        skipValue();
        skipBlanks();
        if (peek() != ',')
            return false;
        ++m_at;
        return true;
    }

    // The '\0' given at the end matches none of the characters callers test for, so they stop
    // there.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    void skipBlanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // A string's content with its simple escapes undone; member names are all
    // this program compares.
    std::string readString() {
        // Starts on the opening quote and leaves the cursor after the closing one. An escaped
        // quote is taken together with its backslash, so it does not end the string.
        std::string s;
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size()) {
                ++m_at;
                char c = m_text[m_at];
                s += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
            } else {
                s += m_text[m_at];
            }
            ++m_at;
        }
        ++m_at;
        return s;
    }

    void skipValue() {
        char c = peek();
        if (c == '"') {
            readString();
            return;
        }
        if (c == '{' || c == '[') {
            // One counter serves both bracket kinds, because they nest properly in well-formed
            // text. Strings are skipped whole, so the brace inside {"a":"}"} is not counted.
            int depth = 0;
            while (m_at < m_text.size()) {
                char d = m_text[m_at];
                if (d == '"') {
                    readString();
                    continue;
                }
                if (d == '{' || d == '[')
                    ++depth;
                if (d == '}' || d == ']')
                    --depth;
                ++m_at;
                if (depth == 0)
                    return;
            }
            return;
        }
        // Numbers, true, false and null end at a separator, closing bracket or blank, which is
        // left for the caller to read.
        while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != '}' &&
               m_text[m_at] != ']' && m_text[m_at] != ' ' && m_text[m_at] != '\n' &&
               m_text[m_at] != '\r' && m_text[m_at] != '\t')
            ++m_at;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

TextPosition positionOf(std::string_view text, std::size_t offset) {
    TextPosition p{1, 1};
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

TextPosition locateJson(std::string_view text, const JsonPath& path) {
    return positionOf(text, Walker(text).follow(path));
}

} // namespace pw::cli
