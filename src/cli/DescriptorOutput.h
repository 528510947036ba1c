#pragma once

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace pw::cli {

// Standard output as the command line writes it: through a buffer of its
// own straight to the file descriptor, so that a write that fails keeps the
// system's reason (a full disk, a reader that has gone), which std::cout
// forgets. Bytes pass as they are, on Windows too.
class DescriptorOutput : public std::streambuf {
  public:
    explicit DescriptorOutput(int fd);
    ~DescriptorOutput() override;
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    // The system error of the first write that failed; 0 while none has.
    int error() const { return m_error; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

  private:
    bool writeAll(const char* bytes, std::size_t count);
    bool drain();

    int m_fd;
    int m_error = 0;
    std::vector<char> m_buffer;
};

// Flushes `out`, the command's output, and says why it could not be written
// ("Cannot write standard output: Disk full"); nothing when all of it was.
// The reason is the system's when `out` writes through a DescriptorOutput.
std::optional<std::string> outputFailure(std::ostream& out);

} // namespace pw::cli
