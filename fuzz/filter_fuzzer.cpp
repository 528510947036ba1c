// The filter language and the sort key on arbitrary text, evaluated on
// records made from the rest of the input (after a zero byte): no crash, an
// error names a token inside the text, a filter joined with itself selects
// what it selects alone, and a sort gives every record once with the ones
// lacking the field last.
#include "FuzzSupport.h"

#include "item/ItemBytes.h"
#include "item/RecordFilter.h"
#include "item/RecordSort.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A name for even numbers, none for odd ones.
class Names : public pw::NumberNames {
  public:
    std::optional<std::string_view> nameView(const pw::FieldSpec& field,
                                             std::string_view record) override {
        const std::int64_t value = pw::readFieldValue(record, field);
        if (value % 2 != 0)
            return std::nullopt;
        m_name = "N" + std::to_string(value);
        return m_name;
    }

  private:
    std::string m_name;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string_view text = input.substr(0, zero);
    const std::string tail(zero == std::string_view::npos ? "" : input.substr(zero + 1));

    // The tail as a record of its own, and laid over a weapon and an armor.
    std::vector<std::string> bytes{tail, std::string(122, '\0'), std::string(129, '\0'),
                                   std::string(10, '\0')};
    bytes[1][pw::kKindCodeOffset] = 3;
    for (std::size_t i = 0; i < tail.size() && i < bytes[2].size(); ++i)
        bytes[2][i] = tail[i];
    std::vector<pw::RecordView> records;
    for (const auto& b : bytes)
        records.push_back({b, tail, tail, text});
    Names names;

    try {
        const auto filter = pw::RecordFilter::parse(pw::kItemRecord, text);
        fuzz::check(filter.columns().empty() == filter.empty(), "columns without conditions");
        const auto twice =
            pw::RecordFilter::parse(pw::kItemRecord, std::string(text) + " " + std::string(text));
        for (const auto& record : records)
            fuzz::check(filter.matches(record, &names) == twice.matches(record, &names),
                        "a filter joined with itself selects otherwise");
    } catch (const pw::FilterError& e) {
        fuzz::check(e.position() + e.length() <= text.size(), "the token lies outside the text");
        fuzz::check(*e.what() != '\0', "an empty message");
    }

    try {
        const auto key = pw::parseSortKey(pw::kItemRecord, text);
        const auto order = pw::sortOrder(records, key);
        fuzz::check(order.size() == records.size(), "the sort lost or added records");
        fuzz::check(std::set<std::size_t>(order.begin(), order.end()).size() == order.size(),
                    "the sort gave a record twice");
        bool absentSeen = false;
        for (std::size_t i : order) {
            const auto* field = key.column.field;
            const bool present = !field || field->isText() || pw::kItemRecord.has(bytes[i], *field);
            fuzz::check(!(present && absentSeen), "a record lacking the field sorted first");
            absentSeen = absentSeen || !present;
        }
    } catch (const pw::FilterError& e) {
        fuzz::check(e.position() + e.length() <= text.size(), "the sort key's token lies outside");
    }
    return 0;
}
