#pragma once
// A hash index of names compared without regard to case. It maps a name to a position in
// a list its owner keeps; the names themselves stay in that list (nameAt(position) gives
// one). One flat array with open addressing: no allocation per name, and lookups touch
// little memory, so a hundred thousand keys load and read in linear time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/CaseFold.h"

namespace platform {

class NoCaseIndex {
 public:
  template <class NameAt>
  std::optional<std::size_t> Find(std::string_view name, const NameAt& nameAt) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t hash = Hash(name);
    for (std::size_t i = hash & Mask(); slots_[i].position != 0; i = (i + 1) & Mask()) {
      if (slots_[i].hash == hash && EqualsNoCase(nameAt(slots_[i].position - 1), name)) return slots_[i].position - 1;
    }
    return std::nullopt;
  }

  // Adds a name at a position; true when the name is new. When it is there already, its
  // position is replaced (replace) or kept, and *held (when given) is the position it had.
  template <class NameAt>
  bool Add(std::string_view name, std::size_t position, bool replace, const NameAt& nameAt,
           std::size_t* held = nullptr) {
    if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
    const std::uint32_t hash = Hash(name);
    std::size_t i = hash & Mask();
    for (; slots_[i].position != 0; i = (i + 1) & Mask()) {
      if (slots_[i].hash == hash && EqualsNoCase(nameAt(slots_[i].position - 1), name)) {
        if (held) *held = slots_[i].position - 1;
        if (replace) slots_[i].position = static_cast<std::uint32_t>(position + 1);
        return false;
      }
    }
    slots_[i] = {hash, static_cast<std::uint32_t>(position + 1)};
    ++count_;
    return true;
  }

  std::size_t Size() const { return count_; }

  void Clear() {
    slots_.clear();
    count_ = 0;
  }

  // Makes room for count names at once: adding them then never rehashes the table
  // (each rehash scatters every name again across a larger table).
  void Reserve(std::size_t count) {
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while ((count + 1) * 4 > size * 3) size *= 2;
    if (size > slots_.size()) Rehash(size);
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t position;  // position + 1; 0 marks an empty slot
  };

  static std::uint32_t Hash(std::string_view name) { return static_cast<std::uint32_t>(HashNoCase(name)); }
  std::size_t Mask() const { return slots_.size() - 1; }

  void Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }

  // The stored hashes place the names again without reading them.
  void Rehash(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{0, 0});
    for (const Slot& slot : old) {
      if (slot.position == 0) continue;
      std::size_t i = slot.hash & Mask();
      while (slots_[i].position != 0) i = (i + 1) & Mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two long, at most three quarters full
  std::size_t count_ = 0;
};

}  // namespace platform
