#pragma once
// A string module of the program folder, loaded for one test, with its entries called
// by the buffer rule of StringModule.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lexmod/StringModule.h"
#include "platform/DynamicLibrary.h"

namespace lexmodtest {

// Drive-form path of a module beside the running program ("Lexmod_uk" -> "...\Lexmod_uk.so").
std::string ModulePath(std::string_view name);

class LoadedModule {
 public:
  explicit LoadedModule(std::string_view name);

  bool IsLoaded() const { return library_ != nullptr; }
  const std::string& LoadError() const { return error_; }
  lexmod::LsWideFunction WideEntry() const { return wide_; }
  lexmod::LsAnsiFunction AnsiEntry() const { return ansi_; }

  // The whole text, asked for twice as a caller must: length first, then the text.
  std::u16string Wide(std::uint16_t id) const;
  std::string Ansi(std::uint16_t id) const;

 private:
  std::unique_ptr<platform::DynamicLibrary> library_;
  std::string error_;
  lexmod::LsWideFunction wide_ = nullptr;
  lexmod::LsAnsiFunction ansi_ = nullptr;
};

}  // namespace lexmodtest
