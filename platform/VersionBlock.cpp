// The version block (VS_VERSIONINFO): a tree of nodes, each with a length, a value
// length, a type, a UTF-16 key and a value, children following the value; every part
// starts on a 32-bit boundary of the block.
#include <algorithm>
#include <utility>

#include "platform/Encoding.h"
#include "platform/VersionBlock.h"

namespace platform {

namespace {

constexpr std::size_t kNodeHeader = 6;  // wLength, wValueLength, wType
constexpr std::size_t kFixedFileInfoSize = 13 * 4;

constexpr std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// UTF-16 characters from offset up to the first NUL or end; terminated tells whether
// a NUL was found, next is the offset after it.
std::u16string ReadText(std::string_view bytes, std::size_t offset, std::size_t end, bool* terminated = nullptr,
                        std::size_t* next = nullptr) {
  std::u16string text;
  std::size_t pos = offset;
  bool found = false;
  for (; pos + 2 <= end; pos += 2) {
    const char16_t c = Le16(bytes, pos);
    if (c == 0) {
      found = true;
      pos += 2;
      break;
    }
    text += c;
  }
  if (terminated) *terminated = found;
  if (next) *next = pos;
  return text;
}

struct Node {
  std::string key;
  std::size_t valueBegin = 0;  // the value runs up to valueEnd (clamped to the node)
  std::size_t valueEnd = 0;
  std::size_t childrenBegin = 0;
  std::size_t end = 0;  // the node's end; the next sibling starts at Align4(end)
};

// The node at offset, which must lie within [offset, limit).
std::optional<Node> ReadNode(std::string_view block, std::size_t offset, std::size_t limit) {
  if (offset + kNodeHeader > limit) return std::nullopt;
  const std::size_t length = Le16(block, offset);
  if (length < kNodeHeader || offset + length > limit) return std::nullopt;
  Node node;
  node.end = offset + length;
  const std::uint16_t valueLength = Le16(block, offset + 2);
  const bool isText = Le16(block, offset + 4) == 1;
  bool terminated = false;
  std::size_t afterKey = 0;
  node.key = Utf16ToUtf8(ReadText(block, offset + kNodeHeader, node.end, &terminated, &afterKey));
  if (!terminated) return std::nullopt;
  node.valueBegin = std::min(Align4(afterKey), node.end);
  // A text value's length counts characters, a binary value's bytes.
  const std::size_t valueBytes = isText ? std::size_t{valueLength} * 2 : valueLength;
  node.valueEnd = std::min(node.valueBegin + valueBytes, node.end);
  node.childrenBegin = std::min(Align4(node.valueBegin + valueBytes), node.end);
  return node;
}

// Calls visit for every child of a node that can be read; a damaged child ends the list.
template <typename Visit>
void ForEachChild(std::string_view block, const Node& parent, Visit visit) {
  std::size_t offset = parent.childrenBegin;
  while (const auto child = ReadNode(block, offset, parent.end)) {
    visit(*child);
    offset = Align4(child->end);
  }
}

std::optional<FixedFileInfo> ReadFixedInfo(std::string_view block, const Node& root) {
  if (root.valueEnd - root.valueBegin < kFixedFileInfoSize) return std::nullopt;
  std::uint32_t fields[13];
  for (std::size_t i = 0; i < 13; ++i) fields[i] = Le32(block, root.valueBegin + 4 * i);
  if (fields[0] != kFixedFileInfoSignature) return std::nullopt;
  return FixedFileInfo{fields[0], fields[1], fields[2],  fields[3],  fields[4],  fields[5], fields[6],
                       fields[7], fields[8], fields[9], fields[10], fields[11], fields[12]};
}

void ReadStringTables(std::string_view block, const Node& stringFileInfo, VersionResource& resource) {
  ForEachChild(block, stringFileInfo, [&](const Node& table) {
    VersionStringTable parsed{table.key, {}};
    ForEachChild(block, table, [&](const Node& entry) {
      // The text runs to its NUL, whatever its stated length.
      parsed.strings.push_back({entry.key, Utf16ToUtf8(ReadText(block, entry.valueBegin, entry.end))});
    });
    resource.stringTables.push_back(std::move(parsed));
  });
}

void ReadTranslations(std::string_view block, const Node& varFileInfo, VersionResource& resource) {
  ForEachChild(block, varFileInfo, [&](const Node& var) {
    if (var.key != "Translation") return;
    for (std::size_t pos = var.valueBegin; pos + 4 <= var.valueEnd; pos += 4)
      resource.translations.push_back({Le16(block, pos), Le16(block, pos + 2)});
  });
}

}  // namespace

std::optional<VersionResource> ParseVersionBlock(std::string_view block) {
  const auto root = ReadNode(block, 0, block.size());
  if (!root || root->key != "VS_VERSION_INFO") return std::nullopt;
  VersionResource resource;
  resource.fixed = ReadFixedInfo(block, *root);
  ForEachChild(block, *root, [&](const Node& child) {
    if (child.key == "StringFileInfo")
      ReadStringTables(block, child, resource);
    else if (child.key == "VarFileInfo")
      ReadTranslations(block, child, resource);
  });
  return resource;
}

}  // namespace platform
