#include "cli/Commands.h"
#include "item/RecordType.h"

#include <bit>
#include <iomanip>
#include <ostream>

namespace pw::cli {

int fieldsCommand(std::ostream& out) {
    auto width = [](const FieldSpec& f) -> std::string {
        switch (f.coding) {
        case FieldCoding::LowNibble:
            return "bits 0-3";
        case FieldCoding::HighNibble:
            return "bits 4-7";
        case FieldCoding::Bit:
            return "bit " + std::to_string(std::countr_zero(f.mask));
        case FieldCoding::Masked:
            return "bits";
        case FieldCoding::Text:
            return "-";
        default:
            return std::to_string(f.width());
        }
    };
    out << std::left << std::setw(24) << "FIELD" << std::setw(11) << "ITEMS" << std::setw(8)
        << "OFFSET" << std::setw(10) << "WIDTH"
        << "MEANING\n";
    for (const auto& f : kItemRecord.fields) {
        std::string items = f.area == Area::Header ? "all" : std::string(kindTextOf(f.area));
        std::string offset = f.isText() ? "-" : std::to_string(f.offset);
        out << std::setw(24) << f.name << std::setw(11) << items << std::setw(8) << offset
            << std::setw(10) << width(f) << f.meaning << "\n";
    }
    return kDone;
}

} // namespace pw::cli
