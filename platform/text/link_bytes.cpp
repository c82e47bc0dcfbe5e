// link_bytes.cpp - the bytes a link's escapes give, as text.
#include "text/link_bytes.h"

#include "text/code_page.h"
#include "text/utf8.h"

namespace tw {
namespace text {

std::string LinkBytesToUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return AnsiToUtf8(bytes.substr(0, bytes.find('\0')));
}

}  // namespace text
}  // namespace tw
