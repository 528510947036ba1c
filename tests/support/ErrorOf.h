#pragma once

#include "common/Error.h"

#include <functional>
#include <string>

// The message of the Error that `action` throws, or "no error".
inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const pw::Error& e) {
        return e.what();
    }
    return "no error";
}
