/*
 * Reads a host project from JSON text or from a file into a HostProject, checking the type of
 * every member it uses and naming the faulty place in any error. Parse walks the top-level members
 * in a fixed order, and a member that is absent or null leaves the struct's default. Member, Text
 * and Number are the checking helpers; each throws ProjectError with a path such as
 * "articles.X.field". ParseHostProject catches these and the JSON parser's own exceptions and
 * turns them into an empty result with the message, and LoadHostProject reads the bytes first and
 * puts the path before any message.
 */
#include "host/HostProject.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

#include "platform/FileSystem.h"

namespace tabulexhost {

namespace {

using nlohmann::json;

// A fault in the document, named by where it is.
class ProjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A missing member gives a shared null value instead of throwing, so callers treat absent and null
// alike. Only a container that is not an object is an error here.
const json& Member(const json& object, const char* name, const std::string& where) {
  static const json none;
  if (!object.is_object()) throw ProjectError(where + " must be an object");
  const auto found = object.find(name);
  return found == object.end() ? none : *found;
}

// Null becomes the empty text, so a text member may be left out or set to null.
std::string Text(const json& value, const std::string& where) {
  if (value.is_null()) return "";
  if (!value.is_string()) throw ProjectError(where + " must be a text");
  return value.get<std::string>();
}

std::int32_t Number(std::string_view text, const std::string& where) {
  std::int32_t value = 0;
  // from_chars must consume the whole text and fit an int32. For example, "81" gives 81, while "81
  // ", "8x", "" and "99999999999" are all rejected.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw ProjectError(where + ": '" + std::string(text) + "' is not a field code");
  }
  return value;
}

// "63" is field 63 with flags 0, "81/512" field 81 with flags 512.
FieldKey ParseFieldKey(const std::string& key, const std::string& where) {
  // Only the first slash splits the key, so in "81/512/3" the flags part "512/3" fails in Number.
  const std::size_t slash = key.find('/');
  if (slash == std::string::npos) return {Number(key, where), 0};
  return {Number(std::string_view(key).substr(0, slash), where), Number(std::string_view(key).substr(slash + 1), where)};
}

HostProject Parse(const json& document) {
  HostProject project;
  const json& info = Member(document, "project", "the document");
  if (!info.is_null()) {
    const json& open = Member(info, "open", "project");
    if (!open.is_null() && !open.is_boolean()) throw ProjectError("project.open must be true or false");
    // A project that does not say otherwise counts as open.
    project.open = open.is_null() || open.get<bool>();
    project.fileName = Text(Member(info, "fileName", "project"), "project.fileName");
    project.infoText = Text(Member(info, "infoText", "project"), "project.infoText");
  }
  const json& window = Member(document, "mainWindow", "the document");
  if (!window.is_null()) {
    // Only non-negative integers pass, so -1 and 1.5 are rejected.
    if (!window.is_number_unsigned()) throw ProjectError("mainWindow must be a number of 0 or more");
    project.mainWindow = window.get<std::uintptr_t>();
  }
  const json& fields = Member(document, "articleFields", "the document");
  if (!fields.is_null() && !fields.is_array()) throw ProjectError("articleFields must be a list of texts");
  // An absent list is the null value, whose size is 0, so the loop adds nothing.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    project.articleFields.push_back(Text(fields[i], "articleFields[" + std::to_string(i) + "]"));
  }
  const json& articles = Member(document, "articles", "the document");
  if (!articles.is_null() && !articles.is_object()) throw ProjectError("articles must be an object");
  for (const auto& [partNumber, record] : articles.items()) {
    const std::string where = "articles." + partNumber;
    if (!record.is_object()) throw ProjectError(where + " must be an object");
    // operator[] creates the record. Because Article compares names without case, "Type" and
    // "TYPE" land in one entry, and the value read last wins.
    Article& article = project.articles[partNumber];
    for (const auto& [field, value] : record.items()) article[field] = Text(value, where + "." + field);
  }
  const json& components = Member(document, "components", "the document");
  if (!components.is_null() && !components.is_array()) throw ProjectError("components must be a list");
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string where = "components[" + std::to_string(i) + "]";
    if (!components[i].is_object()) throw ProjectError(where + " must be an object");
    Component& component = project.components.emplace_back();
    for (const auto& [key, value] : components[i].items()) {
      // Keys that parse to the same code and flags, such as "63" and "063", share one field, and
      // the value read last wins.
      component.fields[ParseFieldKey(key, where)] = Text(value, where + "." + key);
    }
  }
  const json& failures = Member(document, "failures", "the document");
  if (!failures.is_null() && !failures.is_object()) throw ProjectError("failures must be an object");
  for (const auto& [operation, failure] : failures.items()) {
    const std::string where = "failures." + operation;
    // Member throws when a failure entry is not an object, so each entry must be an object even if
    // it is empty.
    const json& after = Member(failure, "after", where);
    if (!after.is_null() && !after.is_number_unsigned()) throw ProjectError(where + ".after must be a number of 0 or more");
    // Without "after" the operation fails on its first call, and without "message" its text is
    // empty.
    project.failures[operation] = {after.is_null() ? 0 : after.get<std::int64_t>(),
                                   Text(Member(failure, "message", where), where + ".message")};
  }
  return project;
}

}  // namespace

std::optional<HostProject> ParseHostProject(std::string_view text, std::string* error) {
  try {
    return Parse(json::parse(text));
  } catch (const std::exception& fault) {  // the parser's errors and ProjectError
    if (error) *error = fault.what();
    return std::nullopt;
  }
}

std::optional<HostProject> LoadHostProject(const std::string& path, std::string* error) {
  platform::ErrorCode code = platform::error::kSuccess;
  const std::optional<std::string> bytes = platform::ReadFileBytes(path, &code);
  if (!bytes) {
    if (error) *error = path + ": " + platform::ErrorMessage(code);
    return std::nullopt;
  }
  std::optional<HostProject> project = ParseHostProject(*bytes, error);
  // A parse error gets the path in front of it, e.g. "P.json: articles must be an object".
  if (!project && error) *error = path + ": " + *error;
  return project;
}

}  // namespace tabulexhost
