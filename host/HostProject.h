#pragma once
// The stand-in host's project: what a CAD project offers the plug-in (its component
// list with field values by code and flags, the article database, the project's file
// name and info text), read from a JSON file (see README.md), and failures to inject
// into named host operations.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Text.h"

namespace tabulexhost {

struct FieldKey {
  std::int32_t code = 0;
  std::int32_t flags = 0;
  auto operator<=>(const FieldKey&) const = default;
};

struct Component {
  std::map<FieldKey, std::string> fields;
};

struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return core::CompareNoCase(a, b) < 0; }
};

// An article record: field name (without regard to case) to value.
using Article = std::map<std::string, std::string, NoCaseLess>;

// A host operation that fails after a number of successful calls.
struct Failure {
  std::int64_t after = 0;
  std::string message;
};

struct HostProject {
  bool open = true;
  std::string fileName;
  std::string infoText;
  std::uintptr_t mainWindow = 0;
  std::vector<std::string> articleFields;     // "GetTableComponentsFields"
  std::map<std::string, Article> articles;    // by part number
  std::vector<Component> components;
  std::map<std::string, Failure> failures;    // by operation name
};

// Empty, with *error naming the fault, when the text is not a valid project.
std::optional<HostProject> ParseHostProject(std::string_view json, std::string* error);
// path: Windows form.
std::optional<HostProject> LoadHostProject(const std::string& path, std::string* error);

}  // namespace tabulexhost
