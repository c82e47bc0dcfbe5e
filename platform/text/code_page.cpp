// code_page.cpp - text in the system's code pages.
#include "text/code_page.h"

#include <windows.h>

#include <climits>

#include "text/utf8.h"

namespace tw {
namespace text {

namespace {

// The conversions count in ints; longer texts are refused.
bool Fits(size_t n, size_t unitsEach) { return n <= size_t(INT_MAX) / unitsEach; }

}  // namespace

// An empty input succeeds and appends nothing.
bool AppendUtf16(std::u16string& out, std::string_view bytes, unsigned codePage) {
  if (bytes.empty()) return true;
  if (!Fits(bytes.size(), 1)) return false;
  const int len = int(bytes.size());
  // The first call, with a null buffer, returns the number of units needed. out grows only after
  // that query succeeds, so out is left as it was on failure.
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), len, nullptr, 0);
  if (n <= 0) return false;
  const size_t at = out.size();
  out.resize(at + size_t(n));
  MultiByteToWideChar(codePage, 0, bytes.data(), len, reinterpret_cast<wchar_t*>(&out[at]), n);
  return true;
}

bool AppendCodePage(std::string& out, std::u16string_view text, unsigned codePage) {
  if (text.empty()) return true;
  // Leaves room for four output bytes per UTF-16 unit, so the byte count returned in an int cannot
  // overflow.
  if (!Fits(text.size(), 4)) return false;
  const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
  const int len = int(text.size());
  const int n = WideCharToMultiByte(codePage, 0, w, len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  const size_t at = out.size();
  out.resize(at + size_t(n));
  WideCharToMultiByte(codePage, 0, w, len, &out[at], n, nullptr, nullptr);
  return true;
}

// Each char16_t is copied into a wchar_t, which is the same width on Windows. A refused text gives
// an empty string.
std::wstring ToWide(std::string_view bytes, unsigned codePage) {
  std::u16string wide;
  if (!AppendUtf16(wide, bytes, codePage)) return std::wstring();
  return std::wstring(wide.begin(), wide.end());
}

// The success flag is not checked, so a refused text leaves bytes empty and the result is "".
std::string FromWide(std::wstring_view text, unsigned codePage) {
  std::string bytes;
  AppendCodePage(bytes, std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()),
                 codePage);
  return bytes;
}

// The text goes through UTF-16: the code page decodes to UTF-16, which Utf16ToUtf8 then encodes.
// An empty input gives "".
std::string AnsiToUtf8(std::string_view ansi, unsigned codePage) {
  std::u16string wide;
  if (!AppendUtf16(wide, ansi, codePage)) return std::string();
  return Utf16ToUtf8(wide);
}

}  // namespace text
}  // namespace tw
