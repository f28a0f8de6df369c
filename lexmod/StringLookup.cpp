/*
 * Looks up a module's entry by number with a binary search over StringTable(), which must be
 * sorted by unique id; an absent number gives null.
 */
#include <algorithm>

#include "lexmod/StringTable.h"

namespace lexmod {

const StringEntry* FindString(std::uint16_t id) {
  const auto table = StringTable();
  const auto found = std::lower_bound(table.begin(), table.end(), id,
                                      [](const StringEntry& entry, std::uint16_t key) { return entry.id < key; });
  return found != table.end() && found->id == id ? &*found : nullptr;
}

}  // namespace lexmod
