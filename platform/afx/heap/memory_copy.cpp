// memory_copy.cpp - the program's memcpy, memmove, memset, memcmp, memchr
// and strlen.
//
// Strings, vectors and the PDF's content streams copy, compare and search
// millions of short runs of bytes (a few to a few dozen) in a conversion.
// The C runtime's functions are calls into another module, and where the
// system is emulated they go a byte or a word at a time over short runs: a
// tenth of a conversion's processor time went there. Defined here, in the
// program's own image, they replace the runtime's for all of its code (the
// C++ library's included). Short runs are copied by a few loads and stores
// that may overlap one another, every load before the first store, so that
// overlapping source and destination are right too; long runs go in
// 16-byte steps, forwards or backwards as the overlap asks. Searches read
// eight bytes at a time; those that look for an end (strlen, memchr) read
// whole aligned words, which never reach into another page.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The compiler must not turn the loops below into calls of memcpy itself.
#define TW_NO_LIBRARY_CALLS __attribute__((optimize("no-tree-loop-distribute-patterns")))

template <typename T>
inline T Load(const unsigned char* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);  // one unaligned load
  return v;
}

template <typename T>
inline void Store(unsigned char* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}

inline __m128i Load16(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store16(unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// n <= 64: every byte loaded before any is stored.
inline void CopyShort(unsigned char* d, const unsigned char* s, size_t n) {
  if (n >= 16) {
    if (n <= 32) {
      const __m128i a = Load16(s), b = Load16(s + n - 16);
      Store16(d, a);
      Store16(d + n - 16, b);
      return;
    }
    const __m128i a = Load16(s), b = Load16(s + 16), c = Load16(s + n - 32), e = Load16(s + n - 16);
    Store16(d, a);
    Store16(d + 16, b);
    Store16(d + n - 32, c);
    Store16(d + n - 16, e);
    return;
  }
  if (n >= 8) {
    const uint64_t a = Load<uint64_t>(s), b = Load<uint64_t>(s + n - 8);
    Store(d, a);
    Store(d + n - 8, b);
  } else if (n >= 4) {
    const uint32_t a = Load<uint32_t>(s), b = Load<uint32_t>(s + n - 4);
    Store(d, a);
    Store(d + n - 4, b);
  } else if (n >= 2) {
    const uint16_t a = Load<uint16_t>(s), b = Load<uint16_t>(s + n - 2);
    Store(d, a);
    Store(d + n - 2, b);
  } else if (n == 1) {
    *d = *s;
  }
}

TW_NO_LIBRARY_CALLS void CopyForward(unsigned char* d, const unsigned char* s, size_t n) {
  // n > 64. The last 16 bytes are loaded first: the steps may overwrite
  // them where the destination lies just before the source.
  const __m128i last = Load16(s + n - 16);
  unsigned char* const end = d + n - 16;
  while (d < end) {
    Store16(d, Load16(s));
    d += 16;
    s += 16;
  }
  Store16(end, last);
}

TW_NO_LIBRARY_CALLS void CopyBackward(unsigned char* d, const unsigned char* s, size_t n) {
  // n > 64, the destination after an overlapping source: from the end.
  const __m128i first = Load16(s);
  unsigned char* p = d + n;
  const unsigned char* q = s + n;
  while (p > d + 16) {
    p -= 16;
    q -= 16;
    Store16(p, Load16(q));
  }
  Store16(d, first);
}

}  // namespace

extern "C" TW_NO_LIBRARY_CALLS void* memmove(void* dst, const void* src, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  if (n <= 64) {
    CopyShort(d, s, n);
  } else if (d <= s || d >= s + n) {
    CopyForward(d, s, n);
  } else {
    CopyBackward(d, s, n);
  }
  return dst;
}

extern "C" TW_NO_LIBRARY_CALLS void* memcpy(void* dst, const void* src, size_t n) { return memmove(dst, src, n); }

extern "C" TW_NO_LIBRARY_CALLS void* memset(void* dst, int value, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  const uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(value);
  if (n < 8) {
    for (size_t i = 0; i < n; ++i) d[i] = static_cast<unsigned char>(value);
    return dst;
  }
  if (n <= 16) {
    Store(d, word);
    Store(d + n - 8, word);
    return dst;
  }
  const __m128i block = _mm_set1_epi64x(static_cast<long long>(word));
  unsigned char* const end = d + n - 16;
  for (unsigned char* p = d; p < end; p += 16) Store16(p, block);
  Store16(end, block);
  return dst;
}

extern "C" TW_NO_LIBRARY_CALLS int memcmp(const void* a, const void* b, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(a);
  const unsigned char* q = static_cast<const unsigned char*>(b);
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (Load<uint64_t>(p + i) != Load<uint64_t>(q + i)) break;  // the first difference is in this word
  for (; i < n; ++i)
    if (p[i] != q[i]) return p[i] < q[i] ? -1 : 1;
  return 0;
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

// The bits 0x80 of the bytes of w that are zero (and perhaps of some
// after the first zero one: only the lowest counts).
inline uint64_t ZeroBytes(uint64_t w) { return (w - kOnes) & ~w & kHighs; }

// The aligned word that holds p, with the bytes before p made |fill|.
inline uint64_t WordFrom(const unsigned char* p, uint64_t fill) {
  const unsigned char* aligned = reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(7));
  const unsigned skip = unsigned(p - aligned) * 8;
  const uint64_t w = Load<uint64_t>(aligned);
  return skip ? (w & (~uint64_t(0) << skip)) | (fill & ~(~uint64_t(0) << skip)) : w;
}

}  // namespace

extern "C" TW_NO_LIBRARY_CALLS size_t strlen(const char* text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(s) & ~uintptr_t(7));
  uint64_t zeros = ZeroBytes(WordFrom(s, ~uint64_t(0)));
  while (!zeros) {
    p += 8;
    zeros = ZeroBytes(Load<uint64_t>(p));
  }
  return size_t(p + __builtin_ctzll(zeros) / 8 - s);
}

extern "C" TW_NO_LIBRARY_CALLS void* memchr(const void* from, int value, size_t n) {
  const unsigned char* s = static_cast<const unsigned char*>(from);
  if (n == 0) return nullptr;
  const unsigned char c = static_cast<unsigned char>(value);
  const uint64_t pattern = kOnes * c;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(reinterpret_cast<uintptr_t>(s) & ~uintptr_t(7));
  const unsigned char* const end = s + n;
  // (the bytes before s are made unlike c)
  uint64_t found = ZeroBytes(WordFrom(s, ~pattern) ^ pattern);
  for (;;) {
    if (found) {
      const unsigned char* at = p + __builtin_ctzll(found) / 8;
      return at < end ? const_cast<unsigned char*>(at) : nullptr;
    }
    p += 8;
    if (p >= end) return nullptr;
    found = ZeroBytes(Load<uint64_t>(p) ^ pattern);
  }
}
