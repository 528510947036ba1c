/*
 * Turns rows of cells into CSV text and back. Both directions share the same quoting, so cells
 * with commas, quotes or line breaks survive the round trip. The parser walks the text once,
 * collecting a cell, then a row, and throws an Error with the line number for broken quoting.
 */
#include "cli/Csv.h"

#include "common/Error.h"

namespace pw::cli {

void appendCsvRow(std::string& out, const CsvRow& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += ',';
        const std::string& cell = row[i];
        // Outer spaces are quoted for readers that trim bare cells; parseCsv keeps them either
        // way.
        const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                           (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
        if (!quote) {
            out += cell;
            continue;
        }
        out += '"';
        for (char c : cell) {
            // A quote inside is doubled: a"b is written as "a""b".
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

std::vector<CsvRow> parseCsv(std::string_view text) {
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first cell.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string cell;
    int line = 1;
    std::size_t i = 0;
    bool rowStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a quoted cell only at the cell's start; later, as in a"b, it is an
        // ordinary character.
        if (c == '"' && cell.empty()) {
            // A quoted cell, up to the quote that is not doubled.
            const int startLine = line;
            ++i;
            for (;;) {
                if (i >= text.size())
                    throw Error("line " + std::to_string(startLine) +
                                ": a quoted cell is never closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n')
                    ++line;
                cell += text[i++];
            }
            // Needed for a last cell of "" without a line end, which leaves `cell` empty but is
            // still a row.
            rowStarted = true;
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                throw Error("line " + std::to_string(line) + ": text after a closing quote");
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
            rowStarted = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // An empty line therefore gives a row with one empty cell, not no row.
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            rowStarted = false;
            // CR LF counts as one line end; a lone CR or LF is accepted too.
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            ++line;
            continue;
        }
        cell += c;
        rowStarted = true;
        ++i;
    }
    // Takes a last row without a line end: "a," gives "a" and an empty cell, while empty text
    // gives no rows.
    if (rowStarted) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace pw::cli
