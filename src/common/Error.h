#pragma once

#include <stdexcept>
#include <string>

namespace pw {

// Every failure the program reports carries its own user-facing message text.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Replaces the first "%s" or "%d" of a message pattern.
std::string formatMessage(const std::string& pattern, const std::string& value);

} // namespace pw
