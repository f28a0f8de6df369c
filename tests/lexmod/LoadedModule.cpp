/*
 * Loads a string module from the running program's folder and takes its wide and ANSI entries.
 * Wide and Ansi call an entry twice: first with no buffer to learn the length, then with a buffer
 * one unit longer. The text is then cut to the count the second call returns.
 */
#include "tests/lexmod/LoadedModule.h"

#include "platform/FileNames.h"
#include "platform/System.h"

namespace lexmodtest {

std::string ModulePath(std::string_view name) {
  const std::string program = platform::GetModuleFileName();
  // Everything up to and including the last backslash of the program's drive-form path is its
  // folder.
  return program.substr(0, program.rfind('\\') + 1) + std::string(name) + std::string(platform::kLibrarySuffix);
}

LoadedModule::LoadedModule(std::string_view name)
    : library_(platform::DynamicLibrary::Load(ModulePath(name), &error_)) {
  // If loading fails, error_ holds the reason and both entries stay null.
  if (library_ == nullptr) return;
  wide_ = reinterpret_cast<lexmod::LsWideFunction>(library_->Symbol(lexmod::kLsWideName));
  ansi_ = reinterpret_cast<lexmod::LsAnsiFunction>(library_->Symbol(lexmod::kLsAnsiName));
}

std::u16string LoadedModule::Wide(std::uint16_t id) const {
  const std::size_t length = wide_(id, nullptr, 0);
  std::u16string text(length + 1, u'\0');
  text.resize(wide_(id, text.data(), text.size()));
  return text;
}

std::string LoadedModule::Ansi(std::uint16_t id) const {
  const std::size_t length = ansi_(id, nullptr, 0);
  std::string text(length + 1, '\0');
  text.resize(ansi_(id, text.data(), text.size()));
  return text;
}

}  // namespace lexmodtest
