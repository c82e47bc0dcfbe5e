/*
 * Builds file URLs from paths in the ANSI code page and turns file URLs back into paths. Text in
 * the code page is converted to UTF-8 and handed to the URL parser's escaping routines. The way
 * back decodes through NS_FileURLToLocalFile, widens to UTF-16, and can narrow again to the native
 * charset.
 */
#include "nsFileURL.h"

#include <cstring>

#include "nsNativeCharset.h"
#include "nsURLParser.h"
#include "text/code_page.h"

namespace {

std::string AnsiToUTF8(const char* s, size_t len) { return tw::text::AnsiToUtf8(std::string_view(s, len)); }

std::string EscapePath(const char* s, size_t len) {
  std::string bytes = AnsiToUTF8(s, len);
  // Backslashes become '/', so a relative page path written with Windows separators is escaped as
  // URL segments.
  for (char& c : bytes)
    if (c == '\\') c = '/';
  return NS_EscapeURLPath(bytes);
}

}  // namespace

std::string NS_BuildFileURL(const char* path) {
  if (!path) return std::string();
  return NS_LocalPathToFileURL(AnsiToUTF8(path, std::strlen(path)));
}

std::string NS_BuildFileURL(const char* folder, const char* page) {
  std::string f = folder ? folder : "";
  while (!f.empty() && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  std::string url = NS_BuildFileURL(f.c_str());
  if (!page) return url;
  return url + '/' + NS_EscapeFilePath(page);
}

std::string NS_EscapeFilePath(const char* page) {
  if (!page) return std::string();
  // Only the first '#' splits the page from the fragment; any later '#' is escaped into the
  // fragment.
  const char* hash = std::strchr(page, '#');
  size_t pageLen = hash ? static_cast<size_t>(hash - page) : std::strlen(page);
  size_t skip = 0;
  while (skip < pageLen && (page[skip] == '\\' || page[skip] == '/')) ++skip;
  std::string ref = EscapePath(page + skip, pageLen - skip);
  if (hash) {
    ref += '#';
    // The fragment is escaped like a path, so a '#' or '%' inside it stays literal.
    ref += NS_EscapeURLPath(AnsiToUTF8(hash + 1, std::strlen(hash + 1)));
  }
  return ref;
}

bool NS_FileURLToPath(const char* url, nsAString& widePath) {
  // The output is cleared first, so it is empty on every false return.
  widePath.Truncate();
  nsLocalFileRef file;
  if (!url || !NS_FileURLToLocalFile(url, file)) return false;
  AppendUTF8toUTF16(file.path.data(), file.path.size(), widePath);
  return true;
}

bool NS_FileURLToPath(const char* url, std::string& ansiPath) {
  ansiPath.clear();
  nsAutoString wide;
  // The native path is reached through UTF-16, because the URL's bytes are UTF-8.
  if (!NS_FileURLToPath(url, wide)) return false;
  nsAutoCString ansi;
  NS_CopyUnicodeToNative(wide, ansi);
  ansiPath = ansi.str();
  return true;
}
