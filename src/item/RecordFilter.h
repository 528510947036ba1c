#pragma once

#include "common/Error.h"
#include "item/ItemFields.h"
#include "item/NumberNames.h"
#include "item/RecordColumn.h"
#include "item/RecordView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// A filter expression that cannot be compiled, with the place of the token
// at fault: `position` and `length` count bytes of the expression.
class FilterError : public Error {
  public:
    FilterError(const std::string& message, std::size_t position, std::size_t length)
        : Error(message), m_position(position), m_length(length) {}
    std::size_t position() const { return m_position; }
    std::size_t length() const { return m_length; }

  private:
    std::size_t m_position, m_length;
};

// A compiled filter: conditions separated by blanks, all of which must hold,
// each FIELD OP VALUE with OP one of = != < <= > >= ~ (blanks around OP are
// allowed). FIELD is a stable field name or "file". A VALUE with blanks is
// quoted ("combat knife"; \" and \\ inside quotes).
//  - Numbers compare as numbers, VALUE in decimal or as hex after $ or 0x.
//  - A number with names (material, kind, damage.type, ...) also matches
//    by its name with = and != ignoring letter case, and ~ is a substring
//    match on its name; kind is the code that chooses the block
//    (columnNumber), its names the labels (armor ... key, unknown beyond).
//  - Texts (name, description, file) compare ignoring letter case; ~ is a
//    substring match.
//  - A condition on a field the record lacks (another kind's block, a file
//    cut short) does not hold, != included; a number whose list has no name
//    for it matches no name, so != of a name holds there.
class RecordFilter {
  public:
    // The filter that every record passes.
    RecordFilter();
    ~RecordFilter();
    RecordFilter(const RecordFilter&);
    RecordFilter(RecordFilter&&) noexcept;
    RecordFilter& operator=(const RecordFilter&);
    RecordFilter& operator=(RecordFilter&&) noexcept;

    // Compiles `expression` (UTF-8). Throws FilterError naming the token at
    // fault: "unknown field \"pricey\"", "\"price\" needs an operator: = != <
    // <= > >= ~", "\"price>\" needs a value", "\"abc\" is not a number for
    // price", "~ needs a text or a number with names; price has none",
    // "\"<\" needs a number for material; \"metal\" is not one", "unclosed
    // quote", "a blank must follow the closing quote".
    // The conditions are on the fields of `record`, which must outlive the filter.
    static RecordFilter parse(const RecordType& record, std::string_view expression);

    // Whether every condition holds for `record`. `names` answers the
    // conditions on names of numbers; it may be null when usesNumberNames()
    // is false, and with one needed and none given this throws Error. Errors
    // of `names` (a text file that cannot be read) pass through.
    bool matches(const RecordView& record, NumberNames* names) const;

    bool empty() const;
    // Whether a condition reads the names beside numbers (material=metal,
    // damage.type~fire; not kind's, which need no text file).
    bool usesNumberNames() const;
    // Whether a condition reads the record's name or description.
    bool usesName() const;
    bool usesDescription() const;
    // The columns the conditions are on, in the expression's order, each once.
    std::vector<RecordColumn> columns() const;

    struct Condition;

  private:
    const RecordType* m_record;
    std::vector<Condition> m_conditions;
};

} // namespace pw
