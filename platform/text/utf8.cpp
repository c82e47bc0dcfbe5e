// utf8.cpp - UTF-8 validity and UTF-16 to UTF-8.
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace tw {
namespace text {

// Classifies the lead byte, then gathers continuation bytes (10xxxxxx) until the class's length or
// the end of the text, building the code point as it goes. For E2 82 AC, cp goes 0x2, then 0x82,
// then 0x20AC, and the length returned is 3.
size_t Utf8Sequence(const unsigned char* p, size_t i, size_t n, size_t* skip) {
  const unsigned char c = p[i];
  size_t len = 0;
  std::uint32_t cp = 0, min = 0;
  // C0 and C1 are not accepted as leads, because their two-byte forms are always overlong. F5 and
  // above would exceed U+10FFFF. Continuation bytes 80-BF fall into no branch and give len 0.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  }
  size_t k = 1;
  if (len) {
    for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
  }
  // Rejects a short sequence, an overlong form (below min), a value past U+10FFFF or a surrogate.
  // E0 80 80 builds cp 0, which is below 0x800, so it fails with skip 3. A lone C3 before 'A'
  // fails with skip 1, so the 'A' is read afresh.
  if (len == 0 || k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    *skip = (len == 0 || k == 0) ? 1 : k;
    return 0;
  }
  return len;
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

// memcpy loads eight bytes from any alignment without breaking aliasing rules.
std::uint64_t Word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Non-zero when some byte of w is zero.
std::uint64_t ZeroByteIn(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }

}  // namespace

// A word whose eight high bits are all clear holds eight ASCII bytes. The byte loop then finishes
// the tail or stops at the first byte of 0x80 or above.
size_t AsciiPrefixLength(const char* p, size_t n) {
  size_t i = 0;
  while (i + 8 <= n && !(Word(p + i) & kHighs)) i += 8;
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

bool HoldsEitherByte(std::string_view text, unsigned char a, unsigned char b) {
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t w = Word(p + i);
    // XOR with the byte repeated in every lane zeroes exactly the lanes that hold it, so
    // ZeroByteIn detects a or b anywhere in the word.
    if (ZeroByteIn(w ^ (kOnes * a)) | ZeroByteIn(w ^ (kOnes * b))) return true;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) == a || static_cast<unsigned char>(p[i]) == b) return true;
  return false;
}

bool IsValidUtf8(std::string_view bytes) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t skip = 0;
  for (size_t i = 0, n = bytes.size(); i < n;) {
    // ASCII runs are skipped a word at a time. At least one byte is consumed, because p[i] is
    // below 0x80.
    if (p[i] < 0x80) {
      i += AsciiPrefixLength(bytes.data() + i, n - i);
      continue;
    }
    // skip is not needed here, since the first invalid sequence decides the result.
    const size_t len = Utf8Sequence(p, i, n, &skip);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // A surrogate or a value past U+10FFFF would give invalid UTF-8. As an example of a valid value,
  // U+00E9 becomes C3 A9.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0, n = text.size(); i < n; ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one is joined. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = U+1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      ++i;
    }
    AppendUtf8(out, cp);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      const size_t run = AsciiPrefixLength(bytes.data() + i, n - i);
      const size_t at = out.size();
      out.resize(at + run);
      char16_t* to = &out[at];
      for (size_t k = 0; k < run; ++k) to[k] = char16_t(p[i + k]);
      i += run;
      continue;
    }
    size_t skip = 0;
    const size_t len = Utf8Sequence(p, i, n, &skip);
    if (len == 0) {
      // Each bad sequence becomes a single unit, and skip moves past the bytes that sequence
      // spans.
      out += u'\xFFFD';
      i += skip;
      continue;
    }
    // Utf8Sequence has already validated the bytes, so only the lead mask and six bits from each
    // continuation byte remain to apply. Values from 0x10000 up are split into a surrogate pair.
    char32_t cp = p[i] & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i += len;
  }
}

}  // namespace text
}  // namespace tw
