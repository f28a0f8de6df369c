#pragma once
// Operating-system error codes, numbered as the Windows system error codes so that
// messages and logs read the same on every platform.
#include <cstdint>
#include <string>

namespace platform {

using ErrorCode = std::uint32_t;

namespace error {
inline constexpr ErrorCode kSuccess = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kNotEnoughMemory = 8;
inline constexpr ErrorCode kInvalidDrive = 15;
inline constexpr ErrorCode kCurrentDirectory = 16;  // the folder is a current folder
inline constexpr ErrorCode kNotSameDevice = 17;
inline constexpr ErrorCode kNotReady = 21;
inline constexpr ErrorCode kWriteFault = 29;
inline constexpr ErrorCode kReadFault = 30;
inline constexpr ErrorCode kGenFailure = 31;
inline constexpr ErrorCode kSharingViolation = 32;
inline constexpr ErrorCode kNotSupported = 50;
inline constexpr ErrorCode kFileExists = 80;
inline constexpr ErrorCode kInvalidParameter = 87;
inline constexpr ErrorCode kDiskFull = 112;
inline constexpr ErrorCode kInvalidName = 123;
inline constexpr ErrorCode kModNotFound = 126;
inline constexpr ErrorCode kProcNotFound = 127;
inline constexpr ErrorCode kDirNotEmpty = 145;
inline constexpr ErrorCode kBadExeFormat = 193;
inline constexpr ErrorCode kAlreadyExists = 183;
inline constexpr ErrorCode kFilenameTooLong = 206;
inline constexpr ErrorCode kDirectory = 267;  // the name is not a folder
inline constexpr ErrorCode kCantAccessFile = 1920;  // a symbolic link that may not be followed
}  // namespace error

// The system's text for an error code, e.g. "Access is denied."
std::string ErrorMessage(ErrorCode code);

}  // namespace platform
