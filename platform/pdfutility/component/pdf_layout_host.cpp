// pdf_layout_host.cpp - fonts and measurement for PDF pages.
#include "pdf_layout_host.h"

#include <windows.h>

#include <algorithm>

#include "layout/css.h"
#include "layout/style.h"
#include "pdf_standard_font.h"
#include "pdf_truetype.h"
#include "stage_clock.h"

namespace twpdf {
namespace {

using tw::layout::kFallbackFaceCount;
using tw::layout::kFallbackFaces;

bool SameFace(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x + 32);
    if (y >= 'A' && y <= 'Z') y = char(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

PdfLayoutHost::PdfLayoutHost() = default;

PdfLayoutHost::~PdfLayoutHost() {
  for (const auto& h : cachedHandles_) gdi_.ReleaseImage(h.first);
}

namespace {
thread_local uint64_t t_page = 0;

// The upper-cased folder and name of a path that a folder's listing can
// answer for: ASCII, with a folder, without "." or ".." components, short
// names ('~'), wildcards, streams (':' past the drive) or a name the
// system would trim (a trailing dot or blank). Anything else is looked
// for on disk.
bool ListingKey(const std::string& path, std::wstring* folder, std::wstring* name) {
  const size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos || slash == 0 || slash + 1 >= path.size()) return false;
  if (path.back() == '.' || path.back() == ' ') return false;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size()) {
      const unsigned char c = static_cast<unsigned char>(path[i]);
      if (c >= 0x80 || c < 0x20 || c == '~' || c == '*' || c == '?' || c == '/' || c == '"' || c == '<' ||
          c == '>' || c == '|' || (c == ':' && i != 1))
        return false;
      if (c != '\\') continue;
    }
    const std::string part = path.substr(start, i - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = i + 1;
  }
  auto upper = [](const std::string& text) {
    std::wstring out(text.begin(), text.end());
    for (wchar_t& c : out)
      if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
    return out;
  };
  *folder = upper(path.substr(0, slash));
  *name = upper(path.substr(slash + 1));
  return true;
}

// A listed name's hash (FNV-1a over its UTF-16 units). A folder's listing
// keeps only these: two names of one hash make a missing name look
// listed, which costs a look on disk and nothing else.
uint64_t NameHash(const std::wstring& name) {
  uint64_t h = 1469598103934665603ull;
  for (wchar_t c : name) {
    h ^= static_cast<uint16_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

bool PdfLayoutHost::ListingLacks(const std::string& path) {
  if (!listed_.load()) return false;
  std::wstring folder, name;
  if (!ListingKey(path, &folder, &name)) return false;
  std::lock_guard<tw::Mutex> hold(listingLock_);
  auto it = listings_.find(folder);
  return it != listings_.end() && !std::binary_search(it->second.begin(), it->second.end(), NameHash(name));
}

void PdfLayoutHost::ListFolderOf(const std::string& path) {
  std::wstring folder, name;
  if (!ListingKey(path, &folder, &name)) return;
  std::lock_guard<tw::Mutex> hold(listingLock_);
  if (listings_.count(folder) || listings_.size() >= kMaxListings) return;
  const std::wstring pattern = std::wstring(path.begin(), path.begin() + path.find_last_of('\\')) + L"\\*";
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return;  // not listed: its names are looked for
  std::vector<uint64_t> names;
  bool whole = true;
  do {
    std::wstring listed = found.cFileName;
    // (as the system compares names: a character may have an upper case
    // in ASCII without being ASCII itself)
    if (!listed.empty()) CharUpperBuffW(&listed[0], DWORD(listed.size()));
    names.push_back(NameHash(listed));
    if (names.size() > kMaxListedNames) whole = false;
  } while (whole && FindNextFileW(find, &found));
  if (whole && GetLastError() != ERROR_NO_MORE_FILES) whole = false;
  FindClose(find);
  if (!whole) return;
  std::sort(names.begin(), names.end());
  names.shrink_to_fit();
  listings_.emplace(folder, std::move(names));
  listed_.store(true);
}

void PdfLayoutHost::LayingOutPageOnThisThread(uint64_t page) { t_page = page; }

bool PdfLayoutHost::StampOf(const std::string& url, FileStamp* stamp) {
  const uint64_t page = t_page;
  if (page) {
    std::lock_guard<tw::Mutex> hold(stampLock_);
    auto it = stamps_.find(url);
    if (it != stamps_.end() && it->second.given >= page) {
      *stamp = it->second.stamp;
      return true;
    }
  }
  // The pages given before the file is asked: a change made before the
  // last of them is seen.
  const uint64_t given = pagesGiven_.load();
  const std::string path = listed_.load() ? PathFromUrl(url) : std::string();
  if (!path.empty() && ListingLacks(path)) return false;
  if (!tw::layout::GdiHost::FileStamp(url, &stamp->time, &stamp->size)) {
    ListFolderOf(path.empty() ? PathFromUrl(url) : path);
    return false;
  }
  if (page) {
    std::lock_guard<tw::Mutex> hold(stampLock_);
    auto it = stamps_.find(url);
    if (it == stamps_.end() && stamps_.size() < kMaxStamps) it = stamps_.emplace(url, SeenStamp()).first;
    if (it != stamps_.end() && given >= it->second.given) it->second = SeenStamp{*stamp, given};
  }
  return true;
}

std::string PdfLayoutHost::ResolveFamily(const std::string& css) {
  std::lock_guard<tw::Mutex> hold(lock_);
  return ResolveFamilyLocked(css);
}

std::string PdfLayoutHost::ResolveFamilyLocked(const std::string& css) {
  auto it = families_.find(css);
  if (it != families_.end()) return it->second;
  std::string face = gdi_.ResolveFamily(css);
  if (families_.size() < 1024) families_[css] = face;
  return face;
}

std::shared_ptr<const TrueTypeFont> PdfLayoutHost::FontFor(const std::string& face, int weight, bool italic,
                                                           std::string* usedFace) {
  std::lock_guard<tw::Mutex> hold(lock_);
  return FontForLocked(face, weight, italic, usedFace);
}

std::shared_ptr<const TrueTypeFont> PdfLayoutHost::FontForLocked(const std::string& face, int weight,
                                                                 bool italic, std::string* usedFace) {
  std::string used;
  std::shared_ptr<const TrueTypeFont> font = fonts_.Load(face, weight, italic, &used);
  if (usedFace) *usedFace = font ? used : face;
  return font;
}

const PdfLayoutHost::Fallback* PdfLayoutHost::FallbackFor(const TrueTypeFont* font, char32_t cp, int weight,
                                                          bool italic) {
  if (!font || cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0x200B || cp == 0xFEFF ||
      (cp >= 0x2000 && cp <= 0x200F) || font->GlyphForCodePoint(cp) != 0)
    return nullptr;
  std::lock_guard<tw::Mutex> hold(lock_);
  auto key = std::make_tuple(cp, weight, italic);
  auto it = fallbackChoice_.find(key);
  int choice = -1;
  if (it != fallbackChoice_.end()) {
    choice = it->second;
  } else {
    const size_t n = kFallbackFaceCount;
    for (size_t i = 0; i < n && choice < 0; ++i) {
      auto fkey = std::make_tuple(i, weight, italic);
      auto found = fallbackFonts_.find(fkey);
      if (found == fallbackFonts_.end()) {
        std::unique_ptr<Fallback> made(new Fallback());
        std::string used;
        // Only installed faces are read (a missing one would be read as its
        // replacement, for nothing).
        if (SameFace(gdi_.ResolveFamily(kFallbackFaces[i]), kFallbackFaces[i]))
          made->ttf = fonts_.Load(kFallbackFaces[i], weight, italic, &used);
        // A face that is not installed comes back replaced: not this one.
        if (!made->ttf || !SameFace(used, kFallbackFaces[i]))
          made.reset();
        else
          made->face = used;
        found = fallbackFonts_.emplace(fkey, std::move(made)).first;
      }
      if (found->second && found->second->ttf->GlyphForCodePoint(cp) != 0) choice = int(i);
    }
    if (fallbackChoice_.size() < 65536) fallbackChoice_[key] = choice;
  }
  if (choice < 0) return nullptr;
  return fallbackFonts_[std::make_tuple(size_t(choice), weight, italic)].get();
}

tw::layout::FontHandle PdfLayoutHost::OpenFont(const tw::layout::FontRequest& request,
                                               tw::layout::FontMetrics* metrics) {
  const int weight = std::max(100, std::min(900, request.weight));
  const float size = std::max(1.0f, std::min(2000.0f, request.size));
  std::lock_guard<tw::Mutex> hold(lock_);
  const std::string face = ResolveFamilyLocked(request.family);
  auto key = std::make_tuple(face, weight, request.italic, size);
  auto it = open_.find(key);
  PdfHostFont* f;
  if (it != open_.end()) {
    f = it->second.get();
  } else {
    tw::stats::count(tw::stats::Count::FontOpens);
    std::unique_ptr<PdfHostFont> made(new PdfHostFont());
    made->ttf = FontForLocked(face, weight, request.italic, &made->face);
    made->size = size;
    made->weight = weight;
    made->italic = request.italic;
    f = made.get();
    open_[key] = std::move(made);
  }
  if (metrics) {
    metrics->face = f->face;
    if (f->ttf && f->ttf->UnitsPerEm() > 0) {
      const double scale = double(size) / f->ttf->UnitsPerEm();
      metrics->ascent = float(std::max(0, f->ttf->ascent()) * scale);
      metrics->descent = float(std::max(0, -f->ttf->descent()) * scale);
      metrics->lineGap = float(f->ttf->LineGap() * scale);
    } else {  // Helvetica
      metrics->ascent = size * 0.718f;
      metrics->descent = size * 0.207f;
    }
    if (!(metrics->ascent + metrics->descent > 0)) {
      metrics->ascent = size * 0.8f;
      metrics->descent = size * 0.2f;
    }
    metrics->xHeight = 0;
  }
  return reinterpret_cast<tw::layout::FontHandle>(f);
}

void PdfLayoutHost::ReleaseFont(tw::layout::FontHandle) {
  // Fonts stay open for the next page of the conversion; there is one entry
  // per face, weight, slant and size used.
}

void PdfLayoutHost::MeasureChars(tw::layout::FontHandle handle, const char16_t* text, size_t n,
                                 float* advances) {
  const PdfHostFont* f = reinterpret_cast<const PdfHostFont*>(handle);
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    bool pair = false;
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      pair = true;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate goes out as U+FFFD
    }
    float w = 0;
    if (!f) {
      w = 0;
    } else if (f->ttf && f->ttf->UnitsPerEm() > 0) {
      const TrueTypeFont* ttf = f->ttf.get();
      if (const Fallback* fb = FallbackFor(ttf, cp, f->weight, f->italic)) ttf = fb->ttf.get();
      w = float(double(ttf->AdvanceWidth(ttf->GlyphForCodePoint(cp))) * f->size / ttf->UnitsPerEm());
    } else {
      unsigned char b = '?';
      WinAnsiByte(cp, b);
      w = float(HelveticaWidth(b) * double(f->size) / 1000);
    }
    advances[i] = w;
    if (pair) advances[++i] = 0;
  }
}

tw::layout::ImageHandle PdfLayoutHost::OpenImage(const std::string& url, int* width, int* height) {
  // The file's stamp is asked, and a new raster image decoded, outside the
  // lock: layouts on other threads ask for theirs meanwhile (doxygen's
  // pages bring dozens of diagrams). A thread that meets an image another
  // one is decoding waits for it rather than decoding it too.
  if (KnownMissing(url)) return 0;
  const bool apart = tw::layout::GdiHost::DecodesApart(url);
  std::unique_lock<tw::Mutex> hold(lock_, std::defer_lock);
  if (!apart) hold.lock();
  FileStamp stamp;
  if (!StampOf(url, &stamp)) {
    // A file the stamp's look did not find is not looked for again by a
    // decode; a URL that names no file (data:) decodes without one.
    const tw::layout::ImageHandle handle =
        PathFromUrl(url).empty() ? gdi_.OpenImage(url, width, height) : tw::layout::ImageHandle(0);
    if (!handle) {
      if (hold.owns_lock()) hold.unlock();
      NoteMissing(url);
    }
    return handle;
  }
  if (apart) {
    hold.lock();
    decoded_.wait(hold, [&] { return !decoding_.count(url); });
  }
  auto it = images_.find(url);
  if (it != images_.end() && it->second.stamp == stamp && !it->second.freed) {
    ++it->second.loads;
    if (it->second.handle) ++cachedHandles_[it->second.handle].refs;
    if (width) *width = it->second.width;
    if (height) *height = it->second.height;
    return it->second.handle;
  }
  int w = 0, h = 0;
  tw::layout::ImageHandle handle;
  if (apart) {
    decoding_.insert(url);
    hold.unlock();
    try {
      handle = gdi_.OpenImage(url, &w, &h);
    } catch (...) {
      hold.lock();
      decoding_.erase(url);
      decoded_.notify_all();
      throw;
    }
    hold.lock();
    decoding_.erase(url);
    decoded_.notify_all();
  } else {
    handle = gdi_.OpenImage(url, &w, &h);
  }
  if (width) *width = w;
  if (height) *height = h;
  const uint64_t pixels = handle ? uint64_t(w) * uint64_t(h) : 0;
  if (imagePixels_ + pixels > kMaxCachedPixels || images_.size() >= 4096) return handle;
  // The handle of an older version of the file stays until no page shows it.
  CachedImage& c = images_[url];
  const int loads = c.freed && c.stamp == stamp ? c.loads : 0;
  c = CachedImage();
  c.stamp = stamp;
  c.handle = handle;
  c.width = w;
  c.height = h;
  c.loads = loads + 1;
  if (handle) {
    imagePixels_ += pixels;
    cachedHandles_[handle] = HandleUse{url, 1, pixels};
  }
  return handle;
}

uint64_t PdfLayoutHost::CachedImagePixels() const {
  std::lock_guard<tw::Mutex> hold(lock_);
  return imagePixels_;
}

void PdfLayoutHost::ReleaseLocked(tw::layout::ImageHandle image) {
  auto use = cachedHandles_.find(image);
  if (use == cachedHandles_.end()) {
    gdi_.ReleaseImage(image);
    return;
  }
  if (--use->second.refs > 0) return;
  auto it = images_.find(use->second.url);
  const bool current = it != images_.end() && it->second.handle == image;
  if (current && (use->second.pixels <= kKeptImagePixels || it->second.loads > 1))
    return;  // kept for later pages
  if (current) {
    it->second.handle = 0;
    it->second.freed = true;
  }
  imagePixels_ -= use->second.pixels;
  cachedHandles_.erase(use);
  gdi_.ReleaseImage(image);
}

namespace {
thread_local std::vector<tw::layout::ImageHandle>* t_deferred_releases = nullptr;
}

void PdfLayoutHost::DeferReleasesOnThisThread(std::vector<tw::layout::ImageHandle>* later) {
  t_deferred_releases = later;
}

void PdfLayoutHost::ReleaseLater(const std::vector<tw::layout::ImageHandle>& later) {
  std::lock_guard<tw::Mutex> hold(lock_);
  for (tw::layout::ImageHandle image : later)
    if (image) ReleaseLocked(image);
}

void PdfLayoutHost::ReleaseImage(tw::layout::ImageHandle image) {
  if (!image) return;
  if (t_deferred_releases) {
    t_deferred_releases->push_back(image);
    return;
  }
  std::lock_guard<tw::Mutex> hold(lock_);
  ReleaseLocked(image);
}

bool PdfLayoutHost::KnownMissing(const std::string& url) const {
  std::lock_guard<tw::Mutex> hold(lock_);
  return missing_.count(url) != 0;
}

void PdfLayoutHost::NoteMissing(const std::string& url) {
  std::lock_guard<tw::Mutex> hold(lock_);
  if (missing_.size() < kMaxMissing) missing_.insert(url);
}

bool PdfLayoutHost::LoadText(const std::string& url, std::string* bytes) {
  if (KnownMissing(url)) return false;
  if (tw::layout::GdiHost::ReadText(url, bytes)) return true;
  FileStamp stamp;
  if (!StampOf(url, &stamp)) NoteMissing(url);
  return false;
}

std::shared_ptr<const tw::layout::StyleSheet> PdfLayoutHost::LoadStyleSheet(const std::string& url) {
  if (KnownMissing(url)) return nullptr;
  FileStamp stamp;
  if (!StampOf(url, &stamp)) {
    NoteMissing(url);
    return nullptr;
  }
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    auto it = sheets_.find(url);
    if (it != sheets_.end() && it->second.stamp == stamp) return it->second.sheet;
    if (sheetBytes_ + stamp.size > tw::layout::GdiHost::kMaxCachedSheetBytes ||
        (it == sheets_.end() && sheets_.size() >= tw::layout::GdiHost::kMaxCachedSheets))
      return nullptr;  // not kept: the layout reads and parses it itself
  }
  // Read and parsed outside the lock; two threads that meet a new sheet at
  // once parse it both, and the first keeps it.
  std::string bytes;
  if (!tw::layout::GdiHost::ReadText(url, &bytes)) return nullptr;
  auto sheet = std::make_shared<tw::layout::StyleSheet>();
  tw::layout::ParseStyleSheet(bytes, sheet.get());
  tw::layout::ResolveSheetUrls(sheet.get(), url);
  std::lock_guard<tw::Mutex> hold(lock_);
  CachedSheet& c = sheets_[url];
  if (c.sheet && c.stamp == stamp) return c.sheet;
  if (c.sheet) sheetBytes_ -= c.sheet->sourceBytes;
  sheetBytes_ += sheet->sourceBytes;
  // The stamp taken before the read: a file changed meanwhile is read again.
  c.stamp = stamp;
  c.sheet = std::move(sheet);
  return c.sheet;
}

}  // namespace twpdf
