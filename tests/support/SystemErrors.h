#pragma once

// The system error numbers of this platform that tests inject as write faults
// and expect in messages: errno values on POSIX, GetLastError codes on Windows.

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace syserr {
#ifdef _WIN32
inline constexpr int kDenied = ERROR_ACCESS_DENIED;
inline constexpr int kDiskFull = ERROR_DISK_FULL;
inline constexpr int kFileTooLarge = ERROR_FILE_TOO_LARGE;
inline constexpr int kIo = ERROR_IO_DEVICE;
inline constexpr int kCrossDevice = ERROR_NOT_SAME_DEVICE;
#else
inline constexpr int kDenied = EACCES;
inline constexpr int kDiskFull = ENOSPC;
inline constexpr int kFileTooLarge = EFBIG;
inline constexpr int kIo = EIO;
inline constexpr int kCrossDevice = EXDEV;
#endif
} // namespace syserr
