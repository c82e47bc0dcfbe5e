// heap_hooks.h - asks the program's heap (small_block_heap.h) to give
// memory back, when the program has that heap: the libraries that ask are
// also linked into programs that run on the runtime's heap.
#pragma once

#include <windows.h>

namespace tw {
namespace heap {

namespace detail {
inline unsigned long long CallExported(const char* name) {
  using Call = unsigned long long (*)();
  const Call f = reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(nullptr), name)));
  return f ? f() : 0;
}
}  // namespace detail

// SmallBlockHeapTrim, else nothing: the bytes given back.
inline unsigned long long TrimFreeRuns() { return detail::CallExported("SmallBlockHeapTrim"); }

// SmallBlockHeapReleaseKept, else nothing: the bytes given back.
inline unsigned long long ReleaseKeptBlocks() { return detail::CallExported("SmallBlockHeapReleaseKept"); }

}  // namespace heap
}  // namespace tw
