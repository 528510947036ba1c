#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace pw {

// Every failure the program reports carries its own user-facing message text.
// A zero byte in it (a name from a dump or a CSV) is shown as "\0": what()
// would end the message there.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(withVisibleZeros(message)) {}

  private:
    static std::string withVisibleZeros(const std::string& message);
};

// A failure of a file operation: the program's message ("File not found", ...)
// and the file it concerns, so that the report can name it.
class FileError : public Error {
  public:
    FileError(const std::string& message, std::string path)
        : Error(message), m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

// A replacement refused because its target is no longer what it was read as
// (FileExpectation, FileIo.h).
class StaleFileError : public FileError {
  public:
    explicit StaleFileError(std::string path)
        : FileError("Another program changed it since it was read: nothing of this edit is "
                    "written",
                    std::move(path)) {}
};

// What a report shows of a failure: its message, and for a file error the
// full path on the line below (with a line saying that the folder does not
// exist for "Invalid filename").
std::string errorText(const std::exception& error);

// Replaces the first "%s" or "%d" of a message pattern.
std::string formatMessage(const std::string& pattern, const std::string& value);

} // namespace pw
