#pragma once
// The plug-in's errors. An error raised during an export ends it; Execute records its
// message for GetLastError and passes it on to the host.
#include <stdexcept>
#include <string>

namespace tabulex {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that should have been a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A host operation that failed; the message is the host's error text.
class EOleException : public Exception {
 public:
  using Exception::Exception;
};

// Spreadsheet output.
class EExcelError : public Exception {
 public:
  using Exception::Exception;
};
class EExcelNotInstalled : public EExcelError {
 public:
  using EExcelError::EExcelError;
};
class EExcelErrorFileBlocked : public EExcelError {
 public:
  using EExcelError::EExcelError;
};
class EExcelWriteError : public EExcelError {
 public:
  using EExcelError::EExcelError;
};

}  // namespace tabulex
