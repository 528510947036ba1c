#pragma once

#include "common/WriteFaults.h"

// Clears an injected write failure at the end of a scope, also when a check
// in it fails, so that no later test inherits it.
struct FaultGuard {
    ~FaultGuard() { pw::setWriteFault(std::nullopt); }
};
