/*
 * Converts between Windows code pages and UTF-16 by passing the bytes or units to the tw::text
 * routines, which append to the output string's buffer. The code-page functions append and return
 * NS_OK for a null or empty input. The native ones empty the output first and use CP_ACP. The four
 * string classes build themselves through the native ones and drop their result code.
 */
#include "nsNativeCharset.h"

#include <windows.h>

#include <climits>

#include "text/code_page.h"

nsresult NS_CopyCodePageToUnicode(unsigned codePage, const char* s, size_t len, nsAString& out) {
  if (!s || len == 0) return NS_OK;
  // Inputs longer than this are refused before any conversion.
  if (len > static_cast<size_t>(INT_MAX)) return NS_ERROR_OUT_OF_MEMORY;
  return tw::text::AppendUtf16(out.str(), std::string_view(s, len), codePage) ? NS_OK : NS_ERROR_INVALID_ARG;
}

nsresult NS_CopyUnicodeToCodePage(unsigned codePage, const PRUnichar* s, size_t len, nsACString& out) {
  if (!s || len == 0) return NS_OK;
  // The cap is INT_MAX / 4 units, so len * 4 still fits in an int.
  if (len > static_cast<size_t>(INT_MAX) / 4) return NS_ERROR_OUT_OF_MEMORY;
  return tw::text::AppendCodePage(out.str(), std::u16string_view(s, len), codePage) ? NS_OK
                                                                                    : NS_ERROR_INVALID_ARG;
}

nsresult NS_CopyNativeToUnicode(const nsACString& in, nsAString& out) {
  out.Truncate();
  return NS_CopyCodePageToUnicode(CP_ACP, in.BeginReading(), in.Length(), out);
}

nsresult NS_CopyUnicodeToNative(const nsAString& in, nsACString& out) {
  out.Truncate();
  return NS_CopyUnicodeToCodePage(CP_ACP, in.BeginReading(), in.Length(), out);
}

NS_ConvertAnsiToUTF16::NS_ConvertAnsiToUTF16(const char* s) : NS_ConvertAnsiToUTF16(nsDependentCString(s)) {}
NS_ConvertAnsiToUTF16::NS_ConvertAnsiToUTF16(const nsACString& s) { NS_CopyNativeToUnicode(s, *this); }
NS_ConvertUTF16toAnsi::NS_ConvertUTF16toAnsi(const PRUnichar* s) : NS_ConvertUTF16toAnsi(nsString(s)) {}
NS_ConvertUTF16toAnsi::NS_ConvertUTF16toAnsi(const nsAString& s) { NS_CopyUnicodeToNative(s, *this); }
