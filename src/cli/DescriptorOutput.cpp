/*
 * Collects the bytes of an output stream in a buffer of 65536 and passes them to a file
 * descriptor. The stream calls overflow, xsputn and sync; these empty the buffer through drain,
 * which relies on writeAll to repeat short or interrupted writes. The first failure stays in
 * m_error and stops later writes, so outputFailure can still turn it into a message after a last
 * flush.
 */
#include "cli/DescriptorOutput.h"

#include "common/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace pw::cli {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

long writeSome(int fd, const char* bytes, std::size_t count) {
#ifdef _WIN32
    // _write takes its count as an unsigned int and returns an int, so one call gets at most 2^30
    // bytes; the loop in writeAll sends the rest.
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
#else
    return static_cast<long>(::write(fd, bytes, count));
#endif
}

} // namespace

DescriptorOutput::DescriptorOutput(int fd) : m_fd(fd), m_buffer(kBufferSize) {
#ifdef _WIN32
    ::_setmode(fd, _O_BINARY); // no CR in front of each LF of an item's bytes
#endif
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

DescriptorOutput::~DescriptorOutput() {
    drain();
}

bool DescriptorOutput::writeAll(const char* bytes, std::size_t count) {
    // After a failure nothing more is written: the output is cut already,
    // and a pipe whose reader has gone would only fail again.
    while (count > 0 && m_error == 0) {
        const long n = writeSome(m_fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is recorded as ENOSPC; without a number the loop
            // would go on for ever.
            m_error = n < 0 ? errno : ENOSPC;
            break;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return m_error == 0;
}

bool DescriptorOutput::drain() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    // The buffer is marked empty before the write, so bytes that fail are dropped and not sent
    // again by a later drain.
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return writeAll(m_buffer.data(), pending);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

// With 100 bytes free, a piece of 300 is copied after a drain, while one of 70000 exceeds the
// whole buffer and bypasses it.
std::streamsize DescriptorOutput::xsputn(const char* bytes, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(size));
        return count;
    }
    if (!drain())
        return 0;
    if (size < m_buffer.size()) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(size));
        return count;
    }
    // A large piece goes straight out, behind what the buffer held.
    return writeAll(bytes, size) ? count : 0;
}

int DescriptorOutput::sync() {
    return drain() ? 0 : -1;
}

std::optional<std::string> outputFailure(std::ostream& out) {
    out.flush();
    const auto* descriptor = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
    const int err = descriptor ? descriptor->error() : 0;
    if (out && err == 0)
        return std::nullopt;
    std::string reason = "I/O error";
    if (err == EPIPE)
        reason = "Broken pipe";
    else if (err != 0)
        reason = ioErrorText(std::error_code(err, std::generic_category()), ".");
    return "Cannot write standard output: " + reason;
}

} // namespace pw::cli
