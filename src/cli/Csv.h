#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as spreadsheets write them (RFC 4180).
namespace pw::cli {

using CsvRow = std::vector<std::string>;

// Appends one row: a cell with a comma, a quote, a line break or a blank at
// either end is quoted, its quotes doubled; the row ends with CR LF.
void appendCsvRow(std::string& out, const CsvRow& row);

// The rows of a CSV text: quoted cells may hold commas, doubled quotes and
// line breaks; rows end with CR LF or LF; a UTF-8 byte order mark in front
// and a last empty line are dropped. Throws Error("line N: ...") for a quote
// that is never closed or text after a closing quote.
std::vector<CsvRow> parseCsv(std::string_view text);

} // namespace pw::cli
