// position_table.h - the positions of a list's entries, found by a hash of
// each (the writer's names, the conversion's link targets).
//
// Open addressing with linear probing, a slot of 8 bytes (an entry's
// position plus one, 0 empty, and the high half of its hash), grown at half
// full: the lists hold tens of thousands of entries, and a hash map's node
// would be a heap block for each. A look-up reads an entry only where the
// halves agree: most look-ups of names not yet added pass over a few slots
// and touch no entry at all.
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
    const uint32_t tag = Tag(hash);
    for (size_t at = hash & Mask(); slots_[at].position; at = (at + 1) & Mask())
      if (slots_[at].tag == tag && is(slots_[at].position - 1)) {
        *position = slots_[at].position - 1;
        return true;
      }
    return false;
  }

  // Adds the last of the list's `count` entries; hashOf(position) gives
  // an entry's hash (all are placed again when the table grows).
  template <class HashOf>
  void Add(size_t count, HashOf hashOf) {
    if (count * 2 > slots_.size()) {
      std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)).swap(slots_);
      for (uint32_t i = 0; i < count; ++i) Place(hashOf(i), i);
      return;
    }
    Place(hashOf(uint32_t(count - 1)), uint32_t(count - 1));
  }

 private:
  struct Slot {
    uint32_t position = 0;  // plus one; 0: empty
    uint32_t tag = 0;
  };
  // (the slot is picked by the low bits of the hash)
  static uint32_t Tag(size_t hash) { return uint32_t(uint64_t(hash) >> 32); }
  size_t Mask() const { return slots_.size() - 1; }
  void Place(size_t hash, uint32_t position) {
    size_t at = hash & Mask();
    while (slots_[at].position) at = (at + 1) & Mask();
    slots_[at] = Slot{position + 1, Tag(hash)};
  }
  std::vector<Slot> slots_;
};

}  // namespace twpdf
