// pdf_format.h - the byte forms of PDF tokens.
//
//   FormatNumber    fixed-decimal numbers, independent of the C locale
//   AppendName      a name token with its escapes (/A#20B)
//   AppendLiteral   a (string) with its escapes
//   AppendHex       a <hex string>
//   TextStringBytes a text string: PDFDocEncoding when every character has
//                   a code there, else UTF-16BE with a byte-order mark
//   DecodeUtf8      UTF-8 to code points, bad sequences become U+FFFD
//
// Everything here is deterministic: the same input gives the same bytes on
// every machine and in every locale, which the reproducible-output switch of
// the writer depends on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace twpdf {

// Appends |value| with at most |decimals| digits after the point (0..6),
// rounded half away from zero, trailing zeros and a bare point dropped, no
// exponent, "-0" written as "0". NaN is written as 0; magnitudes beyond
// 1e9 are clamped (readers' implementation limits are far below that).
void FormatNumber(std::string& out, double value, int decimals = 4);
std::string FormatNumber(double value, int decimals = 4);
// FormatNumber in two steps, for numbers kept until they are written:
// |value| as the whole number of its last kept digit (|decimals| clamped
// and the value rounded as FormatNumber does), and that number written
// with the same |decimals| as FormatNumber would have written |value|.
// (inline: pages hold hundreds of thousands of numbers, their decimals
// mostly a constant of the caller's)
inline long long ScaledNumber(double value, int decimals = 4) {
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  if (value != value) value = 0;  // NaN
  if (value > 1e9) value = 1e9;
  if (value < -1e9) value = -1e9;
  static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const long long scale = kScale[decimals];
  // Rounded half away from zero whatever the current rounding mode (as
  // llround): |r| < 2^53, so the truncation and the difference are exact.
  const double r = value * static_cast<double>(scale);
  long long scaled = static_cast<long long>(r);
  const double rest = r - static_cast<double>(scaled);
  if (rest >= 0.5)
    ++scaled;
  else if (rest <= -0.5)
    --scaled;
  return scaled;
}
void FormatScaled(std::string& out, long long scaled, int decimals = 4);
// The same characters written at |at|, which has room for kMaxNumberChars;
// the end of what was written is returned (the bytes after it, within
// that room, may have been written over).
constexpr size_t kMaxNumberChars = 24;
char* WriteScaledAnyDecimals(char* at, long long scaled, int decimals);
// |scaled| nonzero and below 2^32 in magnitude (a page's coordinates).
char* WriteFourDecimals(char* at, long long scaled);
inline char* WriteScaled(char* at, long long scaled, int decimals = 4) {
  if (decimals == 4 && scaled != 0 && scaled > -0x100000000LL && scaled < 0x100000000LL)
    return WriteFourDecimals(at, scaled);
  return WriteScaledAnyDecimals(at, scaled, decimals);
}
inline char* WriteNumber(char* at, double value, int decimals = 4) {
  return WriteScaled(at, ScaledNumber(value, decimals), decimals);
}

// The two hex digits (upper case) of each byte value, side by side:
// HexPair(b) points at b's two.
struct HexPairTable {
  char text[512];
  constexpr HexPairTable() : text() {
    const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) {
      text[2 * i] = digits[i >> 4];
      text[2 * i + 1] = digits[i & 15];
    }
  }
};
inline constexpr HexPairTable kHexPairs;
inline const char* HexPair(unsigned char b) { return kHexPairs.text + 2 * b; }

void AppendName(std::string& out, const std::string& name);
void AppendLiteral(std::string& out, const std::string& bytes);
void AppendHex(std::string& out, const std::string& bytes);

std::u32string DecodeUtf8(const std::string& utf8);
std::string EncodeUtf8(const std::u32string& text);

// Text string bytes (without delimiters) for Info entries, outline titles
// and the like.
std::string TextStringBytes(const std::string& utf8);

// UTF-16BE bytes of one code point (a surrogate pair above U+FFFF).
void AppendUtf16be(std::string& out, char32_t cp);

}  // namespace twpdf
