/*
 * Maps the error codes named in Errors.h to fixed English texts, one case per code. Any other
 * number gets a text built from the number itself. The texts are written into the program, not
 * asked of the operating system, so a code reads the same on every platform.
 */
#include "platform/Errors.h"

namespace platform {

std::string ErrorMessage(ErrorCode code) {
  switch (code) {
    case error::kSuccess:
      return "The operation completed successfully.";
    case error::kFileNotFound:
      return "The system cannot find the file specified.";
    case error::kPathNotFound:
      return "The system cannot find the path specified.";
    case error::kAccessDenied:
      return "Access is denied.";
    case error::kNotEnoughMemory:
      return "Not enough memory resources are available to process this command.";
    case error::kInvalidDrive:
      return "The system cannot find the drive specified.";
    // Code 16 marks a folder that is in use as a current folder, so its text speaks of removing
    // the directory.
    case error::kCurrentDirectory:
      return "The directory cannot be removed.";
    case error::kNotSameDevice:
      return "The system cannot move the file to a different disk drive.";
    case error::kNotReady:
      return "The device is not ready.";
    case error::kWriteFault:
      return "The system cannot write to the specified device.";
    case error::kReadFault:
      return "The system cannot read from the specified device.";
    case error::kGenFailure:
      return "A device attached to the system is not functioning.";
    case error::kSharingViolation:
      return "The process cannot access the file because it is being used by another process.";
    case error::kNotSupported:
      return "The request is not supported.";
    case error::kFileExists:
      return "The file exists.";
    case error::kInvalidParameter:
      return "The parameter is incorrect.";
    case error::kDiskFull:
      return "There is not enough space on the disk.";
    case error::kInvalidName:
      return "The filename, directory name, or volume label syntax is incorrect.";
    case error::kModNotFound:
      return "The specified module could not be found.";
    case error::kProcNotFound:
      return "The specified procedure could not be found.";
    case error::kDirNotEmpty:
      return "The directory is not empty.";
    case error::kAlreadyExists:
      return "Cannot create a file when that file already exists.";
    case error::kBadExeFormat:
      return "The file is not a valid application.";
    case error::kFilenameTooLong:
      return "The filename or extension is too long.";
    case error::kDirectory:
      return "The directory name is invalid.";
    // Code 1920 is used for a symbolic link that may not be followed. Its text stays generic and
    // does not mention the link.
    case error::kCantAccessFile:
      return "The file cannot be accessed by the system.";
    // A code without a case, such as 1000, comes out as "Unknown error 1000.". std::to_string
    // prints the unsigned value in decimal.
    default:
      return "Unknown error " + std::to_string(code) + ".";
  }
}

}  // namespace platform
