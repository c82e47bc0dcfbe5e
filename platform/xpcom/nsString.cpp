/*
 * Implements the conversions declared in nsString.h. The UTF-8 ones go through the tw::text UTF
 * routines and append to the output, while the ASCII ones build their string one unit at a time.
 */
#include "nsString.h"

#include "text/utf8.h"

void AppendUTF8toUTF16(const char* s, size_t len, nsAString& out) {
  tw::text::AppendUtf8AsUtf16(out.str(), std::string_view(s, len));
}

void AppendUTF16toUTF8(const PRUnichar* s, size_t len, nsACString& out) {
  out.str() += tw::text::Utf16ToUtf8(std::u16string_view(s, len));
}

NS_ConvertASCIItoUTF16::NS_ConvertASCIItoUTF16(const char* s)
    : NS_ConvertASCIItoUTF16(nsDependentCString(s)) {}
NS_ConvertASCIItoUTF16::NS_ConvertASCIItoUTF16(const nsACString& s) {
  data_.reserve(s.Length());
  // Each byte is zero-extended, so 0xE9 becomes U+00E9.
  for (char c : s.str()) data_ += static_cast<char16_t>(static_cast<unsigned char>(c));
}

NS_ConvertUTF8toUTF16::NS_ConvertUTF8toUTF16(const char* s) {
  // A null pointer leaves the string empty.
  if (s) AppendUTF8toUTF16(s, std::strlen(s), *this);
}
NS_ConvertUTF8toUTF16::NS_ConvertUTF8toUTF16(const nsACString& s) {
  AppendUTF8toUTF16(s.BeginReading(), s.Length(), *this);
}

NS_ConvertUTF16toUTF8::NS_ConvertUTF16toUTF8(const PRUnichar* s) {
  if (s) AppendUTF16toUTF8(s, std::char_traits<char16_t>::length(s), *this);
}
NS_ConvertUTF16toUTF8::NS_ConvertUTF16toUTF8(const nsAString& s) {
  AppendUTF16toUTF8(s.BeginReading(), s.Length(), *this);
}

NS_LossyConvertUTF16toASCII::NS_LossyConvertUTF16toASCII(const PRUnichar* s)
    : NS_LossyConvertUTF16toASCII(nsString(s)) {}
NS_LossyConvertUTF16toASCII::NS_LossyConvertUTF16toASCII(const nsAString& s) {
  data_.reserve(s.Length());
  // Only the low byte is kept, so U+20AC becomes 0xAC and U+0041 stays 'A'.
  for (char16_t c : s.str()) data_ += static_cast<char>(c & 0xFF);
}
