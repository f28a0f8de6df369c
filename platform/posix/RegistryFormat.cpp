#include "platform/posix/RegistryFormat.h"

#include <cstdio>
#include <optional>

#include "platform/posix/CaseFold.h"

namespace platform::posix {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Besides the format's own \\ and \", line breaks are escaped so that every entry
// stays on its line.
void AppendQuoted(std::string* out, std::string_view text) {
  out->push_back('"');
  const char* chunk = text.data();
  const char* const end = text.data() + text.size();
  for (const char* p = chunk; p != end; ++p) {
    const char c = *p;
    if (c != '\\' && c != '"' && c != '\n' && c != '\r') continue;
    out->append(chunk, p);
    out->push_back('\\');
    out->push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : c);
    chunk = p + 1;
  }
  out->append(chunk, end);
  out->push_back('"');
}

// Reads a quoted text starting at line[*pos] == '"'; *pos ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t* pos) {
  std::string text;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* chunk = begin + *pos + 1;
  for (const char* p = chunk; p != end; ++p) {
    if (*p == '"') {
      text.append(chunk, p);
      *pos = static_cast<std::size_t>(p + 1 - begin);
      return text;
    }
    if (*p == '\\' && p + 1 != end) {
      text.append(chunk, p);
      ++p;
      text.push_back(*p == 'n' ? '\n' : *p == 'r' ? '\r' : *p);
      chunk = p + 1;
    }
  }
  return std::nullopt;  // unterminated
}

std::optional<RegistryValue> ReadData(std::string_view data) {
  while (!data.empty() && (data.back() == ' ' || data.back() == '\t')) data.remove_suffix(1);
  RegistryValue value;
  if (!data.empty() && data.front() == '"') {
    std::size_t pos = 0;
    auto text = ReadQuoted(data, &pos);
    if (!text || pos != data.size()) return std::nullopt;
    value.kind = RegistryValue::Kind::kString;
    value.text = std::move(*text);
    return value;
  }
  constexpr std::string_view kDword = "dword:";
  if (data.size() <= kDword.size() || data.size() > kDword.size() + 8 || data.substr(0, kDword.size()) != kDword)
    return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : data.substr(kDword.size())) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<std::uint32_t>(digit);
  }
  value.kind = RegistryValue::Kind::kDword;
  value.dword = number;
  return value;
}

// "name"=data or @=data.
void ReadValueLine(std::string_view line, RegistryNode* key) {
  std::size_t pos = 1;
  std::string name;
  if (line.front() == '"') {
    pos = 0;
    auto quoted = ReadQuoted(line, &pos);
    if (!quoted) return;
    name = std::move(*quoted);
  }
  if (pos >= line.size() || line[pos] != '=') return;
  if (auto value = ReadData(line.substr(pos + 1))) key->SetValue(name, std::move(*value));
}

// [ROOT\a\b]: the key it names, created as needed; nullptr for another root.
RegistryNode* ReadSectionLine(std::string_view path, const std::string& rootName, RegistryNode* root) {
  std::vector<std::string> names;
  while (!path.empty()) {
    const auto separator = path.find('\\');
    if (separator != 0) names.emplace_back(path.substr(0, separator));
    path = separator == std::string_view::npos ? std::string_view() : path.substr(separator + 1);
  }
  if (names.empty() || !EqualsIgnoringCase(names.front(), rootName)) return nullptr;
  RegistryNode* key = root;
  for (std::size_t i = 1; i < names.size(); ++i) key = key->AddChild(names[i]);
  return key;
}

void FormatKey(const RegistryNode& key, const std::string& path, bool isRoot, std::string* out) {
  if (!isRoot || !key.AllValues().empty()) {
    out->append("[").append(path).append("]\n");
    for (const auto& [name, value] : key.AllValues()) {
      if (name.empty())
        out->push_back('@');
      else
        AppendQuoted(out, name);
      out->push_back('=');
      if (value.kind == RegistryValue::Kind::kDword) {
        char number[16];
        std::snprintf(number, sizeof number, "%08x", value.dword);
        out->append("dword:").append(number);
      } else {
        AppendQuoted(out, value.text);
      }
      out->push_back('\n');
    }
    out->push_back('\n');
  }
  for (const auto& [folded, child] : key.AllChildren()) FormatKey(*child, path + "\\" + child->Name(), false, out);
}

}  // namespace

RegistryNode* RegistryNode::Child(const std::string& childName) const {
  const auto it = children_.find(FoldCase(childName));
  return it == children_.end() ? nullptr : it->second.get();
}

RegistryNode* RegistryNode::AddChild(const std::string& childName) {
  auto& child = children_[FoldCase(childName)];
  if (!child) child = std::make_unique<RegistryNode>(childName);
  return child.get();
}

bool RegistryNode::RemoveChild(const std::string& childName) { return children_.erase(FoldCase(childName)) > 0; }

const RegistryValue* RegistryNode::Value(const std::string& valueName) const {
  const auto it = valueIndex_.find(FoldCase(valueName));
  return it == valueIndex_.end() ? nullptr : &values_[it->second].second;
}

void RegistryNode::SetValue(const std::string& valueName, RegistryValue value) {
  const auto [it, added] = valueIndex_.try_emplace(FoldCase(valueName), values_.size());
  if (added)
    values_.emplace_back(valueName, std::move(value));
  else
    values_[it->second].second = std::move(value);
}

bool RegistryNode::DeleteValue(const std::string& valueName) {
  const auto it = valueIndex_.find(FoldCase(valueName));
  if (it == valueIndex_.end()) return false;
  const std::size_t position = it->second;
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(position));
  valueIndex_.erase(it);
  for (auto& [folded, index] : valueIndex_)
    if (index > position) --index;
  return true;
}

RegistryNode ParseRegistryFile(std::string_view text, const std::string& rootName) {
  RegistryNode root(rootName);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  RegistryNode* key = nullptr;  // values before the first section belong nowhere
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line == kHeader || line.front() == ';') continue;
    if (line.front() == '[') {
      key = line.back() == ']' ? ReadSectionLine(line.substr(1, line.size() - 2), rootName, &root) : nullptr;
    } else if (key && (line.front() == '"' || line.front() == '@')) {
      ReadValueLine(line, key);
    }
  }
  return root;
}

std::string FormatRegistryFile(const RegistryNode& root, const std::string& rootName) {
  std::string out(kHeader);
  out.append("\n\n");
  FormatKey(root, rootName, true, &out);
  return out;
}

}  // namespace platform::posix
