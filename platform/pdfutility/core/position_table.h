// position_table.h - the positions of a list's entries, found by a hash of
// each (the writer's names, the conversion's link targets).
//
// Open addressing with linear probing, a slot of 4 bytes (an entry's
// position plus one, 0 empty), grown at half full: the lists hold tens of
// thousands of entries, and a hash map's node would be a heap block for
// each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace twpdf {

class PositionTable {
 public:
  // The first position added under `hash` for which is(position) holds.
  template <class Is>
  bool Find(size_t hash, Is is, uint32_t* position) const {
    if (slots_.empty()) return false;
    for (size_t at = hash & Mask(); slots_[at]; at = (at + 1) & Mask())
      if (is(slots_[at] - 1)) {
        *position = slots_[at] - 1;
        return true;
      }
    return false;
  }

  // Adds the last of the list's `count` entries; hashOf(position) gives
  // an entry's hash (all are placed again when the table grows).
  template <class HashOf>
  void Add(size_t count, HashOf hashOf) {
    if (count * 2 > slots_.size()) {
      std::vector<uint32_t>(std::max<size_t>(64, slots_.size() * 2), 0).swap(slots_);
      for (uint32_t i = 0; i < count; ++i) Place(hashOf(i), i);
      return;
    }
    Place(hashOf(uint32_t(count - 1)), uint32_t(count - 1));
  }

 private:
  size_t Mask() const { return slots_.size() - 1; }
  void Place(size_t hash, uint32_t position) {
    size_t at = hash & Mask();
    while (slots_[at]) at = (at + 1) & Mask();
    slots_[at] = position + 1;
  }
  std::vector<uint32_t> slots_;
};

}  // namespace twpdf
