// code_page.h - text in the system's code pages (Win32).
//
// A code page is a Windows code page number: CP_ACP (0) for the ANSI code
// page, CP_UTF8 for UTF-8. Bytes a code page refuses convert to nothing.
#pragma once

#include <string>
#include <string_view>

namespace tw {
namespace text {

// The bytes as UTF-16; false (and `out` as it was) when the code page
// refuses them. Appends to `out`.
bool AppendUtf16(std::u16string& out, std::string_view bytes, unsigned codePage);
// UTF-16 as bytes of the code page (characters it lacks as its default
// character); false (and `out` as it was) when it refuses the text.
bool AppendCodePage(std::string& out, std::u16string_view text, unsigned codePage);

// The same as wide strings; "" when the code page refuses the text.
std::wstring ToWide(std::string_view bytes, unsigned codePage);
std::string FromWide(std::wstring_view text, unsigned codePage);

// Text of the ANSI code page as UTF-8; "" when it is refused.
std::string AnsiToUtf8(std::string_view ansi, unsigned codePage = 0 /* CP_ACP */);

}  // namespace text
}  // namespace tw
