#pragma once
// The registry store's file format: a registry export ("Windows Registry Editor
// Version 5.00") of one root key, saved in UTF-8, read in UTF-8 or UTF-16.
// Nothing read is lost: a line the store does not understand stays where it was, in its
// key, or, outside the root's keys, before them.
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
  // A value, or (when `kept` is not empty) lines kept as read: one line, or the lines of
  // a value continued with trailing backslashes, joined with "\n".
  struct Entry {
    std::string name;
    RegistryValue value;
    std::string kept;

    bool operator==(const Entry&) const = default;
  };
  using Entries = std::vector<Entry>;
  using Children = std::map<std::string, std::unique_ptr<RegistryNode>>;

  explicit RegistryNode(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }          // as first written
  const Entries& AllEntries() const { return entries_; }     // in the order written
  const Children& AllChildren() const { return children_; }  // by folded name

  RegistryNode* Child(const std::string& name) const;
  RegistryNode* AddChild(const std::string& name);  // the existing one when present
  bool RemoveChild(const std::string& name);
  const RegistryValue* Value(const std::string& name) const;
  void SetValue(const std::string& name, RegistryValue value);  // keeps an existing position
  bool DeleteValue(const std::string& name);
  void Keep(std::string lines);

  bool operator==(const RegistryNode& other) const;

 private:
  std::string name_;
  Entries entries_;
  std::unordered_map<std::string, std::size_t> valueIndex_;  // folded name -> position
  Children children_;
};

struct RegistryFile {
  explicit RegistryFile(const std::string& rootName) : root(rootName) {}

  RegistryNode root;
  // The lines before the first section, then every section that names no key of the
  // root (another root's, a deletion, a damaged header) with its lines, in file order.
  std::vector<std::string> kept;

  bool operator==(const RegistryFile&) const = default;
};

// Reads a file of rootName's keys: UTF-8 (with or without a byte-order mark), or
// UTF-16 with its mark.
RegistryFile ParseRegistryFile(std::string_view bytes, const std::string& rootName);
// UTF-8; the kept lines first, then the keys sorted without regard to case, values in
// the order written.
std::string FormatRegistryFile(const RegistryFile& file);

}  // namespace platform::posix
