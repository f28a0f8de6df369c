#pragma once
// The registry store's file format: a registry export ("Windows Registry Editor
// Version 5.00") of one root key, in UTF-8.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Registry.h"

namespace platform::posix {

class RegistryNode {
 public:
  using Values = std::vector<std::pair<std::string, RegistryValue>>;
  using Children = std::map<std::string, std::unique_ptr<RegistryNode>>;

  explicit RegistryNode(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }          // as first written
  const Values& AllValues() const { return values_; }        // in the order written
  const Children& AllChildren() const { return children_; }  // by folded name

  RegistryNode* Child(const std::string& name) const;
  RegistryNode* AddChild(const std::string& name);  // the existing one when present
  bool RemoveChild(const std::string& name);
  const RegistryValue* Value(const std::string& name) const;
  void SetValue(const std::string& name, RegistryValue value);  // keeps an existing position
  bool DeleteValue(const std::string& name);

 private:
  std::string name_;
  Values values_;
  std::unordered_map<std::string, std::size_t> valueIndex_;  // folded name -> position
  Children children_;
};

// Reads a file of rootName's keys. Lines that cannot be read are skipped, and so are
// sections of other roots; whatever can be read is kept.
RegistryNode ParseRegistryFile(std::string_view text, const std::string& rootName);
// Keys sorted without regard to case, values in the order written.
std::string FormatRegistryFile(const RegistryNode& root, const std::string& rootName);

}  // namespace platform::posix
