#pragma once
// Loading shared libraries and finding their symbols.
#include <memory>
#include <string>

#include "platform/Errors.h"

namespace platform {

class DynamicLibrary {
 public:
  // path: Windows form. Empty on failure; *error (when given) receives the loader's text.
  static std::unique_ptr<DynamicLibrary> Load(const std::string& path, std::string* error = nullptr);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // nullptr when the library has no such export.
  void* Symbol(const char* name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// An exported symbol of the running program's main executable, or nullptr.
void* MainProgramSymbol(const char* name);

}  // namespace platform
