// gdi_host.cpp - fonts and measurement through GDI, images through WIC.
#include "gdi/gdi_host.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <tuple>
#include <vector>

#include "layout/style.h"
#include "layout/svg.h"

#include "nsURLParser.h"
#include "stage_clock.h"
#include "text/code_page.h"
#include "text/link_bytes.h"

namespace tw {
namespace layout {

// Converts UTF-8 to a wide string through the shared code-page helper; every face name and path
// handed to a wide GDI, WIC or file call below goes through it.
std::wstring WidenUtf8(const std::string& s) { return text::ToWide(s, CP_UTF8); }

namespace {

// Lower-cases ASCII letters only: bytes outside A-Z, including UTF-8 lead and trail bytes, pass
// through unchanged, so comparisons with the lower-case tables stay byte-exact.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

// The first face reported sets the bool passed through LPARAM, and returning zero stops the
// enumeration there, since only whether the face exists matters.
int CALLBACK FaceProc(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// A JPEG file's first bytes (of n, read from its start).
bool JpegSignature(const unsigned char* head, size_t n) {
  // Fewer than three bytes never match.
  return n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
}

}  // namespace

// One memory DC compatible with the screen serves all measuring. The stock GUI font is selected
// first so that the font in place at creation can be put back before the DC is deleted.
GdiHost::GdiHost() {
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_) {
    SetMapMode(dc_, MM_TEXT);
    oldFont_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
  }
  // COM is initialized on the constructing thread for the WIC factory; comInit_ records whether
  // the destructor must balance it.
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comInit_ = SUCCEEDED(hr);  // S_FALSE also needs its CoUninitialize
  IWICImagingFactory* f = nullptr;
  // wic_ is set only when the factory is created; without it OpenImage still draws SVG images but
  // returns 0 for every other image.
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&f))))
    wic_ = f;
}

// The original font goes back into the DC before DeleteDC, the sized fonts go before their shared
// faces, and the COM objects are released before CoUninitialize ends COM on this thread.
GdiHost::~GdiHost() {
  if (dc_) {
    SelectObject(dc_, oldFont_);
    DeleteDC(dc_);
  }
  for (auto& f : fonts_) delete f.second;
  for (auto& f : refFaces_) {
    DeleteObject(f.second->font);
    delete f.second;
  }
  for (void* f : decoderFactories_)
    if (f) static_cast<IClassFactory*>(f)->Release();
  if (wic_) static_cast<IWICImagingFactory*>(wic_)->Release();
  if (comInit_) CoUninitialize();
}

// Each name asked for is cached with its answer, present or absent, so a face is enumerated at
// most once while the cache has room.
bool GdiHost::FaceExists(const std::wstring& face) {
  auto it = faces_.find(face);
  if (it != faces_.end()) return it->second;
  bool found = false;
  // A page naming thousands of faces gets no more enumerations: the
  // generic faces asked for first are cached by then.
  if (faces_.size() >= 2048) return false;
  // A name of LF_FACESIZE or more wide characters cannot fit lfFaceName with its terminator, so it
  // and the empty name are cached as absent without asking GDI.
  if (dc_ && !face.empty() && face.size() < LF_FACESIZE) {
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    EnumFontFamiliesExW(dc_, &lf, FaceProc, reinterpret_cast<LPARAM>(&found), 0);
  }
  faces_[face] = found;
  return found;
}

namespace {

// Installed faces tried for each generic family, best first (Windows'
// own, then the metric-compatible and common free faces).
const char* const kSerif[] = {"Times New Roman", "Liberation Serif", "DejaVu Serif", "Nimbus Roman", nullptr};
// Like every face list here, it ends in nullptr, which is where the loops in ResolveFamily stop.
const char* const kSans[] = {"Arial", "Liberation Sans", "DejaVu Sans", "Tahoma", nullptr};
// Where Windows' Courier New is missing, the generic monospace family is
// the face the system's own browsers take for it (DejaVu Sans Mono); a page
// that names Courier still gets Courier's metric twin below.
const char* const kMono[] = {"Courier New", "DejaVu Sans Mono", "Liberation Mono",
                             "Courier",     "Nimbus Mono PS",   nullptr};
// Cursive and fantasy each have a single face; when it is missing, ResolveFamily moves on to the
// next name in the list.
const char* const kCursive[] = {"Comic Sans MS", nullptr};
const char* const kFantasy[] = {"Impact", nullptr};

// Faces with the same metrics as a usual page font that may be missing (the
// Windows and Macintosh core fonts): a line set in them breaks where it
// would in that font.
const struct {
  // Matched whole against a LowerAscii result, so "Arial Black" is no twin of Arial.
  const char* name;  // lower case
  const char* face;
} kMetricTwins[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"helvetica neue", "Liberation Sans"},
    {"arimo", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"tinos", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"cousine", "Liberation Mono"},
};

// Returns null for any name not in the table.
const char* MetricTwin(const std::string& lowerName) {
  for (const auto& t : kMetricTwins)
    if (lowerName == t.name) return t.face;
  return nullptr;
}

// Maps the five CSS generic keywords, already lower-cased, to their face lists; every other name
// gives null.
const char* const* GenericFaces(const std::string& lowerName) {
  if (lowerName == "serif") return kSerif;
  if (lowerName == "sans-serif") return kSans;
  if (lowerName == "monospace") return kMono;
  if (lowerName == "cursive") return kCursive;
  if (lowerName == "fantasy") return kFantasy;
  return nullptr;
}

}  // namespace

// Splits the CSS font-family list at commas. For each name it takes the first installed face of a
// generic keyword, else the name itself when installed, else its metric twin when installed. For
// example, "Helvetica, sans-serif" on a system without Helvetica but with Liberation Sans resolves
// to Liberation Sans at the first name. The answer is cached under the whole CSS string.
std::string GdiHost::ResolveFamily(const std::string& css) {
  auto it = families_.find(css);
  if (it != families_.end()) return it->second;
  std::string chosen;
  size_t i = 0;
  // With i allowed to reach css.size(), a segment after a last comma is still visited. For "a,b":
  // i=0 gives "a", i=2 gives "b", and then i=4 ends the loop.
  while (chosen.empty() && i <= css.size()) {
    size_t e = css.find(',', i);
    if (e == std::string::npos) e = css.size();
    std::string name = css.substr(i, e - i);
    i = e + 1;
    while (!name.empty() && (name[0] == ' ' || name[0] == '"' || name[0] == '\'')) name.erase(0, 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '"' || name.back() == '\''))
      name.pop_back();
    // Empty segments, as in ",,", are skipped.
    if (name.empty()) continue;
    if (const char* const* g = GenericFaces(LowerAscii(name))) {
      for (; *g && chosen.empty(); ++g)
        if (FaceExists(WidenUtf8(*g))) chosen = *g;
      // A generic keyword with no installed face moves on to the next name; it never falls to the
      // metric twins.
      continue;
    }
    if (FaceExists(WidenUtf8(name)))
      chosen = name;
    else if (const char* twin = MetricTwin(LowerAscii(name)))
      if (FaceExists(WidenUtf8(twin))) chosen = twin;
  }
  // For "Verdana, Geneva" with neither installed, first is "verdana", the kind becomes kSans, and
  // Arial is taken when present.
  if (chosen.empty()) {
    // Nothing listed is installed: a face of the same kind as the first
    // name (sans-serif for Arial, Verdana, Tahoma...; monospace for
    // Courier, Consolas...), else the default serif face, else GDI's choice.
    std::string first = LowerAscii(css.substr(0, css.find(',')));
    const char* const* kind = kSerif;
    for (const char* n : {"arial", "helvetica", "verdana", "tahoma", "segoe", "trebuchet", "geneva", "sans",
                          "calibri", "lucida grande", "frutiger", "univers"})
      if (first.find(n) != std::string::npos) kind = kSans;
    // The monospace checks run after the sans ones and override them: "dejavu sans mono" contains
    // both "sans" and "mono" and ends up monospace.
    for (const char* n : {"courier", "consolas", "lucida console", "monaco", "mono", "fixedsys", "terminal"})
      if (first.find(n) != std::string::npos) kind = kMono;
    for (const char* const* g = kind; *g && chosen.empty(); ++g)
      if (FaceExists(WidenUtf8(*g))) chosen = *g;
    for (const char* const* g = kSerif; *g && chosen.empty(); ++g)
      if (FaceExists(WidenUtf8(*g))) chosen = *g;
    // When no listed face is installed at all, the name is still passed to GDI, which substitutes
    // its own face.
    if (chosen.empty()) chosen = "Times New Roman";
  }
  // Once 1024 lists are cached, later lists are resolved again on each call; FaceExists still
  // spares most of that work.
  if (families_.size() < 1024) families_[css] = chosen;
  return chosen;
}

// Fonts of one face, weight and slant share one Face created at kReferencePx, and metrics and
// advances are scaled linearly from it. For example, Arial at weight 400, upright, 14.4 px gives
// faceKey "Arial|400|0" and, since 14.4 × 64 rounds to 922, the key "Arial|400|0|922".
FontHandle GdiHost::OpenFont(const FontRequest& r, FontMetrics* m) {
  // sizes apart by less than 1/64 px are one font (a browser measures text
  // at the size asked: 0.9 em of 16 px is 14.4 px, not 14.5)
  const float size = std::max(1.0f, std::min(2000.0f, std::round(r.size * 64) / 64));
  const int weight = std::max(100, std::min(900, r.weight));
  std::string face = ResolveFamily(r.family);
  char key[64];
  snprintf(key, sizeof key, "|%d|%d", weight, r.italic ? 1 : 0);
  const std::string faceKey = face + key;
  snprintf(key, sizeof key, "|%ld", std::lround(size * 64));
  const std::string k = faceKey + key;
  Font* f;
  auto it = fonts_.find(k);
  if (it != fonts_.end()) {
    f = it->second;
  } else {
    // operator[] value-initializes a new slot to null, which is the sign that the Face must be
    // built.
    Face*& ref = refFaces_[faceKey];
    if (!ref) {
      ref = new Face();
      LOGFONTW& lf = ref->logfont;
      // A negative lfHeight asks for the em height rather than the cell height.
      lf.lfHeight = -kReferencePx;
      lf.lfWeight = weight;
      lf.lfItalic = r.italic ? TRUE : FALSE;
      lf.lfCharSet = DEFAULT_CHARSET;
      lf.lfOutPrecision = OUT_TT_PRECIS;
      lf.lfQuality = ANTIALIASED_QUALITY;
      std::wstring wface = WidenUtf8(face);
      wcsncpy(lf.lfFaceName, wface.c_str(), LF_FACESIZE - 1);
      ref->font = CreateFontIndirectW(&lf);
      // If creation fails, the stock GUI font stands in, so a Face always has a font to select.
      if (!ref->font) ref->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    f = new Font();
    f->face = ref;
    f->size = size;
    f->key = k;
    fonts_[k] = f;
  }
  // Every open, cache hits included, adds a reference, and each one needs its own ReleaseFont.
  ++f->refs;
  // Ratio of the requested size to the reference size. Every reference-size measurement from the
  // Face is multiplied by it.
  const float scale = f->size / float(kReferencePx);
  if (dc_) {
    // The DC is left holding this face. The measuring methods select their own face before each
    // use.
    SelectObject(dc_, f->face->font);
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc_, &tm);
    m->ascent = float(tm.tmAscent) * scale;
    m->descent = float(tm.tmDescent) * scale;
    // A negative external leading counts as zero.
    m->lineGap = float(std::max(0L, long(tm.tmExternalLeading))) * scale;
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(dc_, LF_FACESIZE, name);
    // GetTextFaceW reports the face GDI actually chose, which differs from the resolved name when
    // GDI substitutes; an empty answer falls back to the resolved name.
    m->face = name[0] ? text::FromWide(name, CP_UTF8) : face;
    // x-height from the glyph outline of 'x' when the font has one
    GLYPHMETRICS gm = {};
    // Identity transform in FIXED values (fraction 0, integer 1 on the diagonal), as
    // GetGlyphOutlineW requires.
    MAT2 mat = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // The glyph origin's y is the height of the top of the x's black box above the baseline. On
    // failure or a value of zero or less, m->xHeight keeps whatever the caller put there.
    if (GetGlyphOutlineW(dc_, L'x', GGO_METRICS, &gm, 0, nullptr, &mat) != GDI_ERROR &&
        gm.gmptGlyphOrigin.y > 0)
      m->xHeight = float(gm.gmptGlyphOrigin.y) * scale;
  } else {
    // Without a DC, the size is split 80/20 into ascent and descent; lineGap and xHeight are left
    // untouched.
    m->ascent = size * 0.8f;
    m->descent = size * 0.2f;
    m->face = face;
  }
  return reinterpret_cast<FontHandle>(f);
}

// A Font whose count reaches zero stays in fonts_, where a later OpenFont of the same key takes it
// up again. Only when more than 256 sizes are cached is it removed and deleted; its Face always
// stays.
void GdiHost::ReleaseFont(FontHandle h) {
  Font* f = reinterpret_cast<Font*>(h);
  if (!f) return;
  if (--f->refs > 0) return;
  // Sizes stay cached for the next page unless the cache grew large (the
  // faces at the reference size stay: there are few).
  if (fonts_.size() > 256) {
    fonts_.erase(f->key);
    delete f;
  }
}

// Tried in this order by FallbackFaceFor; the first installed face that has the glyph wins.
const char* const kFallbackFaces[] = {
    "Arial Unicode MS", "Segoe UI",      "Segoe UI Symbol", "Microsoft YaHei",  "SimSun",
    "MS Gothic",        "Malgun Gothic", "Gulim",           "MingLiU",          "Nirmala UI",
    "Tahoma",           "DejaVu Sans",   "Noto Sans",       "Noto Sans CJK SC", "Droid Sans Fallback",
};
// Element count of the list above.
const size_t kFallbackFaceCount = sizeof kFallbackFaces / sizeof kFallbackFaces[0];

namespace {

// The index is preset to 0xFFFF, so a failed call also reads as a missing glyph.
bool HasGlyph(HDC dc, wchar_t c) {
  WORD index = 0xFFFF;
  return GetGlyphIndicesW(dc, &c, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != 0xFFFF;
}

}  // namespace

// Results are keyed by character, weight and slant, not by face, so all faces of one weight and
// slant share them. An empty answer is cached too, so a character no fallback face has is not
// searched for again. The lock is held only around the map, so two threads may search the same key
// at once; emplace keeps the first answer.
std::wstring FallbackFaceFor(HDC dc, const LOGFONTW& like, wchar_t c) {
  static std::mutex lock;
  static std::map<std::tuple<wchar_t, LONG, BYTE>, std::wstring> known;
  const auto key = std::make_tuple(c, like.lfWeight, like.lfItalic);
  {
    std::lock_guard<std::mutex> hold(lock);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
  }
  std::wstring chosen;
  HGDIOBJ old = nullptr;
  for (size_t i = 0; i < kFallbackFaceCount && chosen.empty(); ++i) {
    LOGFONTW lf = like;
    // The probe uses a fixed height because only whether the glyph exists matters here.
    lf.lfHeight = -32;
    const std::wstring face = WidenUtf8(kFallbackFaces[i]);
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT font = CreateFontIndirectW(&lf);
    if (!font) continue;
    HGDIOBJ was = SelectObject(dc, font);
    // old keeps the font that was selected before the first probe, and selecting it back after
    // each probe returns the DC to its state at entry.
    if (!old) old = was;
    // (a face that is not installed comes back as another)
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, name);
    // A face that is not installed comes back under another name and fails the comparison, which
    // ignores case, so only an installed face with the glyph is chosen.
    if (_wcsicmp(name, lf.lfFaceName) == 0 && HasGlyph(dc, c)) chosen = face;
    SelectObject(dc, old);
    DeleteObject(font);
  }
  std::lock_guard<std::mutex> hold(lock);
  if (known.size() < 65536) known.emplace(key, chosen);
  return chosen;
}

// Collects the distinct UTF-16 units not yet cached and measures them in one call.
// GetTextExtentExPointW fills dx with cumulative extents, so each advance is a difference: dx {7,
// 15, 19} gives 7, 8 and 4. Advances are stored at the reference size, and MeasureChars scales
// them.
void GdiHost::MeasureFace(Face* face, const char16_t* text, size_t n) {
  std::vector<wchar_t> todo;
  for (size_t i = 0; i < n; ++i)
    if (face->advances.find(text[i]) == face->advances.end() &&
        std::find(todo.begin(), todo.end(), wchar_t(text[i])) == todo.end())
      todo.push_back(wchar_t(text[i]));
  if (todo.empty()) return;
  SelectObject(dc_, face->font);
  // (GDI does not kern: the extents of the string are its advances added)
  std::vector<int> dx(todo.size(), 0);
  std::vector<WORD> glyphs(todo.size(), 0);
  SIZE sz;
  int fit = 0;
  // If the call fails, zero advances are cached for these units.
  if (!GetTextExtentExPointW(dc_, todo.data(), int(todo.size()), 0, &fit, dx.data(), &sz))
    std::fill(dx.begin(), dx.end(), 0);
  // If the call fails, every index is set to 0, which is not the missing mark, so no fallback is
  // tried.
  if (GetGlyphIndicesW(dc_, todo.data(), int(todo.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
      GDI_ERROR)
    std::fill(glyphs.begin(), glyphs.end(), 0);
  int prev = 0;
  for (size_t i = 0; i < todo.size(); ++i) {
    float a = float(dx[i] - prev);
    prev = dx[i];
    const wchar_t c = todo[i];
    // A missing glyph that is not a control character, a space or a surrogate half takes its width
    // from the fallback face it will be drawn in.
    if (glyphs[i] == 0xFFFF && c > 0x20 && !(c >= 0xD800 && c <= 0xDFFF)) {
      // drawn in a fallback face: measured there
      const std::wstring fb = FallbackFaceFor(dc_, face->logfont, c);
      if (!fb.empty()) {
        // The copy keeps the reference height, weight and slant, so the fallback width is on the
        // same reference scale.
        LOGFONTW lf = face->logfont;
        wcsncpy(lf.lfFaceName, fb.c_str(), LF_FACESIZE - 1);
        if (HFONT font = CreateFontIndirectW(&lf)) {
          SelectObject(dc_, font);
          SIZE one;
          // If this fails, the primary face's width for its missing-glyph box is kept.
          if (GetTextExtentPoint32W(dc_, &c, 1, &one)) a = float(one.cx);
          SelectObject(dc_, face->font);
          DeleteObject(font);
        }
      }
    }
    if (c >= 0xDC00 && c <= 0xDFFF) a = 0;  // measured with its first half
    // Keys are UTF-16 units, so at most 65536 exist, and the cap never turns one away.
    if (face->advances.size() < 65536) face->advances.emplace(char16_t(c), a);
  }
}

// adv must hold n floats. Text is measured in chunks of at most 4096 units, which bounds the
// linear search in MeasureFace. A valid surrogate pair gets its whole width on the high half and 0
// on the low half. A pair split across chunks is found by the i + 1 < n test; the next chunk then
// rewrites the low half with its cached advance, which is also 0.
void GdiHost::MeasureChars(FontHandle h, const char16_t* text, size_t n, float* adv) {
  Font* f = reinterpret_cast<Font*>(h);
  // A null handle, a missing DC or n of zero gives all zeros.
  if (!f || !dc_ || n == 0) {
    for (size_t i = 0; i < n; ++i) adv[i] = 0;
    return;
  }
  const float scale = f->size / float(kReferencePx);
  Face* face = f->face;
  for (size_t done = 0; done < n;) {
    const size_t chunk = std::min<size_t>(n - done, 4096);
    MeasureFace(face, text + done, chunk);
    for (size_t i = done; i < done + chunk; ++i) {
      const char16_t c = text[i];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // a pair outside the basic plane: measured whole
        SelectObject(dc_, face->font);
        SIZE pair;
        // char16_t and wchar_t are both 16-bit UTF-16 units on Windows, so the pair is passed as
        // it is.
        adv[i] = GetTextExtentPoint32W(dc_, reinterpret_cast<const wchar_t*>(text + i), 2, &pair)
                     ? float(pair.cx) * scale
                     : 0;
        adv[i + 1] = 0;
        ++i;
        continue;
      }
      auto it = face->advances.find(c);
      adv[i] = it != face->advances.end() ? it->second * scale : 0;
    }
    done += chunk;
  }
}

// Process-wide cache keyed by face name, height, weight and slant. The table stores each non-zero
// pair under first << 16 | second and sets one bit per first unit in left. For example, the pair
// 'A' (0x41) and 'V' (0x56) has key 0x00410056 and sets bit 1 of left[1], since 65 / 64 = 1 and 65
// % 64 = 1.
std::shared_ptr<const KerningTable> KerningOf(HDC dc, const LOGFONTW& lf) {
  static std::mutex lock;
  static std::map<std::tuple<std::wstring, LONG, LONG, BYTE>, std::shared_ptr<const KerningTable>> known;
  const auto key = std::make_tuple(std::wstring(lf.lfFaceName), lf.lfHeight, lf.lfWeight, lf.lfItalic);
  {
    std::lock_guard<std::mutex> hold(lock);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
  }
  auto table = std::make_shared<KerningTable>();
  if (HFONT font = CreateFontIndirectW(&lf)) {
    HGDIOBJ old = SelectObject(dc, font);
    const DWORD n = GetKerningPairsW(dc, 0, nullptr);
    // A count of zero or of a million or more leaves the table empty.
    if (n > 0 && n < 1000000) {
      std::vector<KERNINGPAIR> pairs(n);
      // Shrinks the vector to the count the second call actually returned, which is zero if it
      // fails.
      pairs.resize(GetKerningPairsW(dc, n, pairs.data()));
      for (const KERNINGPAIR& k : pairs)
        if (k.iKernAmount != 0) {
          table->pairs[uint32_t(k.wFirst) << 16 | k.wSecond] = float(k.iKernAmount);
          table->left[k.wFirst / 64] |= uint64_t(1) << (k.wFirst % 64);
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
  }
  std::lock_guard<std::mutex> hold(lock);
  // Past 1024 cached faces the table is still returned, only not kept.
  if (known.size() < 1024) known.emplace(key, table);
  return table;
}

// Builds the face's table at the reference size on first call and reports whether it holds any
// pair. Kerning returns 0 until this has run for the font's face.
bool GdiHost::Kerns(FontHandle h) {
  Font* f = reinterpret_cast<Font*>(h);
  if (!f || !dc_) return false;
  Face* face = f->face;
  if (!face->kerning) face->kerning = KerningOf(dc_, face->logfont);
  return !face->kerning->empty();
}

// Sums the table's amounts over every adjacent pair of units and scales the sum from the reference
// size; n below 2 gives 0.
float GdiHost::Kerning(FontHandle h, const char16_t* text, size_t n) {
  Font* f = reinterpret_cast<Font*>(h);
  if (!f || !f->face->kerning) return 0;
  const KerningTable& pairs = *f->face->kerning;
  float k = 0;
  for (size_t i = 0; i + 1 < n; ++i) k += pairs.At(text, i);
  return k * (f->size / float(kReferencePx));
}

namespace {
// Atomic so that the gate can be set and read from different threads; null means no gate.
std::atomic<LocalFileGate> g_localFileGate{nullptr};
}  // namespace

void SetLocalFileGate(LocalFileGate gate) { g_localFileGate = gate; }

// Each local path made from a file URL is shown to the gate before PathFromUrl returns it; the
// gate's result is not used.
void PassLocalFileGate(const std::string& utf8Path) {
  if (LocalFileGate gate = g_localFileGate.load()) gate(utf8Path);
}

// Returns an empty string for a URL that is not a local file, and every caller treats empty as
// failure.
std::string GdiHost::PathFromUrl(const std::string& url) {
  nsLocalFileRef file;
  if (!NS_FileURLToLocalFile(url, file)) return std::string();
  // Escapes that form no UTF-8 are bytes of the ANSI code page (pages of
  // old help files), as the page view reads them.
  std::string path = text::LinkBytesToUtf8(file.path);
  PassLocalFileGate(path);
  return path;
}

namespace {

// A top-down 32-bit DIB section of w x h pixels; null when it cannot be made.
HBITMAP NewDib(int w, int h, void** bits) {
  // A negative biHeight makes the rows top-down. The pixel memory belongs to the bitmap and is
  // freed with it.
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  *bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
  // A bitmap created without pixel memory is deleted, so a non-null result always has bits.
  if (bmp && !*bits) {
    DeleteObject(bmp);
    bmp = nullptr;
  }
  return bmp;
}

// OR-ing with 32 lower-cases the ASCII letters, so ".SVG" matches too; paths shorter than four
// bytes never match.
bool EndsWithSvg(const std::string& path) {
  size_t n = path.size();
  return n >= 4 && path[n - 4] == '.' && (path[n - 3] | 32) == 's' && (path[n - 2] | 32) == 'v' &&
         (path[n - 1] | 32) == 'g';
}

// Paints a drawing scaled by k onto dc, over a white or black ground.
// Whether a url is a data: url of an SVG image ("data:image/svg+xml,...",
// maybe with ";charset=..." or ";base64" before the comma).
bool IsSvgDataUrl(const std::string& url) {
  // 19 is the length of "data:image/svg+xml,". The prefix is compared without regard to case, and
  // the byte after "xml" must be ',' or ';'.
  if (url.size() < 19) return false;
  std::string head = url.substr(0, 19);
  for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
  return head == "data:image/svg+xml," || head == "data:image/svg+xml;";
}

// Returns -1 for anything that is not a hex digit.
int HexDigit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The markup of an SVG data: url, percent-escapes or base64 decoded; false
// for any other url.
bool SvgDataUrlMarkup(const std::string& url, std::string* markup) {
  // Decodes percent-escapes first and base64 after. A malformed escape such as "%zz" is kept as it
  // stands.
  if (!IsSvgDataUrl(url)) return false;
  const size_t comma = url.find(',');
  if (comma == std::string::npos) return false;
  std::string head = url.substr(0, comma);
  for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Base64 applies only when ";base64" is the last parameter before the comma.
  const bool base64 = head.size() >= 7 && head.compare(head.size() - 7, 7, ";base64") == 0;
  std::string text;
  // Decoding stops once the text reaches kMaxTextBytes; the rest of the URL is dropped.
  for (size_t i = comma + 1; i < url.size() && text.size() < GdiHost::kMaxTextBytes; ++i) {
    int hi, lo;
    if (url[i] == '%' && i + 2 < url.size() && (hi = HexDigit(url[i + 1])) >= 0 && (lo = HexDigit(url[i + 2])) >= 0) {
      text += char(hi * 16 + lo);
      i += 2;
    } else {
      text += url[i];
    }
  }
  if (!base64) {
    *markup = std::move(text);
    return true;
  }
  markup->clear();
  unsigned bits = 0;
  int count = 0;
  // Accepts the standard and the URL-safe alphabets. Bits gather six at a time, and one byte is
  // emitted whenever eight or more are waiting. For "TWE=": T (19) and W (22) give 1238 with 12
  // bits, and 1238 >> 4 is 77, 'M'. E (4) then gives 79236 with 10 bits, and (79236 >> 2) & 0xFF
  // is 97, 'a'. The '=' is skipped.
  for (char c : text) {
    int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
          : c == '+' || c == '-' ? 62 : c == '/' || c == '_' ? 63 : -1;
    if (v < 0) continue;  // padding and white space
    bits = (bits << 6) | unsigned(v);
    if ((count += 6) >= 8) {
      count -= 8;
      *markup += char((bits >> count) & 0xFF);
    }
  }
  return true;
}

// Fills the ground, then draws the items in d.order. A negative index i names texts[-1 - i], so -1
// is texts[0] and -2 is texts[1]; any other index names a shape.
void PaintSvg(HDC dc, const SvgDrawing& d, double k, int w, int h, bool black, GdiHost& host) {
  RECT all = {0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
  SetPolyFillMode(dc, WINDING);
  SetBkMode(dc, TRANSPARENT);
  auto colorRef = [](Color c) { return RGB(c.r, c.g, c.b); };
  std::vector<POINT> pts;
  std::vector<INT> counts;
  for (int index : d.order) {
    if (index < 0) {
      const SvgText& t = d.texts[size_t(-1 - index)];
      LOGFONTW lf = {};
      // Font em height in device pixels, at least 1.
      lf.lfHeight = -std::max(1L, std::lround(t.size * k));
      lf.lfWeight = std::max(100, std::min(900, t.weight));
      lf.lfCharSet = DEFAULT_CHARSET;
      lf.lfQuality = ANTIALIASED_QUALITY;
      std::wstring face = WidenUtf8(host.ResolveFamily(t.family));
      wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
      HFONT font = CreateFontIndirectW(&lf);
      HGDIOBJ old = SelectObject(dc, font);
      SetTextColor(dc, colorRef(t.color));
      // Anchor 1 centres the text, 2 right-aligns it and any other value left-aligns it, all on
      // the baseline at t.at.
      SetTextAlign(dc, TA_BASELINE | (t.anchor == 1 ? TA_CENTER : t.anchor == 2 ? TA_RIGHT : TA_LEFT));
      std::wstring text = WidenUtf8(t.text);
      TextOutW(dc, int(std::lround(t.at.x * k)), int(std::lround(t.at.y * k)), text.c_str(),
               int(text.size()));
      SelectObject(dc, old);
      DeleteObject(font);
      continue;
    }
    const SvgShape& s = d.shapes[size_t(index)];
    pts.clear();
    counts.clear();
    // Flattens all subpaths into one point array with a count for each. A closed subpath repeats
    // its first point, so the stroke below closes it.
    for (size_t i = 0; i < s.subpaths.size(); ++i) {
      for (const SvgPoint& p : s.subpaths[i])
        pts.push_back(POINT{LONG(std::lround(p.x * k)), LONG(std::lround(p.y * k))});
      if (s.closed[i] && !s.subpaths[i].empty())
        pts.push_back(
            POINT{LONG(std::lround(s.subpaths[i][0].x * k)), LONG(std::lround(s.subpaths[i][0].y * k))});
      counts.push_back(INT(s.subpaths[i].size() + (s.closed[i] && !s.subpaths[i].empty() ? 1 : 0)));
    }
    if (s.fill) {
      HBRUSH brush = CreateSolidBrush(colorRef(s.fillColor));
      HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      std::vector<INT> fillCounts;
      std::vector<POINT> fillPts;
      size_t at = 0;
      for (INT c : counts) {  // subpaths of fewer than three points fill nothing
        if (c >= 3) {
          fillPts.insert(fillPts.end(), pts.begin() + long(at), pts.begin() + long(at + size_t(c)));
          fillCounts.push_back(c);
        }
        at += size_t(c);
      }
      // Drawn with the WINDING mode set above and a null pen, so only the interiors are painted.
      if (!fillCounts.empty()) PolyPolygon(dc, fillPts.data(), fillCounts.data(), int(fillCounts.size()));
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(brush);
    }
    if (s.stroke) {
      LOGBRUSH lb = {BS_SOLID, colorRef(s.strokeColor), 0};
      // Stroke width scaled to device pixels, at least 1.
      DWORD width = DWORD(std::max(1L, std::lround(s.strokeWidth * k)));
      HPEN pen =
          ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, width, &lb, 0, nullptr);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      size_t at = 0;
      for (INT c : counts) {
        // One polyline per subpath; a subpath of a single point draws nothing.
        if (c >= 2) Polyline(dc, pts.data() + at, c);
        at += size_t(c);
      }
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
  }
  // Pending GDI drawing must land in the DIB before its bits are read directly.
  GdiFlush();
}

}  // namespace

// An SVG document drawn into a bitmap of a few device pixels per CSS px (so
// that print stays sharp). Drawn over white and over black, the two give
// each pixel's coverage: where the drawing leaves the ground, it stays
// transparent.
ImageHandle GdiHost::LoadSvgImage(const std::string& url, int* width, int* height) {
  // Takes the markup from a data URL or a file; it must look like SVG and parse. The scale starts
  // at 4 and halves until the bitmap is at most 4e6 pixels or the scale is 1. For 800 × 600 CSS
  // px, 4 gives 7.68e6 pixels, so the scale becomes 2, which gives 1.92e6.
  std::string bytes;
  SvgDrawing d;
  if (!(SvgDataUrlMarkup(url, &bytes) || LoadText(url, &bytes)) || !LooksLikeSvg(bytes) ||
      !ParseSvg(bytes, &d))
    return 0;
  const int cssW = std::max(1, int(std::ceil(d.width))), cssH = std::max(1, int(std::ceil(d.height)));
  double k = 4;
  while (k > 1 && double(cssW) * k * double(cssH) * k > 4.0e6) k /= 2;
  const int w = std::max(1, int(std::lround(cssW * k))), h = std::max(1, int(std::lround(cssH * k)));
  // Even at scale 1, a drawing above kMaxImagePixels is refused.
  if (static_cast<long long>(w) * h > kMaxImagePixels) return 0;
  void* onWhite = nullptr;
  void* onBlack = nullptr;
  HBITMAP white = NewDib(w, h, &onWhite);
  HBITMAP black = NewDib(w, h, &onBlack);
  HDC dc = CreateCompatibleDC(nullptr);
  GdiImage* img = nullptr;
  if (white && black && onWhite && onBlack && dc) {
    HGDIOBJ old = SelectObject(dc, white);
    PaintSvg(dc, d, k, w, h, false, *this);
    SelectObject(dc, black);
    PaintSvg(dc, d, k, w, h, true, *this);
    SelectObject(dc, old);
    // premultiplied BGRA: colour = what shows over black, alpha from the difference
    uint8_t* b = static_cast<uint8_t*>(onBlack);
    const uint8_t* wp = static_cast<const uint8_t*>(onWhite);
    bool alpha = false;
    for (size_t i = 0; i < size_t(w) * size_t(h) * 4; i += 4) {
      // Coverage is 255 minus the largest difference between the two grounds. A painted pixel
      // looks the same on both and gets 255; an untouched one differs by 255 and gets 0.
      // Half-covered red reads R 128 over black and (255, 127, 127) over white, so its coverage is
      // 128.
      int cover = 255 - std::max({0, wp[i] - b[i], wp[i + 1] - b[i + 1], wp[i + 2] - b[i + 2]});
      b[i + 3] = uint8_t(cover);
      // Clamping keeps each colour at or below alpha, as premultiplied pixels need.
      for (int c = 0; c < 3; ++c) b[i + c] = uint8_t(std::min<int>(b[i + c], cover));
      if (cover != 255) alpha = true;
    }
    img = new GdiImage();
    img->bitmap = black;
    img->width = w;
    img->height = h;
    img->hasAlpha = alpha;
    // Taken from the markup bytes: true whenever they have three or more bytes and do not begin
    // with the JPEG signature.
    img->notJpegFile = bytes.size() >= 3 &&
                       !JpegSignature(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // The black bitmap now belongs to the image; clearing it keeps the cleanup below from deleting
    // it.
    black = nullptr;
  }
  if (dc) DeleteDC(dc);
  if (white) DeleteObject(white);
  if (black) DeleteObject(black);
  // The size reported is in CSS px; the bitmap is scale times larger.
  if (!img) return 0;
  *width = cssW;
  *height = cssH;
  return reinterpret_cast<ImageHandle>(img);
}

// False for SVG by path suffix or data URL, true otherwise. PathFromUrl also passes the path
// through the local-file gate.
bool GdiHost::DecodesApart(const std::string& url) {
  return !EndsWithSvg(PathFromUrl(url)) && !IsSvgDataUrl(url);
}

// Picks a decoder from the first eight bytes and rewinds the stream. It returns an initialized
// decoder the caller must release, or null, after which the caller falls back to the factory's own
// search. notJpeg becomes true only when three or more bytes were read and they are not the JPEG
// signature.
void* GdiHost::KnownDecoder(void* streamPtr, bool* notJpeg) {
  *notJpeg = false;
  auto* stream = static_cast<IWICStream*>(streamPtr);
  std::call_once(decodersTaken_, [this] {
    // The library is loaded with the imaging factory; its class objects are
    // asked directly, which needs neither the registry nor COM on the
    // calling thread (layouts decode on threads of their own).
    HMODULE codecs = GetModuleHandleW(L"windowscodecs.dll");
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    // GetModuleHandleW does not load the library. If it is not loaded, every factory stays null,
    // and every file goes through the fallback search.
    const FARPROC proc = codecs ? GetProcAddress(codecs, "DllGetClassObject") : nullptr;
    auto get = proc ? reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(proc)) : nullptr;
    if (!get) return;
    // The order of ids is the slot each format's factory is stored in and later looked up by kPng,
    // kJpeg, kGif and kBmp.
    const CLSID* ids[kKnownFormats] = {&CLSID_WICPngDecoder, &CLSID_WICJpegDecoder, &CLSID_WICGifDecoder,
                                       &CLSID_WICBmpDecoder};
    for (int i = 0; i < kKnownFormats; ++i)
      if (FAILED(get(*ids[i], IID_IClassFactory, &decoderFactories_[i]))) decoderFactories_[i] = nullptr;
  });
  unsigned char head[8] = {};
  ULONG got = 0;
  // A short file reads fewer than eight bytes, and each signature test checks got first.
  if (FAILED(stream->Read(head, sizeof head, &got))) return nullptr;
  LARGE_INTEGER start = {};
  // The rewind lets the decoder, or the fallback search, read from the start.
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return nullptr;
  const bool jpeg = JpegSignature(head, got);
  *notJpeg = got >= 3 && !jpeg;
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  int format = -1;
  if (got >= 8 && memcmp(head, kPngSignature, 8) == 0)
    format = kPng;
  else if (jpeg)
    format = kJpeg;
  else if (got >= 6 && (memcmp(head, "GIF87a", 6) == 0 || memcmp(head, "GIF89a", 6) == 0))
    format = kGif;
  else if (got >= 2 && head[0] == 'B' && head[1] == 'M')
    format = kBmp;
  if (format < 0 || !decoderFactories_[format]) return nullptr;
  IWICBitmapDecoder* dec = nullptr;
  if (FAILED(static_cast<IClassFactory*>(decoderFactories_[format])
                 ->CreateInstance(nullptr, IID_IWICBitmapDecoder, reinterpret_cast<void**>(&dec))))
    return nullptr;
  if (FAILED(dec->Initialize(stream, WICDecodeMetadataCacheOnDemand))) {
    dec->Release();
    return nullptr;
  }
  return dec;
}

// SVG is handled before the WIC check, so it is drawn even without a factory. Any other image
// needs a local path, so a non-SVG data URL gives 0. The steps run from stream to decoder, to
// frame 0, to a size check, to 32-bit premultiplied BGRA, into a top-down DIB, and then to an
// alpha scan; any failing step breaks out to the shared cleanup.
ImageHandle GdiHost::OpenImage(const std::string& url, int* width, int* height) {
  auto* wic = static_cast<IWICImagingFactory*>(wic_);
  std::string path = PathFromUrl(url);
  if (EndsWithSvg(path) || IsSvgDataUrl(url)) return LoadSvgImage(url, width, height);
  if (!wic || path.empty()) return 0;
  std::wstring wpath = WidenUtf8(path);
  IWICBitmapDecoder* dec = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* conv = nullptr;
  GdiImage* img = nullptr;
  UINT w = 0, h = 0;
  bool notJpeg = false;
  do {
    // The file is opened once: a format the first bytes do not name (or
    // a file its decoder refuses) goes through the factory's search on the
    // same stream, as the factory's own open by name would.
    IWICStream* stream = nullptr;
    if (FAILED(wic->CreateStream(&stream))) break;
    if (FAILED(stream->InitializeFromFilename(wpath.c_str(), GENERIC_READ))) {
      // A file that cannot be opened is counted, and dec stays null.
      stats::count(stats::Count::FileMisses);
    } else {
      dec = static_cast<IWICBitmapDecoder*>(KnownDecoder(stream, &notJpeg));
      LARGE_INTEGER start = {};
      if (!dec && (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
                   FAILED(wic->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &dec))))
        dec = nullptr;
    }
    // The local reference to the stream is released either way before the decoder is used.
    stream->Release();
    if (!dec) break;
    // Only the first frame is decoded, so an animated GIF shows its first frame.
    if (FAILED(dec->GetFrame(0, &frame))) break;
    if (FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0) break;
    if (static_cast<long long>(w) * h > kMaxImagePixels) break;
    if (FAILED(wic->CreateFormatConverter(&conv))) break;
    if (FAILED(conv->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom)))
      break;
    void* bits = nullptr;
    HBITMAP bmp = NewDib(int(w), int(h), &bits);
    if (!bmp) break;
    // Four bytes per pixel with no padding is the row size of a 32-bit top-down DIB, so the rows
    // are contiguous.
    UINT stride = w * 4;
    if (FAILED(conv->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits)))) {
      DeleteObject(bmp);
      break;
    }
    // Any pending GDI work must finish before the bits are read.
    GdiFlush();
    bool alpha = false;
    const BYTE* p = static_cast<const BYTE*>(bits);
    // Scans the alpha bytes and stops at the first one that is not fully opaque.
    for (size_t i = 3; i < size_t(stride) * h; i += 4)
      if (p[i] != 255) {
        alpha = true;
        break;
      }
    img = new GdiImage();
    img->bitmap = bmp;
    img->width = int(w);
    img->height = int(h);
    img->hasAlpha = alpha;
    img->notJpegFile = notJpeg;
  } while (false);
  if (conv) conv->Release();
  if (frame) frame->Release();
  if (dec) dec->Release();
  if (!img) return 0;
  *width = img->width;
  *height = img->height;
  return reinterpret_cast<ImageHandle>(img);
}

// Frees the bitmap and the image record; a null handle is ignored.
void GdiHost::ReleaseImage(ImageHandle h) {
  GdiImage* img = reinterpret_cast<GdiImage*>(h);
  if (!img) return;
  if (img->bitmap) DeleteObject(img->bitmap);
  delete img;
}

bool GdiHost::LoadText(const std::string& url, std::string* bytes) { return ReadText(url, bytes); }

// Reads the whole file in one ReadFile. A size above kMaxTextBytes is refused, and an empty file
// succeeds with empty bytes. bytes is resized before the read, so it is changed even when the read
// fails.
bool GdiHost::ReadText(const std::string& url, std::string* bytes) {
  std::string path = PathFromUrl(url);
  if (path.empty()) return false;
  HANDLE f = CreateFileW(WidenUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    stats::count(stats::Count::FileMisses);
    return false;
  }
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(f, &size) && size.QuadPart >= 0 && size.QuadPart <= LONGLONG(kMaxTextBytes);
  if (ok) {
    bytes->assign(size_t(size.QuadPart), '\0');
    DWORD read = 0;
    ok = size.QuadPart == 0 ||
         (ReadFile(f, &(*bytes)[0], DWORD(size.QuadPart), &read, nullptr) && read == size.QuadPart);
  }
  CloseHandle(f);
  return ok;
}

// time is the last-write FILETIME joined into 64 bits. A directory gives false, and a missing file
// is counted.
bool GdiHost::FileStamp(const std::string& url, uint64_t* time, uint64_t* size) {
  const std::string path = PathFromUrl(url);
  if (path.empty()) return false;
  const std::wstring wide = WidenUtf8(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (wide.empty()) return false;
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    stats::count(stats::Count::FileMisses);
    return false;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  *time = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  *size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

// Sheets are cached by URL and reused while the file's time and size are unchanged. The budget
// takes away the bytes of the sheet being replaced and adds the file size, and a new URL is
// refused once kMaxCachedSheets are held. A refused sheet returns null without being read or
// parsed.
std::shared_ptr<const StyleSheet> GdiHost::LoadStyleSheet(const std::string& url) {
  uint64_t time = 0, size = 0;
  if (!FileStamp(url, &time, &size)) return nullptr;
  auto it = sheets_.find(url);
  if (it != sheets_.end() && it->second.time == time && it->second.size == size) return it->second.sheet;
  const size_t before = it != sheets_.end() ? it->second.sheet->sourceBytes : 0;
  if (sheetBytes_ - before + size > kMaxCachedSheetBytes ||
      (it == sheets_.end() && sheets_.size() >= kMaxCachedSheets))
    return nullptr;
  std::string bytes;
  if (!LoadText(url, &bytes)) return nullptr;
  auto sheet = std::make_shared<StyleSheet>();
  ParseStyleSheet(bytes, sheet.get());
  ResolveSheetUrls(sheet.get(), url);
  // operator[] creates the entry for a new URL, and sheetBytes_ swaps the old sheet's bytes for
  // the new sheet's sourceBytes.
  CachedSheet& c = sheets_[url];
  sheetBytes_ = sheetBytes_ - before + sheet->sourceBytes;
  // The stamp taken before the read: a file changed meanwhile is read again.
  c.time = time;
  c.size = size;
  c.sheet = std::move(sheet);
  return c.sheet;
}

}  // namespace layout
}  // namespace tw
