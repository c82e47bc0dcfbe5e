#include "pdf_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/utf8.h"

namespace twpdf {

void FormatNumber(std::string& out, double value, int decimals) {
  // Pages hold hundreds of thousands of numbers: no library calls and no
  // temporary strings here.
  FormatScaled(out, ScaledNumber(value, decimals), decimals);
}

void FormatScaled(std::string& out, long long scaled, int decimals) {
  char buf[kMaxNumberChars];
  out.append(buf, size_t(WriteScaled(buf, scaled, decimals) - buf));
}

// Two digits a division, from a table.
static const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* WriteFourDecimals(char* at, long long scaled) {
  // Most numbers of a page (its coordinates): the whole part and the four
  // digits after the point split by constant divisions, the digits written
  // a pair at a time, the fraction's trailing zeros counted rather than
  // divided off one by one; a whole part of five digits or more goes the
  // general way.
  const bool negative = scaled < 0;
  const uint32_t m = static_cast<uint32_t>(negative ? 0ull - static_cast<unsigned long long>(scaled)
                                                    : static_cast<unsigned long long>(scaled));
  const uint32_t whole = m / 10000, fraction = m % 10000;
  if (whole >= 10000) return WriteScaledAnyDecimals(at, scaled, 4);
  char* p = at;
  if (negative) *p++ = '-';
  if (whole < 10) {
    *p++ = static_cast<char>('0' + whole);
  } else if (whole < 100) {
    std::memcpy(p, kPairs + 2 * whole, 2);
    p += 2;
  } else if (whole < 1000) {
    *p = static_cast<char>('0' + whole / 100);
    std::memcpy(p + 1, kPairs + 2 * (whole % 100), 2);
    p += 3;
  } else {
    std::memcpy(p, kPairs + 2 * (whole / 100), 2);
    std::memcpy(p + 2, kPairs + 2 * (whole % 100), 2);
    p += 4;
  }
  if (fraction == 0) return p;
  *p = '.';
  std::memcpy(p + 1, kPairs + 2 * (fraction / 100), 2);
  std::memcpy(p + 3, kPairs + 2 * (fraction % 100), 2);
  const int zeros = fraction % 10 ? 0 : fraction % 100 ? 1 : fraction % 1000 ? 2 : 3;
  return p + 5 - zeros;
}

char* WriteScaledAnyDecimals(char* at, long long scaled, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  if (scaled == 0) {
    *at = '0';
    return at + 1;
  }
  // The digits after the point (their trailing zeros dropped), the point,
  // the whole part, the sign: counted first, then written from the end
  // back. |scaled| <= 1e15: at most 18 characters.
  const bool negative = scaled < 0;
  const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(scaled)
                                                : static_cast<unsigned long long>(scaled);
  // (a page's coordinates and sizes fit 32 bits scaled: cheaper divisions;
  // two digits a division, from a table)
  static const unsigned long long kPowers[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull};
  auto write = [&](auto digits) -> char* {
    int fraction = decimals;
    while (fraction > 0 && digits % 10 == 0) {
      digits /= 10;
      --fraction;
    }
    // The whole part's digits (at least one) and the length: of 32 bits,
    // the digits counted against the powers of ten, and those of the
    // fraction taken off (no division by a power only known here).
    size_t wholeDigits = 1;
    if (sizeof digits <= 4) {
      static const uint32_t kTens[] = {10u,      100u,      1000u,      10000u,     100000u,
                                       1000000u, 10000000u, 100000000u, 1000000000u};
      size_t count = 1;
      while (count < 10 && uint32_t(digits) >= kTens[count - 1]) ++count;
      if (count > size_t(fraction)) wholeDigits = count - size_t(fraction);
    } else {
      const unsigned long long whole = static_cast<unsigned long long>(digits) / kPowers[fraction];
      for (unsigned long long w = whole; w >= 10; w /= 10) ++wholeDigits;
    }
    char* const end = at + size_t(negative) + wholeDigits + (fraction > 0 ? size_t(fraction) + 1 : 0);
    char* p = end;
    if (fraction > 0) {
      for (; fraction >= 2; fraction -= 2) {
        const unsigned pair = unsigned(digits % 100);
        digits /= 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * pair, 2);
      }
      if (fraction > 0) {
        *--p = static_cast<char>('0' + digits % 10);
        digits /= 10;
      }
      *--p = '.';
    }
    while (digits >= 100) {
      const unsigned pair = unsigned(digits % 100);
      digits /= 100;
      p -= 2;
      std::memcpy(p, kPairs + 2 * pair, 2);
    }
    if (digits >= 10) {
      p -= 2;
      std::memcpy(p, kPairs + 2 * unsigned(digits), 2);
    } else {
      *--p = static_cast<char>('0' + digits);
    }
    if (negative) *--p = '-';
    return end;
  };
  if (magnitude <= 0xFFFFFFFFull) return write(static_cast<uint32_t>(magnitude));
  return write(magnitude);
}

std::string FormatNumber(double value, int decimals) {
  std::string s;
  FormatNumber(s, value, decimals);
  return s;
}

void AppendName(std::string& out, const std::string& name) {
  out += '/';
  for (unsigned char c : name) {
    bool regular = c > 0x20 && c < 0x7F && c != '#' && c != '/' && c != '%' && c != '(' && c != ')' &&
                   c != '<' && c != '>' && c != '[' && c != ']' && c != '{' && c != '}';
    if (regular) {
      out += static_cast<char>(c);
    } else {
      out += '#';
      out.append(HexPair(c), 2);
    }
  }
}

void AppendLiteral(std::string& out, const std::string& bytes) {
  out += '(';
  for (unsigned char c : bytes) {
    switch (c) {
      case '(':
        out += "\\(";
        break;
      case ')':
        out += "\\)";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;  // a bare CR would be read back as LF
      case '\n':
        out += "\\n";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += '\\';
          out += static_cast<char>('0' + (c >> 6));
          out += static_cast<char>('0' + ((c >> 3) & 7));
          out += static_cast<char>('0' + (c & 7));
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += ')';
}

void AppendHex(std::string& out, const std::string& bytes) {
  out += '<';
  for (unsigned char c : bytes) out.append(HexPair(c), 2);
  out += '>';
}

std::u32string DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  size_t i = 0, n = utf8.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
      out += c;
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out += 0xFFFD;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = i + extra < n;
    for (int k = 0; ok && k < extra; ++k, ++j) {
      unsigned char d = static_cast<unsigned char>(utf8[j]);
      if ((d & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (d & 0x3F);
    }
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += 0xFFFD;
      ++i;  // resynchronise on the next byte
      continue;
    }
    out += cp;
    i = j;
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) tw::text::AppendUtf8(out, cp);
  return out;
}

void AppendUtf16be(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  auto unit = [&out](unsigned u) {
    out += static_cast<char>(u >> 8);
    out += static_cast<char>(u & 0xFF);
  };
  if (cp >= 0x10000) {
    cp -= 0x10000;
    unit(0xD800 | (cp >> 10));
    unit(0xDC00 | (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

// PDFDocEncoding agrees with Latin-1 on these code points; the rest of its
// upper half (and U+00AD) maps elsewhere, so such text goes out as UTF-16.
static bool InPdfDocEncoding(char32_t cp) {
  return cp == '\t' || cp == '\n' || cp == '\r' || (cp >= 0x20 && cp < 0x7F) ||
         (cp >= 0xA1 && cp <= 0xFF && cp != 0xAD);
}

std::string TextStringBytes(const std::string& utf8) {
  std::u32string text = DecodeUtf8(utf8);
  bool doc = true;
  for (char32_t cp : text) doc = doc && InPdfDocEncoding(cp);
  std::string out;
  if (doc) {
    for (char32_t cp : text) out += static_cast<char>(cp);
    return out;
  }
  out = "\xFE\xFF";
  for (char32_t cp : text) AppendUtf16be(out, cp);
  return out;
}

}  // namespace twpdf
