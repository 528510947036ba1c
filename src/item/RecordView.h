#pragma once

#include <string_view>

namespace pw {

// What a filter or a sort reads of one record; the views must outlive the call.
struct RecordView {
    std::string_view bytes;       // the whole record file, as read
    std::string_view fileName;    // UTF-8, as the folder gives it
    std::string_view name;        // message-file bytes (Windows-1252)
    std::string_view description; // the same
};

} // namespace pw
