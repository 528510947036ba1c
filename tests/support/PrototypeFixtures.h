#pragma once

#include "item/ItemBytes.h"
#include "item/RecordType.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// A prototype of `type`: zeros but for byte 0 (its type), the selector's
// code `kind` (a scenery's subtype) and the fields given by stable name; its
// full size unless `size` is given.
inline std::string
prototype(const pw::RecordType& type,
          std::initializer_list<std::pair<const char*, std::int64_t>> fields = {}, int kind = 0,
          std::optional<std::size_t> size = std::nullopt) {
    std::string bytes(size.value_or(static_cast<std::size_t>(type.fullSize(kind))), '\0');
    bytes[0] = static_cast<char>(type.typeCode);
    if (type.kindField)
        pw::writeFieldValue(bytes, pw::fieldSpec(*type.kindField), kind);
    for (auto [name, value] : fields) {
        const pw::FieldSpec* field = type.findField(name);
        if (!field)
            throw std::logic_error(std::string("no field ") + name);
        pw::writeFieldValue(bytes, *field, value);
    }
    return bytes;
}

// Bytes that differ from byte to byte, seeded, made a prototype of `type`
// with the selector's code `kind`: every byte counts in a round trip.
inline std::string patternPrototype(const pw::RecordType& type, std::size_t size, int kind,
                                    unsigned seed = 1) {
    std::string bytes(size, '\0');
    unsigned x = seed * 2654435761u + static_cast<unsigned>(size);
    for (auto& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    bytes[0] = static_cast<char>(type.typeCode);
    if (type.selectorWidth == 1)
        bytes[static_cast<std::size_t>(type.selectorOffset)] = static_cast<char>(kind);
    else if (type.kindField)
        pw::writeFieldValue(bytes, pw::fieldSpec(*type.kindField), kind);
    return bytes;
}

// Each type of prototype with each of its sizes worth a round trip: whole,
// of each kind, cut short, a creature of the first game (412 bytes), and
// longer than whole.
struct PrototypeShape {
    const pw::RecordType* type;
    int kind;
    std::size_t size;
};
inline std::vector<PrototypeShape> prototypeShapes() {
    std::vector<PrototypeShape> shapes;
    for (const pw::RecordType* type : pw::recordTypes()) {
        std::vector<int> kinds = {0};
        if (type->hasKinds())
            for (int kind = 1; kind <= static_cast<int>(type->kinds.size()); ++kind)
                kinds.push_back(kind);
        for (int kind : kinds) {
            const auto full = static_cast<std::size_t>(type->fullSize(kind));
            const auto first = static_cast<std::size_t>(type->headerSize());
            for (std::size_t size : {full, full + 3, first, full - 1})
                if (size >= first)
                    shapes.push_back({type, kind, size});
        }
    }
    return shapes;
}
