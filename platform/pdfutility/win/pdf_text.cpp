/*
 * Null-tolerant wrappers that turn Windows text, whether ANSI code-page bytes or UTF-16 wchar_t
 * strings, into UTF-8 through the platform's text conversions. A null pointer gives an empty
 * string.
 */
#include "pdf_text.h"

#include <cwchar>

#include "text/code_page.h"
#include "text/utf8.h"

namespace twpdf {

std::string AnsiToUtf8(const char* text, unsigned code_page) {
  return text ? tw::text::AnsiToUtf8(text, code_page) : std::string();
}

std::string Utf16ToUtf8(const wchar_t* text, size_t length) {
  if (!text) return std::string();
  return tw::text::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

std::string Utf16ToUtf8(const wchar_t* text) {
  return text ? Utf16ToUtf8(text, std::wcslen(text)) : std::string();
}

}  // namespace twpdf
