/*
 * Turns a sort text into a key and works out the order of records by it. sortOrder() first reads
 * one key per record, as a number or a folded text, and then sorts positions by these keys, so the
 * records stay where they are and no key is computed twice.
 */
#include "item/RecordSort.h"

#include "item/FoldedText.h"
#include "item/ItemBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pw {

RecordSortKey parseSortKey(const RecordType& record, std::string_view text) {
    RecordSortKey key{&record, {}, false};
    std::string_view name = text;
    if (name.starts_with('-')) {
        key.descending = true;
        name.remove_prefix(1);
    }
    // Where the name begins, 0 or 1, so that an error marks the field without its "-": "-pricey"
    // gives position 1, length 6.
    const std::size_t at = text.size() - name.size();
    if (text.empty())
        throw FilterError("no field to sort by", 0, 0);
    if (name.empty())
        throw FilterError("a field must follow \"-\"", 0, text.size());
    const auto column = findColumn(record, name);
    if (!column)
        throw FilterError("unknown field \"" + std::string(name) + "\"", at, name.size());
    key.column = *column;
    return key;
}

namespace {

// Sorts the positions whose key is present by `before` (ascending), reversed
// when descending, and puts the absent ones after them, all stably.
template <typename Key>
std::vector<std::size_t> orderBy(const std::vector<std::optional<Key>>& keys, bool descending) {
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Two absent keys count as equal, as a stable sort requires. Descending swaps the operands
    // instead of reversing the result, which keeps equal records in their order and absent ones
    // last: 5, none, 9, 5 gives the positions 2, 0, 3, 1.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        if (!ka || !kb)
            return ka.has_value() && !kb.has_value();
        return descending ? *kb < *ka : *ka < *kb;
    });
    return order;
}

} // namespace

std::vector<std::size_t> sortOrder(std::span<const RecordView> records, const RecordSortKey& key) {
    const FieldSpec* field = key.column.field;
    if (field && !field->isText()) {
        std::vector<std::optional<std::int64_t>> numbers;
        numbers.reserve(records.size());
        // has() guards the read; a record without the field gets an empty key.
        for (const RecordView& record : records)
            numbers.push_back(key.record->has(record.bytes, *field)
                                  ? std::optional(columnNumber(*key.record, record.bytes, *field))
                                  : std::nullopt);
        return orderBy(numbers, key.descending);
    }
    // Every record gets a key here; the optional only fits orderBy().
    std::vector<std::optional<std::u16string>> texts;
    texts.reserve(records.size());
    for (const RecordView& record : records) {
        if (!field)
            texts.emplace_back(foldUtf8(record.fileName));
        else if (field->naming == FieldNaming::ItemDescription)
            texts.emplace_back(foldCodePage(record.description));
        else
            texts.emplace_back(foldCodePage(record.name));
    }
    return orderBy(texts, key.descending);
}

} // namespace pw
