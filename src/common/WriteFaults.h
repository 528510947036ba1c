#pragma once

#include <optional>

namespace pw {

// Test hook: makes one step of writeFileSafely fail with the given system
// error, as a full disk or a failing rename would.
enum class WriteStep { CreateTemp, Write, Flush, Rename };

void setWriteFault(std::optional<WriteStep> step, int err = 5);
bool writeFaultAt(WriteStep step, int& err);

} // namespace pw
