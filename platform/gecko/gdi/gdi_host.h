// gdi_host.h - the Win32 host of the layout core.
//
//   GdiHost        fonts and text measurement through GDI, images decoded
//                  through windowscodecs (WIC) into 32-bit DIB sections
//                  (SVG drawn by GDI from layout/svg.h's reading),
//                  style sheets read from files
//   PaintOptions   where and how big a display list lands on a device
//   PaintDisplayList  paints a display list into an HDC (window, memory
//                  bitmap or printer)
//
// Units: the layout works in CSS px (1/96 in). Fonts are measured as a
// browser measures them: advances and heights are the font's own (read at
// a large reference size, kReferencePx) scaled to the asked size, fractions
// of a pixel kept, not GDI's whole-pixel hinted advances at that size. The
// painter places every glyph where the layout measured it. A character the
// chosen font lacks is measured and drawn in the first face of
// kFallbackFaces installed that has it. A printer passes its scale (device
// dpi / 96) in PaintOptions.
//
// Image handles of display lists laid out with a GdiHost are that host's:
// paint them while the host that decoded them is alive.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "layout/css.h"
#include "layout/display_list.h"
#include "layout/host.h"

namespace tw {
namespace layout {

// Faces of wide coverage, tried in this order for characters a page's font
// lacks: Windows' pan-Unicode, symbol and East Asian faces, then common
// faces of other systems.
extern const char* const kFallbackFaces[];
extern const size_t kFallbackFaceCount;

// The face of kFallbackFaces that draws character c where a font like
// `like` (its weight and slant) lacks it: the first one installed that has
// it, "" when none has. Answers are kept (any thread).
std::wstring FallbackFaceFor(HDC dc, const LOGFONTW& like, wchar_t c);

// Kerning pairs by (left << 16 | right), in px at the pixel size of the font
// they were read from;
// `left` marks the characters that begin a pair (a bit each), so that most
// neighbours cost one test.
struct KerningTable {
  std::unordered_map<uint32_t, float> pairs;
  std::vector<uint64_t> left = std::vector<uint64_t>(65536 / 64, 0);
  bool empty() const { return pairs.empty(); }
  // The kerning between text[i] and text[i + 1], 0 when none.
  float At(const char16_t* text, size_t i) const {
    if (!(left[text[i] / 64] >> (text[i] % 64) & 1)) return 0;
    auto it = pairs.find(uint32_t(text[i]) << 16 | text[i + 1]);
    return it != pairs.end() ? it->second : 0;
  }
};

// The kerning pairs of a font (of lf's face, weight, slant and height),
// read through dc (any thread; answers are kept, for a bounded number of
// fonts).
std::shared_ptr<const KerningTable> KerningOf(HDC dc, const LOGFONTW& lf);

// A decoded image: a top-down 32-bit premultiplied BGRA DIB section.
struct GdiImage {
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
  bool hasAlpha = false;
  // Decoded from a file whose first bytes were seen not to be a JPEG's
  // (FF D8 FF): a reader that takes JPEG files as they are (the PDF
  // writer) need not open this one again.
  bool notJpegFile = false;
};

class GdiHost : public LayoutHost {
 public:
  GdiHost();
  ~GdiHost() override;
  GdiHost(const GdiHost&) = delete;
  GdiHost& operator=(const GdiHost&) = delete;

  FontHandle OpenFont(const FontRequest& request, FontMetrics* metrics) override;
  void ReleaseFont(FontHandle font) override;
  void MeasureChars(FontHandle font, const char16_t* text, size_t n, float* advances) override;
  // The font's kerning pairs (its 'kern' table), as a browser applies them.
  bool Kerns(FontHandle font) override;
  float Kerning(FontHandle font, const char16_t* text, size_t n) override;
  ImageHandle OpenImage(const std::string& url, int* width, int* height) override;
  void ReleaseImage(ImageHandle image) override;
  bool LoadText(const std::string& url, std::string* bytes) override;
  // Style sheets are parsed once per version of their file (its time and
  // size) and kept while the host lives: every page of a help file links
  // the same sheets. Null when the file is not kept (the core then reads
  // and parses it itself).
  std::shared_ptr<const StyleSheet> LoadStyleSheet(const std::string& url) override;

  // LoadText's reading, which touches nothing of the host (any thread).
  static bool ReadText(const std::string& url, std::string* bytes);

  // The last write time and size of the file a URL names; false when it
  // names no file.
  static bool FileStamp(const std::string& url, uint64_t* time, uint64_t* size);

  // Whether OpenImage decodes the URL's image without touching the host's
  // own state (a raster image, any thread); an SVG one is drawn through the
  // host's fonts.
  static bool DecodesApart(const std::string& url);

  // The decoded image behind a handle this host returned (or null).
  static const GdiImage* Image(ImageHandle h) { return reinterpret_cast<const GdiImage*>(h); }

  // The installed face chosen for a CSS family list ("Verdana, sans-serif").
  std::string ResolveFamily(const std::string& cssFamilies);

  // The local file path (UTF-8) a file URL or a drive or UNC path names,
  // as NS_FileURLToLocalFile reads it, escapes that form no UTF-8 read in
  // the ANSI code page; "" for anything else. The path passes the local
  // file gate (below) first: every file a page reads is named here.
  static std::string PathFromUrl(const std::string& url);

  // The em size at which faces are measured.
  static constexpr int kReferencePx = 2048;

  // Limits on what is decoded: larger images are not loaded.
  static constexpr long long kMaxImagePixels = 40LL * 1000 * 1000;
  static constexpr size_t kMaxTextBytes = 4u << 20;
  // Limits of the sheets kept; beyond them sheets are parsed per page.
  static constexpr size_t kMaxCachedSheetBytes = 16u << 20;
  static constexpr size_t kMaxCachedSheets = 4096;

 private:
  // A face at the reference size, its advances in px at that size by
  // character, shared by every size of the face.
  struct Face {
    HFONT font = nullptr;
    LOGFONTW logfont = {};
    std::unordered_map<char16_t, float> advances;
    std::shared_ptr<const KerningTable> kerning;  // at the reference size; null until read
  };
  struct Font {
    Face* face = nullptr;
    float size = 16;  // px, fractions kept
    int refs = 0;
    std::string key;
  };
  // Measures the characters of text not yet known to the face.
  void MeasureFace(Face* face, const char16_t* text, size_t n);
  bool FaceExists(const std::wstring& face);
  // An .svg file drawn into a bitmap (its size in CSS px in *width/*height).
  ImageHandle LoadSvgImage(const std::string& url, int* width, int* height);

  // A decoder for the file behind the stream (an IWICStream*) made by the
  // class factory of its format, when its first bytes name one of the
  // formats kept below; null otherwise. *notJpeg: the first bytes were
  // read and are not a JPEG's.
  void* KnownDecoder(void* stream, bool* notJpeg);

  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  bool comInit_ = false;
  void* wic_ = nullptr;  // IWICImagingFactory*
  // The class factories (IClassFactory*) of the PNG, JPEG, GIF and BMP
  // decoders, taken from the codec library once: the factory's own search
  // for a decoder walks the registry's component lists on every image.
  enum { kPng, kJpeg, kGif, kBmp, kKnownFormats };
  std::once_flag decodersTaken_;
  void* decoderFactories_[kKnownFormats] = {};
  std::map<std::string, Font*> fonts_;
  std::map<std::string, Face*> refFaces_;  // by face, weight and slant
  std::map<std::wstring, bool> faces_;
  std::map<std::string, std::string> families_;
  struct CachedSheet {
    uint64_t time = 0, size = 0;
    std::shared_ptr<const StyleSheet> sheet;
  };
  std::map<std::string, CachedSheet> sheets_;  // by url
  size_t sheetBytes_ = 0;
};

struct PaintOptions {
  float scale = 1.0f;            // device pixels per CSS px
  int originX = 0, originY = 0;  // device position of the list's (0, 0)
  // Part of the list to paint, in CSS px of the list (empty: all of it).
  RectF clip;
  bool paintBackground = true;  // fill the clip with DisplayList::background
};

// Paints the list into dc. Leaves the DC's state (objects, modes, clip) as
// it found it.
void PaintDisplayList(HDC dc, const DisplayList& list, const PaintOptions& options);

// Turns a UTF-8 string into UTF-16 (helpers shared by the host and views).
std::wstring WidenUtf8(const std::string& s);

// The gate every local file a page reads passes before it is read: the page
// view's page, and the style sheets and images of every page (PathFromUrl).
// The engine waits there for a file still being extracted. Called on the
// thread that reads (the PDF Utility lays pages out on several); null: none.
using LocalFileGate = void (*)(const std::string& utf8Path);
void SetLocalFileGate(LocalFileGate gate);
void PassLocalFileGate(const std::string& utf8Path);

}  // namespace layout
}  // namespace tw
