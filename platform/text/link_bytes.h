// link_bytes.h - the bytes a link's escapes give, as text.
//
// The escapes of a link name bytes. Pages of old help files wrote their
// links in the ANSI code page; newer pages write UTF-8. The rule every
// reader of links keeps: bytes that form valid UTF-8 are UTF-8, any others
// are text of the ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace tw {
namespace text {

// The unescaped bytes of a link (its path or its fragment) as UTF-8. Bytes
// read in the ANSI code page end at their first zero byte.
std::string LinkBytesToUtf8(std::string_view bytes);

}  // namespace text
}  // namespace tw
