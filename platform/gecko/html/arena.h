// arena.h - memory for many objects that die together.
//
// A page's document nodes and layout boxes are made by the ten thousand and
// all freed at once when the page is done. Taken one by one from the heap,
// each size among them holds memory of its own after the page, for good;
// from an arena they sit side by side in a few chunks, which go back whole.
// The chunks grow with the arena (4 KB, doubling up to 256 KB), so a short
// page takes little and a long one few chunks.
//
// The arena only hands out memory: whoever makes an object in it calls the
// object's destructor before the arena goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

namespace tw {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    while (chunk_) {
      Chunk* prev = chunk_->prev;
      ::operator delete(chunk_);
      chunk_ = prev;
    }
  }

  // Room for `bytes`, aligned to `align` (a power of two, at most kAlign);
  // throws std::bad_alloc as new does.
  void* allocate(std::size_t bytes, std::size_t align = kAlign) {
    std::size_t pad = std::size_t(-reinterpret_cast<std::uintptr_t>(next_)) & (align - 1);
    if (bytes + pad > std::size_t(end_ - next_)) {
      Grow(bytes);
      pad = 0;  // a chunk's room starts at kAlign
    }
    void* p = next_ + pad;
    next_ += pad + bytes;
    return p;
  }

  // Calls f(first, last) for the bytes handed out of each chunk, the newest
  // chunk first: an arena of objects of one size made one after another
  // holds them side by side from `first` on (their owner walks them so to
  // destroy them).
  template <class F>
  void ForEachRun(F f) const {
    for (const Chunk* c = chunk_; c; c = c->prev)
      f(reinterpret_cast<const char*>(c + 1), c == chunk_ ? next_ : c->used);
  }

  // Gives back the chunk whose handed-out bytes start at `first` (as
  // ForEachRun names it), before the arena goes; nothing in it may be used
  // again. The newest chunk, which hands out the next bytes, stays: false
  // then, and when no chunk starts there.
  bool ReleaseChunk(const char* first) {
    for (Chunk** link = &chunk_; *link; link = &(*link)->prev) {
      Chunk* c = *link;
      if (reinterpret_cast<const char*>(c + 1) != first) continue;
      if (c == chunk_) return false;
      *link = c->prev;
      ::operator delete(c);
      return true;
    }
    return false;
  }

  // Whether p lies in the bytes handed out of a chunk still held.
  bool Holds(const void* p) const {
    const char* c = static_cast<const char*>(p);
    const std::less<const char*> before;
    bool in = false;
    ForEachRun(
        [&](const char* first, const char* last) { in = in || (!before(c, first) && before(c, last)); });
    return in;
  }

  // Objects are packed at their own alignment: a page's nodes and boxes
  // hold pointers, not vector types.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    static_assert(alignof(T) <= kAlign, "the arena aligns to kAlign at most");
    return new (allocate(sizeof(T), alignof(T))) T(static_cast<Args&&>(args)...);
  }

 private:
  static constexpr std::size_t kAlign = 16;
  static constexpr std::size_t kFirstChunk = 4096, kLargestChunk = 256 * 1024, kHeapHeader = 64;
  struct alignas(kAlign) Chunk {
    Chunk* prev;
    char* used;  // the end of what was handed out, once a newer chunk follows
  };

  void Grow(std::size_t bytes) {
    // A little under the power of two, for the heap's own header of a
    // larger block.
    std::size_t size = nextSize_ - kHeapHeader;
    if (nextSize_ < kLargestChunk) nextSize_ *= 2;
    if (size < bytes + sizeof(Chunk)) size = bytes + sizeof(Chunk);
    Chunk* c = static_cast<Chunk*>(::operator new(size));
    if (chunk_) chunk_->used = next_;
    c->prev = chunk_;
    chunk_ = c;
    next_ = reinterpret_cast<char*>(c + 1);
    end_ = reinterpret_cast<char*>(c) + size;
  }

  Chunk* chunk_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextSize_ = kFirstChunk;
};

}  // namespace tw
