// small_block_heap.cpp - the program's operator new and delete.
//
// A conversion makes millions of small blocks (DOM nodes and their strings,
// computed styles, boxes, text runs) and frees most of them page by page.
// The system heap takes a lock and searches its free lists for every one of
// them; here a block of up to kMaxSmall bytes comes from a list per size
// class instead (16-byte steps up to 128 bytes, then four classes to each
// doubling: 28 classes), carved from 64 KB runs of one reserved address
// range. A run serves one class for good: with few classes, the sizes a
// program seldom asks for do not each hold runs barely used, and the
// classes' busiest moments, which come at different times, leave less
// memory idle in between (a block wastes up to a fifth of itself for it).
// A freed block goes back to its class's list, so the next page reuses the
// memory of the last one and the process's size follows its largest page,
// as with the system heap. Larger blocks are whole pages of another range,
// and every block goes to malloc or has pages of its own once its range is
// used up or could not be reserved (see LargeAlloc); delete tells the small
// ones by the address.
//
// Several threads lay pages out at once: each keeps a small cache of free
// blocks per class, filled from and given back to the shared lists a batch
// at a time, and a span of fresh memory per class that it cuts into blocks
// as they are asked for, so that most calls take no lock at all. A block freed on
// another thread than the one that made it goes to the freeing thread's
// cache. What a thread's cache holds goes back to the shared lists when the
// thread ends.
#include "small_block_heap.h"

#include <windows.h>
#include <intrin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kGrain = 16;  // the alignment operator new owes its callers
constexpr size_t kMaxSmall = 4096;
constexpr size_t Log2(size_t n) { return n > 1 ? 1 + Log2(n / 2) : 0; }
constexpr size_t kFineMax = 128;  // sizes up to it: one class per kGrain
constexpr size_t kFineClasses = kFineMax / kGrain;
constexpr size_t kStepsPerDoubling = 4;  // above it
constexpr size_t kFineLog = Log2(kFineMax), kStepLog = Log2(kStepsPerDoubling);
constexpr size_t kClasses = kFineClasses + (Log2(kMaxSmall) - kFineLog) * kStepsPerDoubling;
constexpr size_t kRunBytes = 64 * 1024;
static_assert(size_t(1) << kFineLog == kFineMax && size_t(1) << kStepLog == kStepsPerDoubling &&
                  kFineMax / kStepsPerDoubling >= kGrain && kClasses < 256,
              "classes are counted in doublings, and a run's class fits in a byte");

// The class of a request of n bytes (at most kMaxSmall), and the size of its
// blocks.
inline size_t ClassOf(size_t n) {
  if (n <= kFineMax) return n == 0 ? 0 : (n - 1) / kGrain;
  const size_t m = n - 1;
  const unsigned log = 63u - unsigned(__builtin_clzll(m));  // m in [2^log, 2^(log+1))
  return kFineClasses + (log - kFineLog) * kStepsPerDoubling + ((m - (size_t(1) << log)) >> (log - kStepLog));
}
constexpr size_t ComputeClassSize(size_t c) {
  if (c < kFineClasses) return (c + 1) * kGrain;
  const size_t doubling = (c - kFineClasses) / kStepsPerDoubling;
  const size_t step = (c - kFineClasses) % kStepsPerDoubling;
  return (kFineMax << doubling) + (step + 1) * ((kFineMax / kStepsPerDoubling) << doubling);
}
// Blocks moved between a cache and the shared lists at once, and the most a
// cache keeps of a class: about 16 KB and 32 KB of blocks (of the smallest
// classes, the busiest, 256 and 512 blocks: each move takes the lock).
constexpr uint32_t ComputeBatch(size_t c) {
  const size_t n = 16384 / ComputeClassSize(c);
  return uint32_t(n < 4 ? 4 : n > 256 ? 256 : n);
}
// Both looked up, not computed, on every delete: a division there was a
// part of each call's time.
struct ClassTable {
  uint32_t size[kClasses];
  uint32_t batch[kClasses];
};
constexpr ClassTable MakeClassTable() {
  ClassTable t{};
  for (size_t c = 0; c < kClasses; ++c) {
    t.size[c] = uint32_t(ComputeClassSize(c));
    t.batch[c] = ComputeBatch(c);
  }
  return t;
}
constexpr ClassTable kClassTable = MakeClassTable();
inline size_t ClassSize(size_t c) { return kClassTable.size[c]; }
inline uint32_t Batch(size_t c) { return kClassTable.batch[c]; }
constexpr size_t kRangeBytes = size_t(4) << 30;  // reserved, committed a run at a time
constexpr size_t kRuns = kRangeBytes / kRunBytes;

struct FreeBlock {
  FreeBlock* next;
  FreeBlock* nextChain;  // the first block of a chain in Heap::chains: the next chain
};

// Zero-initialised before any constructor runs: usable from the first
// allocation of the process on.
struct Heap {
  std::atomic<char*> base{nullptr};
  bool reserveTried = false;
  size_t runsUsed = 0;
  FreeBlock* freeList[kClasses] = {};
  // Chains of Batch(c) free blocks as threads gave them back, moved whole.
  FreeBlock* chains[kClasses] = {};
  char* next[kClasses] = {};  // the class's newest run: next block never handed out
  char* end[kClasses] = {};
  uint8_t runClass[kRuns] = {};
  // Runs given back to the system (SmallBlockHeapTrim), committed again by
  // NewRun before any run not used yet, for whichever class asks first.
  uint32_t freeRuns[kRuns] = {};
  size_t freeRunCount = 0;
  unsigned long long smallAllocations = 0;
};
Heap g_heap;
std::atomic<unsigned long long> g_largeAllocations{0};

// A thread's own free blocks. Only its thread touches the lists; the count
// of allocations is read by others (SmallBlockHeapAllocations).
struct ThreadCache {
  FreeBlock* list[kClasses];
  uint32_t count[kClasses];
  // A span of a run not yet cut into blocks, handed out from its start once
  // the list is empty: taking fresh memory costs the lock one step, and no
  // block is written before its caller writes it.
  char* spanNext[kClasses];
  char* spanEnd[kClasses];
  std::atomic<unsigned long long> allocations;
  ThreadCache* nextLive;  // in g_live, under the heap's lock
};
// Thread-local slots (a fast one for the look-up, a fiber one whose callback
// runs when a thread ends). Set up by the first allocation, under the lock.
constexpr DWORD kNoSlot = 0xFFFFFFFF;
std::atomic<DWORD> g_tls{kNoSlot};
DWORD g_fls = kNoSlot;
bool g_slotsTried = false;
ThreadCache* g_live = nullptr;
unsigned long long g_retiredAllocations = 0;

// The heap's lock: the system's slim lock. It is held for a few
// instructions, but a thread that holds it may lose its processor (a busy
// machine, a page fault in a fresh run): waiters then sleep until it is
// let go, where a lock that spun and yielded kept them turning (thousands
// of yields a conversion with six layout threads).
// Each on a cache line of its own: the system's release of a slim lock
// takes a lock it keeps by a hash of the lock's address, and two locks that
// meet in it are waited on as one.
alignas(64) SRWLOCK g_heapLock = SRWLOCK_INIT;
// The page arena's (below), apart: the blocks of more than kMaxSmall bytes,
// tens of thousands a conversion, do not queue behind the small blocks'
// refills, nor these behind them.
alignas(64) SRWLOCK g_arenaLock = SRWLOCK_INIT;

template <SRWLOCK* L>
class SlimLock {
 public:
  SlimLock() { AcquireSRWLockExclusive(L); }
  ~SlimLock() { ReleaseSRWLockExclusive(L); }
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;
};
using Lock = SlimLock<&g_heapLock>;
using ArenaLock = SlimLock<&g_arenaLock>;

// A fresh run for class c (the lock held); null when none is left.
char* NewRun(size_t c) {
  char* base = g_heap.base.load(std::memory_order_relaxed);
  if (!base) {
    if (g_heap.reserveTried) return nullptr;
    g_heap.reserveTried = true;
    base = static_cast<char*>(VirtualAlloc(nullptr, kRangeBytes, MEM_RESERVE, PAGE_NOACCESS));
    if (!base) return nullptr;
    g_heap.base.store(base, std::memory_order_release);
  }
  const bool reused = g_heap.freeRunCount > 0;
  if (!reused && g_heap.runsUsed == kRuns) return nullptr;
  const size_t index = reused ? g_heap.freeRuns[g_heap.freeRunCount - 1] : g_heap.runsUsed;
  char* run = base + index * kRunBytes;
  if (!VirtualAlloc(run, kRunBytes, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
  if (reused)
    --g_heap.freeRunCount;
  else
    ++g_heap.runsUsed;
  g_heap.runClass[index] = uint8_t(c);
  return run;
}

// Takes up to |want| single freed blocks of class c, or carves fresh ones,
// onto *list (the lock held); the number given.
uint32_t TakeFreed(size_t c, uint32_t want, FreeBlock** list) {
  const size_t size = ClassSize(c);
  uint32_t got = 0;
  while (got < want) {
    FreeBlock* b = g_heap.freeList[c];
    if (b) {
      g_heap.freeList[c] = b->next;
    } else {
      if (size_t(g_heap.end[c] - g_heap.next[c]) < size) {
        char* run = NewRun(c);
        if (!run) break;
        g_heap.next[c] = run;
        g_heap.end[c] = run + kRunBytes;
      }
      b = reinterpret_cast<FreeBlock*>(g_heap.next[c]);
      g_heap.next[c] += size;
    }
    b->next = *list;
    *list = b;
    ++got;
  }
  return got;
}

void GiveShared(size_t c, FreeBlock* first, FreeBlock* last) {
  last->next = g_heap.freeList[c];
  g_heap.freeList[c] = first;
}

// Refills an empty cache list of class c (the lock held): a chain another
// thread gave back, else single freed blocks, else a span of fresh memory
// of about a batch. False when the range is used up.
bool Refill(ThreadCache* cache, size_t c) {
  const size_t size = ClassSize(c);
  if (FreeBlock* chain = g_heap.chains[c]) {
    g_heap.chains[c] = chain->nextChain;
    cache->list[c] = chain;
    cache->count[c] += Batch(c);
    return true;
  }
  if (g_heap.freeList[c]) {
    cache->count[c] += TakeFreed(c, Batch(c), &cache->list[c]);
    return true;
  }
  if (size_t(g_heap.end[c] - g_heap.next[c]) < size) {
    char* run = NewRun(c);
    if (!run) return false;
    g_heap.next[c] = run;
    g_heap.end[c] = run + kRunBytes;
  }
  const size_t left = size_t(g_heap.end[c] - g_heap.next[c]) / size;
  const size_t take = left < Batch(c) ? left : Batch(c);
  cache->spanNext[c] = g_heap.next[c];
  cache->spanEnd[c] = g_heap.next[c] + take * size;
  g_heap.next[c] += take * size;
  return true;
}

void RetireCache(void* data) {
  ThreadCache* cache = static_cast<ThreadCache*>(data);
  if (!cache) return;
  // Called on the ending thread: what it still frees goes to the shared lists.
  const DWORD tls = g_tls.load(std::memory_order_acquire);
  if (tls != kNoSlot && TlsGetValue(tls) == cache) TlsSetValue(tls, nullptr);
  {
    Lock lock;
    for (size_t c = 0; c < kClasses; ++c) {
      // The span's blocks, cut now, join the list.
      for (char* q = cache->spanNext[c]; q < cache->spanEnd[c]; q += ClassSize(c)) {
        FreeBlock* b = reinterpret_cast<FreeBlock*>(q);
        b->next = cache->list[c];
        cache->list[c] = b;
      }
      FreeBlock* first = cache->list[c];
      if (!first) continue;
      FreeBlock* last = first;
      while (last->next) last = last->next;
      GiveShared(c, first, last);
    }
    g_retiredAllocations += cache->allocations.load(std::memory_order_relaxed);
    for (ThreadCache** p = &g_live; *p; p = &(*p)->nextLive)
      if (*p == cache) {
        *p = cache->nextLive;
        break;
      }
  }
  VirtualFree(cache, 0, MEM_RELEASE);
}

void WINAPI RetireCacheAtThreadEnd(void* data) { RetireCache(data); }

ThreadCache* CacheOfThreadSlow();

// The calling thread's cache, made at its first allocation; null when no
// thread slot can be had (the shared lists are used then). Every new and
// delete asks: the common case, a cache already made, is read in place.
inline ThreadCache* CacheOfThread() {
#if defined(__x86_64__)
  // The first 64 thread-local slots lie in the thread's environment block
  // (at this offset from its start, which GS holds on x64): what
  // TlsGetValue reads, without the call.
  constexpr unsigned long kTebTlsSlots = 0x1480;
  const DWORD tls = g_tls.load(std::memory_order_acquire);
  if (tls < 64)
    if (ThreadCache* cache = reinterpret_cast<ThreadCache*>(__readgsqword(kTebTlsSlots + tls * 8))) return cache;
#endif
  return CacheOfThreadSlow();
}

__attribute__((noinline)) ThreadCache* CacheOfThreadSlow() {
  DWORD tls = g_tls.load(std::memory_order_acquire);
  if (tls == kNoSlot) {
    Lock lock;
    if (!g_slotsTried) {
      g_slotsTried = true;
      const DWORD fls = FlsAlloc(&RetireCacheAtThreadEnd);
      const DWORD fast = fls == FLS_OUT_OF_INDEXES ? TLS_OUT_OF_INDEXES : TlsAlloc();
      if (fast != TLS_OUT_OF_INDEXES) {
        g_fls = fls;
        g_tls.store(fast, std::memory_order_release);
      } else if (fls != FLS_OUT_OF_INDEXES) {
        FlsFree(fls);
      }
    }
    tls = g_tls.load(std::memory_order_relaxed);
    if (tls == kNoSlot) return nullptr;
  }
  ThreadCache* cache;
#if defined(__x86_64__)
  if (tls < 64) {
    // The thread's slot read straight from its environment block (TlsSlots
    // at 0x1480), as TlsGetValue does, without the call and its clearing of
    // the last error.
    cache = reinterpret_cast<ThreadCache*>(__readgsqword(0x1480 + tls * 8));
  } else
#endif
  {
    const DWORD error = GetLastError();  // TlsGetValue clears it
    cache = static_cast<ThreadCache*>(TlsGetValue(tls));
    SetLastError(error);
  }
  if (cache) return cache;
  // Not from operator new: the heap's own bookkeeping.
  cache = static_cast<ThreadCache*>(
      VirtualAlloc(nullptr, sizeof(ThreadCache), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!cache) return nullptr;
  if (!FlsSetValue(g_fls, cache) || !TlsSetValue(tls, cache)) {
    FlsSetValue(g_fls, nullptr);
    VirtualFree(cache, 0, MEM_RELEASE);
    return nullptr;
  }
  Lock lock;
  cache->nextLive = g_live;
  g_live = cache;
  return cache;
}

void* SmallAlloc(size_t n) {
  const size_t c = ClassOf(n);
  if (ThreadCache* cache = CacheOfThread()) {
    cache->allocations.store(cache->allocations.load(std::memory_order_relaxed) + 1,
                             std::memory_order_relaxed);
    FreeBlock* b = cache->list[c];
    if (!b) {
      if (cache->spanNext[c] == cache->spanEnd[c]) {
        Lock lock;
        if (!Refill(cache, c)) return nullptr;
      }
      b = cache->list[c];
      if (!b) {
        b = reinterpret_cast<FreeBlock*>(cache->spanNext[c]);
        cache->spanNext[c] += ClassSize(c);
        return b;
      }
    }
    FreeBlock* const next = b->next;
    cache->list[c] = next;
    --cache->count[c];
    // The next request of the class reads the new head's link: a block
    // freed pages ago is seldom in the processor's cache, and that read was
    // most of an allocation's time. Fetched now, it arrives meanwhile.
    __builtin_prefetch(next);
    return b;
  }
  Lock lock;
  ++g_heap.smallAllocations;
  FreeBlock* b = nullptr;
  TakeFreed(c, 1, &b);
  return b;
}

// False when p is not a block of the range (malloc's, then).
bool SmallFree(void* p) {
  char* base = g_heap.base.load(std::memory_order_acquire);
  char* q = static_cast<char*>(p);
  if (!base || q < base || q >= base + kRangeBytes) return false;
  FreeBlock* b = static_cast<FreeBlock*>(p);
  // The run's class was set before any of its blocks was handed out.
  const size_t c = g_heap.runClass[size_t(q - base) / kRunBytes];
  if (ThreadCache* cache = CacheOfThread()) {
    b->next = cache->list[c];
    cache->list[c] = b;
    if (++cache->count[c] > 2 * Batch(c)) {
      // A batch goes back, as one chain, for other threads to use.
      const uint32_t give = Batch(c);
      FreeBlock* first = cache->list[c];
      FreeBlock* last = first;
      for (uint32_t i = 1; i < give; ++i) last = last->next;
      cache->list[c] = last->next;
      cache->count[c] -= give;
      last->next = nullptr;
      Lock lock;
      first->nextChain = g_heap.chains[c];
      g_heap.chains[c] = first;
    }
    return true;
  }
  Lock lock;
  GiveShared(c, b, b);
  return true;
}

// A larger block carries a header that tells where it came from: pages of
// the page arena (below), else, once the arena is full, pages of their own
// (or malloc's, for a small request the small blocks' range had no room
// for). The system heap keeps the memory of the blocks it is given back,
// and a long page's lists grow through blocks of every size there: pages
// laid out side by side would leave the process that much larger for good
// (under Wine, with six threads laying pages out, 40 MB of its 49 MB were
// free after a conversion); its lock is also one of the whole process. A
// block of more than kMaxSmall bytes has whole pages of the arena instead;
// once freed they are kept for the next requests, of any size, while those
// kept come to at most kKeptOwnPagesBytes, else given back to the system.
// Fresh pages cost more than filling them: the system maps them, zeroes
// each one at its first touch, and when they go back it stops every
// processor that runs one of the process's threads to forget them. Under a
// hypervisor that makes those stops dear, keeping 16 MB rather than 4 MB of
// blocks (each kept for its own size) took a fifth off a conversion's time
// (six layout threads); kept pages that serve any size take 12 MB to do more.
constexpr size_t kOwnPagesMin = kMaxSmall + 1;
constexpr size_t kKeptOwnPagesBytes = size_t(12) << 20;
constexpr size_t kKeptOwnPagesMax = size_t(4) << 20;  // a larger block's pages are never kept
enum class LargeKind : uint64_t {
  kMalloc = 0x6d616c6c6f63ull,
  kOwnPages = 0x70616765730aull,  // a reservation of its own (the arena was full)
  kArena = 0x6172656e610aull,
};
struct alignas(16) LargeHeader {
  LargeKind kind;
  uint64_t bytes;  // asked for
};

// A request of at least this many bytes that no kept span serves gives
// kept spans back to the system, as many bytes as it takes (the largest
// first), before it takes fresh pages, so that the process does not grow by
// both. Such requests come from long pages (an arena's largest chunks,
// their lists): while one is laid out, the pages kept from the pages before
// it are cut to sizes it does not ask for, and they would lie idle at the
// process's peak.
constexpr size_t kTradeKeptFrom = 256 * 1024;

// The page arena. Blocks are runs of whole pages of one reserved range, its
// spans: in use, free and kept (committed), or free and given back
// (decommitted: address room only, committed again when it is cut). A freed
// span joins the free spans of its kind either side of it, so the pages kept
// serve requests of any size, not only of the size that freed them: the
// blocks of a page's lists, its arenas' chunks and its PDF contents come
// and go in sizes that seldom repeat. A request takes the smallest kept
// span that fits (the rest stays kept), else fresh pages: the smallest
// given-back span that fits, else pages never used. What is known of the
// pages lies in tables beside the range (not in the pages: a given-back
// span has no memory), written at each span's first and last page.
constexpr size_t kPage = 4096;
constexpr size_t kArenaBytes = size_t(1) << 30;
constexpr uint32_t kArenaPages = uint32_t(kArenaBytes / kPage);
constexpr uint32_t kNoSpan = 0xFFFFFFFFu;
constexpr uint32_t kCommitStretch = 64;  // pages never used, committed at once
enum SpanState : uint32_t { kSpanUsed = 1, kSpanKept = 2, kSpanGivenBack = 3 };
// Free spans by length: one list for each length below kExactBins pages,
// then four to each doubling (a list's first span that fits is taken
// there, the smallest of an exact list's).
constexpr uint32_t kExactBins = 64;
constexpr uint32_t kBins = kExactBins + 4 * (Log2(kArenaPages) - Log2(kExactBins) + 1);
constexpr size_t kBinWords = (kBins + 63) / 64;
inline uint32_t BinOf(uint32_t pages) {
  if (pages < kExactBins) return pages;
  const unsigned log = 31u - unsigned(__builtin_clz(pages));
  return kExactBins + 4 * (log - unsigned(Log2(kExactBins))) + ((pages >> (log - 2)) & 3);
}

// Constant-initialised, like the heap above: blocks come from it from the
// first allocation of the process on, before any constructor runs (one run
// later would forget them).
struct PageArena {
  char* base = nullptr;
  bool tried = false;
  uint32_t top = 0;  // pages before it have been spans
  uint32_t committedTop = 0;  // pages from |top| up to it are committed, never used
  // By page: at a span's first and last page its length << 2 | its state;
  // at a free span's first page its neighbours in its list.
  uint32_t* tag = nullptr;
  uint32_t* next = nullptr;
  uint32_t* prev = nullptr;
  uint32_t heads[2][kBins] = {};  // kept, given back (set up by ArenaReady)
  uint64_t filled[2][kBinWords] = {};
  size_t keptPages = 0;
};
PageArena g_arena;  // under the arena's lock
static_assert((PageArena(), true), "the arena is made before any constructor runs");

// The range and its tables, at the first request (the arena's lock held).
bool ArenaReady() {
  PageArena& a = g_arena;
  if (a.base) return true;
  if (a.tried) return false;
  a.tried = true;
  // The tables' pages come into memory as spans are written in them.
  char* tables = static_cast<char*>(
      VirtualAlloc(nullptr, size_t(kArenaPages) * 3 * sizeof(uint32_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!tables) return false;
  char* base = static_cast<char*>(VirtualAlloc(nullptr, kArenaBytes, MEM_RESERVE, PAGE_NOACCESS));
  if (!base) {
    VirtualFree(tables, 0, MEM_RELEASE);
    return false;
  }
  a.tag = reinterpret_cast<uint32_t*>(tables);
  a.next = a.tag + kArenaPages;
  a.prev = a.next + kArenaPages;
  for (auto& family : a.heads)
    for (uint32_t& head : family) head = kNoSpan;
  a.base = base;
  return true;
}

inline uint32_t SpanPages(uint32_t tag) { return tag >> 2; }
inline uint32_t SpanStateOf(uint32_t tag) { return tag & 3; }

void MarkSpan(uint32_t first, uint32_t pages, uint32_t state) {
  g_arena.tag[first] = g_arena.tag[first + pages - 1] = pages << 2 | state;
}

void LinkFree(uint32_t first, uint32_t pages, uint32_t state) {
  PageArena& a = g_arena;
  MarkSpan(first, pages, state);
  const int family = state == kSpanKept ? 0 : 1;
  const uint32_t bin = BinOf(pages);
  const uint32_t head = a.heads[family][bin];
  a.next[first] = head;
  a.prev[first] = kNoSpan;
  if (head != kNoSpan) a.prev[head] = first;
  a.heads[family][bin] = first;
  a.filled[family][bin / 64] |= uint64_t(1) << (bin % 64);
  if (state == kSpanKept) a.keptPages += pages;
}

void UnlinkFree(uint32_t first) {
  PageArena& a = g_arena;
  const uint32_t tag = a.tag[first];
  const int family = SpanStateOf(tag) == kSpanKept ? 0 : 1;
  const uint32_t bin = BinOf(SpanPages(tag));
  const uint32_t n = a.next[first], p = a.prev[first];
  if (p != kNoSpan)
    a.next[p] = n;
  else
    a.heads[family][bin] = n;
  if (n != kNoSpan) a.prev[n] = p;
  if (a.heads[family][bin] == kNoSpan) a.filled[family][bin / 64] &= ~(uint64_t(1) << (bin % 64));
  if (family == 0) a.keptPages -= SpanPages(tag);
}

// Takes the first |pages| of the free span |first| for use; the rest of it
// stays free in the state |rest| (whose pages its family keeps committed or
// gave back).
void TakeFromSpan(uint32_t first, uint32_t pages, uint32_t rest) {
  const uint32_t n = SpanPages(g_arena.tag[first]);
  UnlinkFree(first);
  MarkSpan(first, pages, kSpanUsed);
  if (n > pages) LinkFree(first + pages, n - pages, rest);
}

// A free span of the state, joined with the free spans of that state either
// side of it.
void AddFree(uint32_t first, uint32_t pages, uint32_t state) {
  PageArena& a = g_arena;
  if (first > 0 && SpanStateOf(a.tag[first - 1]) == state) {
    const uint32_t before = SpanPages(a.tag[first - 1]);
    first -= before;
    UnlinkFree(first);
    pages += before;
  }
  const uint32_t after = first + pages;
  if (after < a.top && SpanStateOf(a.tag[after]) == state) {
    pages += SpanPages(a.tag[after]);
    UnlinkFree(after);
  }
  LinkFree(first, pages, state);
}

// The smallest free span of the family of at least |pages| (about: the
// first that fits in the first list that has one), kNoSpan if none.
uint32_t FindFree(int family, uint32_t pages) {
  PageArena& a = g_arena;
  uint32_t bin = BinOf(pages);
  // Its own list holds longer spans too (above the exact lists): the
  // smallest one that fits.
  uint32_t best = kNoSpan, bestPages = 0;
  for (uint32_t s = a.heads[family][bin]; s != kNoSpan; s = a.next[s]) {
    const uint32_t n = SpanPages(a.tag[s]);
    if (n >= pages && (best == kNoSpan || n < bestPages)) {
      best = s;
      bestPages = n;
      if (n == pages) break;
    }
  }
  if (best != kNoSpan) return best;
  // Every span of a later list fits.
  for (++bin; bin < kBins;) {
    const uint64_t word = a.filled[family][bin / 64] >> (bin % 64);
    if (!word) {
      bin = (bin / 64 + 1) * 64;
      continue;
    }
    bin += unsigned(__builtin_ctzll(word));
    return a.heads[family][bin];
  }
  return kNoSpan;
}

// The longest kept span (the arena's lock held), kNoSpan if none.
uint32_t LongestKept() {
  PageArena& a = g_arena;
  for (size_t w = kBinWords; w-- > 0;) {
    if (!a.filled[0][w]) continue;
    const uint32_t bin = uint32_t(w * 64 + 63 - unsigned(__builtin_clzll(a.filled[0][w])));
    uint32_t best = kNoSpan, bestPages = 0;
    for (uint32_t s = a.heads[0][bin]; s != kNoSpan; s = a.next[s])
      if (SpanPages(a.tag[s]) > bestPages) {
        best = s;
        bestPages = SpanPages(a.tag[s]);
      }
    return best;
  }
  return kNoSpan;
}

// Spans taken out of the kept ones to be given back, a few at a time: marked
// in use meanwhile, so that no span joins them while the lock is let go.
struct GiveBack {
  static constexpr int kMost = 16;
  uint32_t first[kMost];
  uint32_t pages[kMost];
  int count = 0;
  bool Full() const { return count == kMost; }
  // (the arena's lock held)
  void Take(uint32_t span) {
    const uint32_t n = SpanPages(g_arena.tag[span]);
    UnlinkFree(span);
    MarkSpan(span, n, kSpanUsed);
    first[count] = span;
    pages[count] = n;
    ++count;
  }
  // Without the lock: the pages go, and their spans join the given-back
  // ones. The bytes given back.
  unsigned long long Now() {
    unsigned long long bytes = 0;
    for (int i = 0; i < count; ++i) {
      VirtualFree(g_arena.base + size_t(first[i]) * kPage, size_t(pages[i]) * kPage, MEM_DECOMMIT);
      bytes += size_t(pages[i]) * kPage;
    }
    if (count) {
      ArenaLock lock;
      for (int i = 0; i < count; ++i) AddFree(first[i], pages[i], kSpanGivenBack);
    }
    count = 0;
    return bytes;
  }
};

// Pages of the arena for a block of |total| bytes, null when it has no room.
void* ArenaAlloc(size_t total) {
  if (total > kArenaBytes) return nullptr;
  const uint32_t pages = uint32_t((total + kPage - 1) / kPage);
  GiveBack giveBack;
  uint32_t span;
  bool fresh = true;  // to be committed
  {
    ArenaLock lock;
    if (!ArenaReady()) return nullptr;
    PageArena& a = g_arena;
    span = FindFree(0, pages);
    if (span != kNoSpan) {
      TakeFromSpan(span, pages, kSpanKept);
      return a.base + size_t(span) * kPage;
    }
    if (total >= kTradeKeptFrom)
      for (size_t want = pages; want && !giveBack.Full();) {
        const uint32_t longest = LongestKept();
        if (longest == kNoSpan) break;
        const size_t n = SpanPages(a.tag[longest]);
        want -= want < n ? want : n;
        giveBack.Take(longest);
      }
    span = FindFree(1, pages);
    if (span != kNoSpan) {
      TakeFromSpan(span, pages, kSpanGivenBack);
    } else if (kArenaPages - a.top >= pages) {
      // Pages never used are committed a stretch at a time, under the lock
      // (the next requests take them as committed): a request each was a
      // call to the system each, while the first pages of the run fill the
      // arena. (Pages committed and never touched take no memory.)
      if (a.top + pages > a.committedTop) {
        const uint32_t from = std::max(a.top, a.committedTop);
        const uint32_t to = std::min(kArenaPages, std::max(a.top + pages, a.committedTop + kCommitStretch));
        if (VirtualAlloc(a.base + size_t(from) * kPage, size_t(to - from) * kPage, MEM_COMMIT, PAGE_READWRITE))
          a.committedTop = to;
      }
      if (a.top + pages <= a.committedTop) {  // (else none: the spans taken still go back)
        span = a.top;
        a.top += pages;
        MarkSpan(span, pages, kSpanUsed);
        fresh = false;
      }
    }
  }
  giveBack.Now();
  if (span == kNoSpan) return nullptr;
  char* p = g_arena.base + size_t(span) * kPage;
  if (!fresh) return p;
  if (!VirtualAlloc(p, size_t(pages) * kPage, MEM_COMMIT, PAGE_READWRITE)) {
    ArenaLock lock;
    AddFree(span, pages, kSpanGivenBack);
    return nullptr;
  }
  return p;
}

// A freed block's pages are kept, joined with the kept spans either side,
// unless the block is larger than kKeptOwnPagesMax or the kept pages would
// then come to more than kKeptOwnPagesBytes: they go back then (and join the
// given-back spans either side).
void ArenaFree(void* p) {
  PageArena& a = g_arena;
  uint32_t span, pages;
  {
    ArenaLock lock;
    span = uint32_t((static_cast<char*>(p) - a.base) / kPage);
    pages = SpanPages(a.tag[span]);
    if (size_t(pages) * kPage <= kKeptOwnPagesMax && (a.keptPages + pages) * kPage <= kKeptOwnPagesBytes) {
      AddFree(span, pages, kSpanKept);
      return;
    }
  }
  VirtualFree(p, size_t(pages) * kPage, MEM_DECOMMIT);
  ArenaLock lock;
  AddFree(span, pages, kSpanGivenBack);
}

void* LargeAlloc(size_t n) {
  if (n > (~size_t(0) >> 2)) return nullptr;
  const size_t total = n + sizeof(LargeHeader);
  LargeHeader* h = nullptr;
  if (n >= kOwnPagesMin) {
    if ((h = static_cast<LargeHeader*>(ArenaAlloc(total)))) {
      h->kind = LargeKind::kArena;
    } else {
      h = static_cast<LargeHeader*>(VirtualAlloc(nullptr, total, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
      if (!h) return nullptr;
      h->kind = LargeKind::kOwnPages;
    }
  } else {
    h = static_cast<LargeHeader*>(std::malloc(total));
    if (!h) return nullptr;
    h->kind = LargeKind::kMalloc;
  }
  h->bytes = n;
  return h + 1;
}

void LargeFree(void* p) {
  LargeHeader* h = static_cast<LargeHeader*>(p) - 1;
  if (h->kind == LargeKind::kArena)
    ArenaFree(h);
  else if (h->kind == LargeKind::kOwnPages)
    VirtualFree(h, 0, MEM_RELEASE);
  else
    std::free(h);
}

void* Allocate(size_t n) noexcept {
  if (n <= kMaxSmall)
    if (void* p = SmallAlloc(n)) return p;
  g_largeAllocations.fetch_add(1, std::memory_order_relaxed);
  return LargeAlloc(n);
}

void Release(void* p) noexcept {
  if (p && !SmallFree(p)) LargeFree(p);
}

}  // namespace

unsigned long long SmallBlockHeapAllocations() {
  unsigned long long small;
  {
    Lock lock;
    small = g_heap.smallAllocations + g_retiredAllocations;
    for (ThreadCache* c = g_live; c; c = c->nextLive)
      small += c->allocations.load(std::memory_order_relaxed);
  }
  return small + g_largeAllocations.load(std::memory_order_relaxed);
}

unsigned long long SmallBlockHeapCommittedBytes() {
  Lock lock;
  return (unsigned long long)(g_heap.runsUsed - g_heap.freeRunCount) * kRunBytes;
}

unsigned long long SmallBlockHeapTrim() {
  ThreadCache* const own = CacheOfThread();
  Lock lock;
  char* const base = g_heap.base.load(std::memory_order_relaxed);
  if (!base || !g_heap.runsUsed) return 0;
  // The free blocks of each run, counted in memory of the heap's own (not
  // from operator new: its lock is held).
  uint32_t* const freeIn = static_cast<uint32_t*>(
      VirtualAlloc(nullptr, g_heap.runsUsed * sizeof(uint32_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!freeIn) return 0;
  auto runOf = [base](const FreeBlock* b) { return size_t(reinterpret_cast<const char*>(b) - base) / kRunBytes; };
  for (size_t c = 0; c < kClasses; ++c) {
    // The calling thread's free blocks and uncut span join the shared list,
    // as when it ends; other threads' caches stay theirs (their runs are
    // then not wholly free, and stay).
    if (own) {
      for (char* q = own->spanNext[c]; q < own->spanEnd[c]; q += ClassSize(c)) {
        FreeBlock* b = reinterpret_cast<FreeBlock*>(q);
        b->next = own->list[c];
        own->list[c] = b;
      }
      own->spanNext[c] = own->spanEnd[c] = nullptr;
      if (FreeBlock* first = own->list[c]) {
        FreeBlock* last = first;
        while (last->next) last = last->next;
        GiveShared(c, first, last);
      }
      own->list[c] = nullptr;
      own->count[c] = 0;
    }
    // The chains join the list too (Refill takes single blocks as well).
    while (FreeBlock* chain = g_heap.chains[c]) {
      g_heap.chains[c] = chain->nextChain;
      FreeBlock* last = chain;
      while (last->next) last = last->next;
      GiveShared(c, chain, last);
    }
    for (const FreeBlock* b = g_heap.freeList[c]; b; b = b->next) ++freeIn[runOf(b)];
  }
  // A run is wholly free when every block it was cut into is on its
  // class's list (one still being cut has an uncut end: it stays).
  auto wholly = [&](size_t run) { return freeIn[run] == kRunBytes / ClassSize(g_heap.runClass[run]); };
  for (size_t c = 0; c < kClasses; ++c)
    for (FreeBlock** link = &g_heap.freeList[c]; *link;) {
      if (wholly(runOf(*link)))
        *link = (*link)->next;
      else
        link = &(*link)->next;
    }
  unsigned long long given = 0;
  for (size_t run = 0; run < g_heap.runsUsed; ++run) {
    if (!freeIn[run] || !wholly(run)) continue;
    VirtualFree(base + run * kRunBytes, kRunBytes, MEM_DECOMMIT);
    g_heap.freeRuns[g_heap.freeRunCount++] = uint32_t(run);
    given += kRunBytes;
  }
  VirtualFree(freeIn, 0, MEM_RELEASE);
  return given;
}

unsigned long long SmallBlockHeapReleaseKept() {
  unsigned long long bytes = 0;
  for (;;) {
    GiveBack giveBack;
    {
      ArenaLock lock;
      if (!g_arena.base) return 0;
      while (!giveBack.Full()) {
        const uint32_t longest = LongestKept();
        if (longest == kNoSpan) break;
        giveBack.Take(longest);
      }
    }
    if (!giveBack.count) return bytes;
    bytes += giveBack.Now();
  }
}

#include "replaced_new_delete.h"
