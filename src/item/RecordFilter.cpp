/*
 * Compiles a filter text into a list of conditions and tests records against it. parse() settles
 * what the text alone decides: the column, the operator, and whether the value is compared as a
 * number, as a number's name or as a text. matches() then reads the record's side, brings it to
 * the same form and compares, stopping at the first condition that fails. The queries at the end
 * walk the same list, so a caller can learn which names and texts a filter needs before running
 * it.
 */
#include "item/RecordFilter.h"

#include "common/NumberText.h"
#include "item/FoldedText.h"
#include "item/ItemBytes.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <type_traits>

namespace pw {

namespace {

enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };

// How a condition reads its subject.
enum class Match {
    Number, // the field's number against VALUE's
    Name,   // the name beside the field's number against VALUE
    Text,   // the record's name or description, or the file name
};

// Used in messages only. What is recognised is decided by operatorAt() and isOperatorChar(), so a
// new operator has to be added in all three.
constexpr std::string_view kOperators = "= != < <= > >= ~";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// These characters end a field name, so that "price>=5" splits without blanks. "!" is among them
// though it is no operator alone: the name ends before it and parse() can point at it.
bool isOperatorChar(char c) {
    return c == '=' || c == '!' || c == '<' || c == '>' || c == '~';
}

// The operator at `at`, and its length; nothing when none begins there.
std::optional<std::pair<Op, std::size_t>> operatorAt(std::string_view text, std::size_t at) {
    // `at` must not lie beyond the end, where substr throws. The operators of two characters are
    // tried before those of one: otherwise "<=5" would be read as "<" with the value "=5".
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("!="))
        return std::pair{Op::NotEqual, std::size_t{2}};
    if (rest.starts_with("<="))
        return std::pair{Op::LessOrEqual, std::size_t{2}};
    if (rest.starts_with(">="))
        return std::pair{Op::GreaterOrEqual, std::size_t{2}};
    if (rest.starts_with("="))
        return std::pair{Op::Equal, std::size_t{1}};
    if (rest.starts_with("<"))
        return std::pair{Op::Less, std::size_t{1}};
    if (rest.starts_with(">"))
        return std::pair{Op::Greater, std::size_t{1}};
    if (rest.starts_with("~"))
        return std::pair{Op::Contains, std::size_t{1}};
    return std::nullopt;
}

// Names of numbers have no useful order, so parse() refuses these operators when a named field
// gets a value that is not a number.
bool isOrdering(Op op) {
    return op == Op::Less || op == Op::LessOrEqual || op == Op::Greater || op == Op::GreaterOrEqual;
}

// A number as the command line takes numbers (strToInt: decimal, or hex
// after $ or 0x as the 32-bit pattern), or a decimal beyond 32 bits, which
// simply compares so.
std::optional<std::int64_t> numberOf(std::string_view text) {
    // An Error here only means that the text is not in a form strToInt takes; the wide decimal
    // below is tried next.
    try {
        return strToInt(text);
    } catch (const Error&) {
    }
    // from_chars reads a minus sign but no plus, so a leading plus is stepped over by hand.
    const bool plus = text.starts_with('+');
    const char* begin = text.data() + (plus ? 1 : 0);
    const char* end = text.data() + text.size();
    std::int64_t wide = 0;
    auto [ptr, ec] = std::from_chars(begin, end, wide);
    // The whole text must be used up, so "12kg" is no number, while "5000000000" is one. The test
    // for an empty range comes first because *begin must not be read after a lone "+". The last
    // test refuses "+-5", which from_chars would take as -5.
    if (begin == end || ec != std::errc() || ptr != end || (plus && *begin == '-'))
        return std::nullopt;
    return wide;
}

// Serves 64-bit numbers and folded texts alike. The branch for ~ needs if constexpr, since a
// number has no find() and would not compile. An empty `b` is found in every text.
template <typename T> bool compare(Op op, const T& a, const T& b) {
    switch (op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return a != b;
    case Op::Less:
        return a < b;
    case Op::LessOrEqual:
        return a <= b;
    case Op::Greater:
        return a > b;
    case Op::GreaterOrEqual:
        return a >= b;
    case Op::Contains:
        // Texts only: a number's ~ matches its name.
        if constexpr (std::is_arithmetic_v<T>)
            return false;
        else
            return a.find(b) != T::npos;
    }
    return false;
}

std::string quotedToken(std::string_view token) {
    return "\"" + std::string(token) + "\"";
}

} // namespace

// The header only declares this type, so its layout can change without touching the users of the
// filter.
struct RecordFilter::Condition {
    RecordColumn column;
    Op op;
    Match match;
    // Read only when `match` is Number; stays 0 otherwise.
    std::int64_t number = 0;
    std::u16string folded; // VALUE folded, for Name and Text
    std::string written;   // the condition as written, for messages
};

// The special members are defined here, not in the header, because copying or destroying the
// vector needs the complete Condition. A default filter has a valid record type and no conditions.
RecordFilter::RecordFilter() : m_record(&kItemRecord) {}
RecordFilter::~RecordFilter() = default;
RecordFilter::RecordFilter(const RecordFilter&) = default;
RecordFilter::RecordFilter(RecordFilter&&) noexcept = default;
RecordFilter& RecordFilter::operator=(const RecordFilter&) = default;
RecordFilter& RecordFilter::operator=(RecordFilter&&) noexcept = default;

// One cursor, `at`, runs over the text, and each round of the loop takes one condition. In "price
// >= 100" the name ends at 5, the operator takes 6 and 7, the value starts at 9 and the cursor
// stops at 12.
RecordFilter RecordFilter::parse(const RecordType& record, std::string_view text) {
    RecordFilter filter;
    filter.m_record = &record;
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    };
    while (true) {
        skipBlanks();
        if (at == text.size())
            break;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]) && !isOperatorChar(text[at]) &&
               text[at] != '"')
            ++at;
        const std::string_view name = text.substr(start, at - start);
        // The condition starts with an operator character or a quote. The run up to the next blank
        // is reported, and it has at least one character because blanks were skipped before.
        if (name.empty()) {
            std::size_t end = start;
            while (end < text.size() && !isBlank(text[end]))
                ++end;
            throw FilterError("a field must come before " +
                                  quotedToken(text.substr(start, end - start)),
                              start, end - start);
        }
        const auto column = findColumn(record, name);
        if (!column)
            throw FilterError("unknown field " + quotedToken(name), start, name.size());
        skipBlanks();
        const auto op = at < text.size() ? operatorAt(text, at) : std::nullopt;
        if (!op) {
            // A "!" without "=" after it gets its own message, placed at the character instead of
            // at the field name.
            if (at < text.size() && text[at] == '!')
                throw FilterError("\"!\" is not an operator: " + std::string(kOperators), at, 1);
            throw FilterError(quotedToken(name) + " needs an operator: " + std::string(kOperators),
                              start, name.size());
        }
        at += op->second;
        skipBlanks();
        std::string value;
        if (at < text.size() && text[at] == '"') {
            // The place of the opening quote is kept for the message about a quote that is never
            // closed.
            const std::size_t quote = at++;
            bool closed = false;
            while (at < text.size()) {
                char c = text[at++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && at < text.size() && (text[at] == '"' || text[at] == '\\'))
                    c = text[at++];
                value += c;
            }
            if (!closed)
                throw FilterError("unclosed quote", quote, text.size() - quote);
            // Without this check the rest of name="a"b would be taken for the start of another
            // condition.
            if (at < text.size() && !isBlank(text[at]))
                throw FilterError("a blank must follow the closing quote", at, 1);
        } else {
            const std::size_t valueStart = at;
            while (at < text.size() && !isBlank(text[at]))
                ++at;
            value = text.substr(valueStart, at - valueStart);
            // Blanks were skipped, so an empty value means that the text has ended. In "price>
            // kind=armor" the value is "kind=armor", which is then refused as a number. A quoted
            // "" does not come here and is accepted.
            if (value.empty())
                throw FilterError(quotedToken(text.substr(start, at - start)) + " needs a value",
                                  start, at - start);
        }
        // Text is the starting choice, and it stands for the file name, whose column has no field,
        // and for the text fields. The block below changes it for fields that hold numbers.
        Condition condition{*column, op->first, Match::Text,
                            0,       {},        std::string(text.substr(start, at - start))};
        const FieldSpec* field = column->field;
        const std::size_t whole = at - start;
        if (field && !field->isText()) {
            const bool named = field->naming != FieldNaming::None;
            const auto number = numberOf(value);
            // The order of these cases matters. A value that reads as a number is compared as one,
            // even for a named field: material=3 tests the number, but material~3 looks for "3" in
            // the name. For a field without names, ~ is refused whatever the value, so price~5 is
            // an error too.
            if (number && op->first != Op::Contains) {
                condition.match = Match::Number;
                condition.number = *number;
            } else if (named && !isOrdering(op->first)) {
                condition.match = Match::Name;
            } else if (!named && op->first == Op::Contains) {
                throw FilterError("~ needs a text or a number with names; " +
                                      std::string(field->name) + " has none",
                                  start, whole);
            } else if (named) {
                throw FilterError(quotedToken(text.substr(start + name.size(), op->second)) +
                                      " needs a number for " + std::string(field->name) + "; " +
                                      quotedToken(value) + " is not one",
                                  start, whole);
            } else {
                throw FilterError(quotedToken(value) + " is not a number for " +
                                      std::string(field->name),
                                  start, whole);
            }
        }
        // Folded once here instead of for each record. The expression is UTF-8, hence foldUtf8.
        if (condition.match != Match::Number)
            condition.folded = foldUtf8(value);
        filter.m_conditions.push_back(std::move(condition));
    }
    return filter;
}

// The conditions are tested in the order written, and a filter without conditions accepts every
// record.
bool RecordFilter::matches(const RecordView& record, NumberNames* names) const {
    const RecordType& type = *m_record;
    for (const Condition& condition : m_conditions) {
        const FieldSpec* field = condition.column.field;
        bool holds = false;
        switch (condition.match) {
        case Match::Text: {
            std::u16string subject;
            // The file name is folded from UTF-8, the record's own texts from the code page; both
            // end as the same kind of string as the folded value.
            if (!field)
                subject = foldUtf8(record.fileName);
            else if (field->naming == FieldNaming::ItemDescription)
                subject = foldCodePage(record.description);
            else
                subject = foldCodePage(record.name);
            holds = compare(condition.op, subject, condition.folded);
            break;
        }
        case Match::Number:
            // has() must come first: it keeps columnNumber() from a field the record lacks, and
            // makes != fail there as well.
            holds = type.has(record.bytes, *field) &&
                    compare<std::int64_t>(condition.op, columnNumber(type, record.bytes, *field),
                                          condition.number);
            break;
        case Match::Name: {
            // Returns at once instead of leaving `name` empty, because an empty name lets != hold
            // below.
            if (!type.has(record.bytes, *field))
                return false;
            std::optional<std::string_view> name;
            // Kind labels come from the record type and need no text file. A type without kinds
            // has an empty kindField, which equals no id.
            if (field->id == type.kindField) {
                name = type.kindLabel(type.selector(record.bytes));
            } else {
                // Reached only when the conditions before this one held, so whether `names` is
                // needed cannot be told from one record that passed; usesNumberNames() tells it.
                if (!names)
                    throw Error(condition.written + " needs the names of numbers");
                name = names->nameView(*field, record.bytes);
            }
            if (!name)
                holds = condition.op == Op::NotEqual;
            else
                holds = compare(condition.op, foldCodePage(*name), condition.folded);
            break;
        }
        }
        if (!holds)
            return false;
    }
    return true;
}

bool RecordFilter::empty() const {
    return m_conditions.empty();
}

// Must agree with the branch in matches() that asks for `names`. The field is not null here, since
// parse() chooses Name only for a column that has one.
bool RecordFilter::usesNumberNames() const {
    return std::any_of(m_conditions.begin(), m_conditions.end(), [&](const Condition& c) {
        return c.match == Match::Name && c.column.field->id != m_record->kindField;
    });
}

// The field is tested first because it is null for the file column.
bool RecordFilter::usesName() const {
    return std::any_of(m_conditions.begin(), m_conditions.end(), [](const Condition& c) {
        return c.column.field && c.column.field->naming == FieldNaming::ItemName;
    });
}

bool RecordFilter::usesDescription() const {
    return std::any_of(m_conditions.begin(), m_conditions.end(), [](const Condition& c) {
        return c.column.field && c.column.field->naming == FieldNaming::ItemDescription;
    });
}

// Columns are told apart by their field pointer: "price>5 price<10" gives one column, and so do
// two conditions on the file name, whose pointers are both null.
std::vector<RecordColumn> RecordFilter::columns() const {
    std::vector<RecordColumn> columns;
    for (const Condition& condition : m_conditions)
        if (std::none_of(columns.begin(), columns.end(), [&](const RecordColumn& known) {
                return known.field == condition.column.field;
            }))
            columns.push_back(condition.column);
    return columns;
}

} // namespace pw
