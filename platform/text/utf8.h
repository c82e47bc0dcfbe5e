// utf8.h - UTF-8: what is valid, and UTF-16 written as UTF-8.
//
// Valid UTF-8 is that of RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {
namespace text {

// The multi-byte sequence that starts at p[i] (p[i] >= 0x80; n bytes in
// all): its length when it is valid UTF-8, else 0 with *skip the bytes it
// spans (to resume at the first byte not part of it).
size_t Utf8Sequence(const unsigned char* p, size_t i, size_t n, size_t* skip);

bool IsValidUtf8(std::string_view bytes);

// The number of bytes below 0x80 the text starts with (read a word at a
// time: pages are long and mostly ASCII).
size_t AsciiPrefixLength(const char* p, size_t n);

// Whether the text holds the byte a or the byte b (a word at a time).
bool HoldsEitherByte(std::string_view text, unsigned char a, unsigned char b);

// Appends the code point as UTF-8; a surrogate or a value above U+10FFFF
// becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// UTF-16 as UTF-8: surrogate pairs joined, a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Appends UTF-8 as UTF-16; each sequence that is not valid UTF-8 becomes
// one U+FFFD (see Utf8Sequence for where the next one starts).
void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes);

}  // namespace text
}  // namespace tw
