// gdi_paint.cpp - paints a display list into a device context.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gdi/gdi_host.h"

namespace tw {
namespace layout {

namespace {

// Only the red, green and blue channels reach GDI; any alpha the Color carries is not used here.
COLORREF Ref(Color c) { return RGB(c.r, c.g, c.b); }

// Selects an object for the lifetime of the scope.
class SelectScope {
 public:
  // The object that was selected before is kept and put back by the destructor, so nested scopes
  // restore in reverse order. The selected object must outlive the scope.
  SelectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~SelectScope() { SelectObject(dc_, old_); }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// One painting pass over a display list. Device fonts and kerning tables are made per display font
// only when an item first needs them. They are deleted in the destructor, after Run has restored
// the DC, so none is still selected when it is deleted.
class DevicePainter {
 public:
  DevicePainter(HDC dc, const DisplayList& l, const PaintOptions& o) : dc_(dc), list_(l), o_(o) {
    fonts_.assign(l.fonts.size(), nullptr);
    kerning_.resize(l.fonts.size());
    // An empty clip stands for everything: a box from -1e9 to +1e9 CSS px. Every intersection test
    // then passes, and Dev clamps only at that far edge.
    if (o.clip.empty())
      clip_ = RectF{-1e9f, -1e9f, 2e9f, 2e9f};
    else
      clip_ = o.clip;
  }
  ~DevicePainter() {
    for (HFONT f : fonts_)
      if (f) DeleteObject(f);
    for (auto& f : fallbackFonts_) DeleteObject(f.second);
  }
  void Run();

 private:
  // Converts CSS px to device px by scaling, rounding to the nearest pixel, then offsetting. For
  // example, x = 10.4 at scale 1.5 gives 15.6, which rounds to 16, plus originX.
  int Dx(float x) const { return int(std::lround(double(x) * o_.scale)) + o_.originX; }
  int Dy(float y) const { return int(std::lround(double(y) * o_.scale)) + o_.originY; }
  RECT Dev(const RectF& r) const {
    // clamp to what GDI's 32-bit (really 27-bit) coordinates take
    RectF c = r;
    // Clamping to 10 px beyond the clip keeps the visible edges exact while keeping huge boxes
    // inside GDI's range.
    float x0 = std::max(c.x, clip_.x - 10), y0 = std::max(c.y, clip_.y - 10);
    float x1 = std::min(c.Right(), clip_.Right() + 10), y1 = std::min(c.Bottom(), clip_.Bottom() + 10);
    RECT d = {Dx(x0), Dy(y0), Dx(x1), Dy(y1)};
    // A rule 0.3 px wide at scale 1 would round to zero width, so it gets one device pixel
    // instead.
    if (d.right <= d.left && r.w > 0) d.right = d.left + 1;  // hairlines stay visible
    if (d.bottom <= d.top && r.h > 0) d.bottom = d.top + 1;
    return d;
  }
  // ExtTextOutW with ETO_OPAQUE and no characters fills the rectangle with the background colour.
  // This needs no brush and is unaffected by the TRANSPARENT background mode.
  void FillRect(const RECT& r, Color c) {
    SetBkColor(dc_, Ref(c));
    ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  }
  HFONT Font(int i);
  // The kerning pairs of display font i at the device's size (null for a
  // font the list does not have).
  const KerningTable* Kerning(int i);
  // A font of a fallback face (kept until the painting ends).
  HFONT FallbackFont(const LOGFONTW& lf);
  void Text(const DisplayItem& it);
  void Image(const DisplayItem& it);
  void Dashed(const DisplayItem& it);
  void RoundFill(const DisplayItem& it);

  HDC dc_;
  const DisplayList& list_;
  const PaintOptions& o_;
  RectF clip_;
  std::vector<HFONT> fonts_;
  std::vector<std::shared_ptr<const KerningTable>> kerning_;  // by display font, once needed
  std::map<std::tuple<std::wstring, LONG, LONG, BYTE>, HFONT> fallbackFonts_;
};

// Fonts are keyed by face, height, weight and slant. A failed CreateFontIndirectW is not kept, so
// it is tried again on the next request.
HFONT DevicePainter::FallbackFont(const LOGFONTW& lf) {
  const auto key = std::make_tuple(std::wstring(lf.lfFaceName), lf.lfHeight, lf.lfWeight, lf.lfItalic);
  auto it = fallbackFonts_.find(key);
  if (it != fallbackFonts_.end()) return it->second;
  HFONT f = CreateFontIndirectW(&lf);
  if (f) fallbackFonts_.emplace(key, f);
  return f;
}

// The table is read from the device font's own LOGFONT, so its pairs are in device pixels, the
// same unit as the GDI extents they are added to. The table is kept per display font for the rest
// of the pass.
const KerningTable* DevicePainter::Kerning(int i) {
  if (i < 0 || size_t(i) >= fonts_.size()) return nullptr;
  if (!kerning_[size_t(i)]) {
    LOGFONTW lf = {};
    GetObjectW(Font(i), sizeof lf, &lf);
    kerning_[size_t(i)] = KerningOf(dc_, lf);
  }
  return kerning_[size_t(i)].get();
}

// An out-of-range index or a failed creation gives the stock font. It is never stored in fonts_,
// so the destructor never deletes it.
HFONT DevicePainter::Font(int i) {
  if (i < 0 || size_t(i) >= fonts_.size()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (!fonts_[size_t(i)]) {
    const FontDesc& d = list_.fonts[size_t(i)];
    LOGFONTW lf = {};
    // A negative height asks for the em size in device pixels, clamped to 1..20000. For example,
    // size 16 at scale 1.5 gives -24.
    lf.lfHeight = -std::max(1L, std::min(20000L, std::lround(d.size * o_.scale)));
    lf.lfWeight = std::max(100, std::min(900, d.weight));
    lf.lfItalic = d.italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::wstring face = WidenUtf8(d.face);
    // Copying at most LF_FACESIZE - 1 characters into the zeroed LOGFONT always leaves the name
    // terminated.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    fonts_[size_t(i)] = CreateFontIndirectW(&lf);
  }
  return fonts_[size_t(i)] ? fonts_[size_t(i)] : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Tries four strategies in order. Huge runs that cross the clip are cut by their average advance.
// Long runs that cross it are cut by their measured extents. Other runs have every glyph placed so
// the run ends where the layout measured. If none of these applies, GDI draws the run with its own
// advances.
void DevicePainter::Text(const DisplayItem& it) {
  const std::u16string_view text = list_.TextOf(it);
  if (text.empty() || !it.rect.Intersects(clip_)) return;
  SelectScope sf(dc_, Font(it.font));
  SetTextColor(dc_, Ref(it.color));
  const wchar_t* s = reinterpret_cast<const wchar_t*>(text.data());
  // The length is capped at 2^30 so it fits the int that GDI takes.
  int n = int(std::min<size_t>(text.size(), 1u << 30));
  int x = Dx(it.rect.x);
  // Very long runs (a megabyte without a space) are cut by their average
  // advance: bounded work, positions approximate only on such input.
  if (n > 4096 && (it.rect.x < clip_.x || it.rect.Right() > clip_.Right())) {
    double avg = double(it.rect.w) / n;
    if (!(avg > 0)) return;
    // There is a 16-character margin on each side of the estimate. For example, with rect.x 0, w
    // 100000 and n 10000, avg is 10. A clip spanning 500..1500 then draws characters 34 to 165.
    long first = std::max(0L, long(std::floor((clip_.x - it.rect.x) / avg)) - 16);
    long last = std::min(long(n), long(std::ceil((clip_.Right() - it.rect.x) / avg)) + 16);
    if (first < last)
      ExtTextOutW(dc_, Dx(float(it.rect.x + first * avg)), Dy(it.baseline), 0, nullptr, s + first,
                  UINT(last - first), nullptr);
    return;
  }
  // Long runs that reach outside the clip are cut to the visible part.
  if (n > 256 && (it.rect.x < clip_.x || it.rect.Right() > clip_.Right())) {
    std::vector<int> ext(size_t(n), 0);
    SIZE sz;
    int fit = 0;
    // ext[i] is read as the device width of the first i + 1 characters.
    if (GetTextExtentExPointW(dc_, s, n, 0, &fit, ext.data(), &sz)) {
      // Both clip edges are measured in device px from the run's start.
      int left = Dx(clip_.x) - x, right = Dx(clip_.Right()) - x;
      int first = 0;  // first character that ends right of the clip's left edge
      while (first < n && ext[size_t(first)] < left) ++first;
      int last = first;  // first character that starts right of the clip's right edge
      while (last < n && (last == 0 ? 0 : ext[size_t(last - 1)]) <= right) ++last;
      int startX = first == 0 ? 0 : ext[size_t(first - 1)];
      if (first < last)
        ExtTextOutW(dc_, x + startX, Dy(it.baseline), 0, nullptr, s + first, UINT(last - first), nullptr);
      return;
    }
  }
  // The device font rarely advances exactly as the layout measured (whole
  // device pixels, hinting; and under Wine a run drawn without advances
  // does not even end where GDI measures it): every glyph is placed, its
  // advance spread so that the run ends where the layout put its end.
  // Characters the font lacks are drawn in the fallback face the host
  // measured them in.
  int target = Dx(it.rect.Right()) - x;
  // A run longer than 8192 characters, or one with no positive width, skips glyph placement and is
  // drawn plainly below.
  if (n <= 8192 && target > 0) {
    std::vector<int> ext(size_t(n), 0);
    SIZE sz;
    int fit = 0;
    if (GetTextExtentExPointW(dc_, s, n, 0, &fit, ext.data(), &sz) && sz.cx > 0) {
      std::vector<double> natural(size_t(n), 0);
      // Each character's advance is the difference between consecutive cumulative extents.
      for (int i = 0; i < n; ++i) natural[size_t(i)] = ext[size_t(i)] - (i ? ext[size_t(i - 1)] : 0);
      // GDI sets no kerning: the font's pairs, as the layout measured them
      const KerningTable* kern = Kerning(it.font);
      if (kern && !kern->empty())
        for (int i = 0; i + 1 < n; ++i) natural[size_t(i)] += kern->At(text.data(), size_t(i));
      std::vector<WORD> glyphs(size_t(n), 0);
      std::vector<HFONT> fallback(size_t(n), nullptr);
      LOGFONTW lf = {};
      // The font read here is the one selected above: the display font, or the stock font if that
      // failed.
      GetObjectW(GetCurrentObject(dc_, OBJ_FONT), sizeof lf, &lf);
      // Missing glyphs come back as 0xFFFF. Spaces, control characters and lone surrogate halves
      // are left to the display font.
      if (GetGlyphIndicesW(dc_, s, n, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR) {
        for (int i = 0; i < n; ++i) {
          const wchar_t c = s[i];
          if (glyphs[size_t(i)] != 0xFFFF || c <= 0x20 || (c >= 0xD800 && c <= 0xDFFF)) continue;
          const std::wstring face = FallbackFaceFor(dc_, lf, c);
          if (face.empty()) continue;
          LOGFONTW f = lf;
          wcsncpy(f.lfFaceName, face.c_str(), LF_FACESIZE - 1);
          f.lfFaceName[LF_FACESIZE - 1] = 0;
          HFONT font = FallbackFont(f);
          if (!font) continue;
          fallback[size_t(i)] = font;
          SelectScope sel(dc_, font);
          SIZE one;
          // The fallback face's own width replaces this character's advance, including any kerning
          // added to it before.
          if (GetTextExtentPoint32W(dc_, &c, 1, &one)) natural[size_t(i)] = one.cx;
        }
      }
      double total = 0;
      for (double a : natural) total += a;
      // Scales all advances so their sum meets the target. For example, advances totalling 95 with
      // a target of 100 give k ≈ 1.053.
      const double k = total > 0 ? double(target) / total : 1;
      std::vector<int> adv(size_t(n), 0);
      double end = 0;
      long prev = 0;
      // Each advance is the difference between rounded running ends, so rounding errors never
      // accumulate. For example, advances {10, 10, 10} with a target of 31 give ends 10.33, 20.67
      // and 31, which become advances 10, 11 and 10.
      for (int i = 0; i < n; ++i) {
        end += natural[size_t(i)] * k;
        adv[size_t(i)] = int(std::lround(end) - prev);
        prev = std::lround(end);
      }
      // runs of one font, each from where the glyphs before it end
      int at = 0, pos = 0;
      // Consecutive characters with the same font are drawn in one call; a null font means the
      // display font. Each run starts where the advances before it end.
      while (at < n) {
        int stop = at + 1;
        while (stop < n && fallback[size_t(stop)] == fallback[size_t(at)]) ++stop;
        int w = 0;
        for (int i = at; i < stop; ++i) w += adv[size_t(i)];
        if (fallback[size_t(at)]) {
          // The fallback font is selected over the display font and put back when this block ends.
          SelectScope sel(dc_, fallback[size_t(at)]);
          ExtTextOutW(dc_, x + pos, Dy(it.baseline), 0, nullptr, s + at, UINT(stop - at), adv.data() + at);
        } else {
          ExtTextOutW(dc_, x + pos, Dy(it.baseline), 0, nullptr, s + at, UINT(stop - at), adv.data() + at);
        }
        pos += w;
        at = stop;
      }
      return;
    }
  }
  // Used when measuring fails, the run is too long, or its width is not positive. GDI spaces the
  // glyphs itself.
  ExtTextOutW(dc_, x, Dy(it.baseline), 0, nullptr, s, UINT(n), nullptr);
}

// Draws the host-decoded bitmap through a memory DC. A single image is drawn whole or cropped to
// the clip; a tiled image repeats blits or uses a pattern brush.
void DevicePainter::Image(const DisplayItem& it) {
  if (it.image < 0 || size_t(it.image) >= list_.images.size()) return;
  const GdiImage* img = GdiHost::Image(list_.images[size_t(it.image)].handle);
  if (!img || !img->bitmap || !it.rect.Intersects(clip_)) return;
  HDC mem = CreateCompatibleDC(dc_);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, img->bitmap);
  // AC_SRC_ALPHA blends with per-pixel alpha. AlphaBlend expects premultiplied source pixels, and
  // the constant alpha of 255 leaves them unchanged.
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  auto blit = [&](const RectF& dst) {
    int x0 = Dx(dst.x), y0 = Dy(dst.y), x1 = Dx(dst.Right()), y1 = Dy(dst.Bottom());
    if (x1 <= x0 || y1 <= y0) return;
    if (img->hasAlpha) {
      AlphaBlend(dc_, x0, y0, x1 - x0, y1 - y0, mem, 0, 0, img->width, img->height, bf);
    } else {
      // GDI requires the brush origin to be reset after choosing HALFTONE stretching.
      SetStretchBltMode(dc_, HALFTONE);
      SetBrushOrgEx(dc_, 0, 0, nullptr);
      StretchBlt(dc_, x0, y0, x1 - x0, y1 - y0, mem, 0, 0, img->width, img->height, SRCCOPY);
    }
  };
  if (!it.tiled || !(it.tileW > 0) || !(it.tileH > 0)) {
    // Images far larger than the clip: draw only the visible part.
    RectF r = it.rect;
    // Past 4096 device px on either side, only the source region under the visible part is
    // stretched. For example, a 10000 px box showing a 1000 px image from 2500 px in starts at
    // source x 250.
    if (r.w * o_.scale > 4096 || r.h * o_.scale > 4096) {
      RectF vis{std::max(r.x, clip_.x), std::max(r.y, clip_.y), 0, 0};
      vis.w = std::min(r.Right(), clip_.Right()) - vis.x;
      vis.h = std::min(r.Bottom(), clip_.Bottom()) - vis.y;
      if (!vis.empty()) {
        SetStretchBltMode(dc_, COLORONCOLOR);
        int sx = int((vis.x - r.x) / r.w * img->width), sy = int((vis.y - r.y) / r.h * img->height);
        int sw = std::max(1, int(vis.w / r.w * img->width)), sh = std::max(1, int(vis.h / r.h * img->height));
        StretchBlt(dc_, Dx(vis.x), Dy(vis.y), Dx(vis.Right()) - Dx(vis.x), Dy(vis.Bottom()) - Dy(vis.y), mem,
                   sx, sy, sw, sh, SRCCOPY);
      }
    } else {
      blit(r);
    }
  } else {
    // The part of the tiled area that lies inside the clip.
    RectF area{std::max(it.rect.x, clip_.x), std::max(it.rect.y, clip_.y), 0, 0};
    area.w = std::min(it.rect.Right(), clip_.Right()) - area.x;
    area.h = std::min(it.rect.Bottom(), clip_.Bottom()) - area.y;
    if (!area.empty()) {
      // The tile clip is narrowed on a saved state and undone by the RestoreDC below.
      int save = SaveDC(dc_);
      RECT c = Dev(area);
      IntersectClipRect(dc_, c.left, c.top, c.right, c.bottom);
      // These are the indexes of the tiles that cover the area. For example, tileX 0, tileW 50 and
      // an area spanning 120..260 give kx 2..5, placing tiles at 100, 150, 200 and 250.
      double kx0 = std::floor((area.x - it.tileX) / it.tileW),
             ky0 = std::floor((area.y - it.tileY) / it.tileH);
      double kx1 = std::ceil((area.Right() - it.tileX) / it.tileW),
             ky1 = std::ceil((area.Bottom() - it.tileY) / it.tileH);
      // Up to 4096 tiles are blitted one by one, with scaling and alpha. More than that are filled
      // with a single brush.
      if ((kx1 - kx0) * (ky1 - ky0) <= 4096) {
        for (double ky = ky0; ky < ky1; ++ky)
          for (double kx = kx0; kx < kx1; ++kx)
            blit(RectF{float(it.tileX + kx * it.tileW), float(it.tileY + ky * it.tileH), it.tileW, it.tileH});
      } else {
        // many small tiles: a pattern brush (no alpha, no scaling)
        HBRUSH br = CreatePatternBrush(img->bitmap);
        if (br) {
          SetBrushOrgEx(dc_, Dx(it.tileX) & 0xFFFF, Dy(it.tileY) & 0xFFFF, nullptr);
          ::FillRect(dc_, &c, br);
          DeleteObject(br);
        }
      }
      RestoreDC(dc_, save);
    }
  }
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Draws a border as filled pieces along its longer side. Dotted borders use dots and gaps equal to
// the thickness. Dashed borders use dashes of three times the thickness, at least 3 px, with equal
// gaps; a 2 px border gets 6 on and 6 off.
void DevicePainter::Dashed(const DisplayItem& it) {
  RectF r = it.rect;
  bool horiz = r.w >= r.h;
  float thick = horiz ? r.h : r.w;
  float len = horiz ? r.w : r.h;
  float dash = it.dash == BorderDash::Dotted ? thick : std::max(3 * thick, 3.0f);
  float gap = it.dash == BorderDash::Dotted ? thick : dash;
  float start = 0, end = len;
  // only the visible stretch
  if (horiz) {
    start = std::max(0.0f, clip_.x - r.x);
    end = std::min(len, clip_.Right() - r.x);
  } else {
    start = std::max(0.0f, clip_.y - r.y);
    end = std::min(len, clip_.Bottom() - r.y);
  }
  float period = dash + gap;
  if (!(period > 0)) return;
  // Starting at a whole period keeps the pattern anchored at the border's start, whatever the
  // clip. The guard bounds the number of pieces.
  float p = std::floor(start / period) * period;
  for (int guard = 0; p < end && guard < 100000; p += period, ++guard) {
    // The last piece is cut at the border's end.
    float a = p, b = std::min(p + dash, len);
    RectF piece = horiz ? RectF{r.x + a, r.y, b - a, r.h} : RectF{r.x, r.y + a, r.w, b - a};
    FillRect(Dev(piece), it.color);
  }
}

void DevicePainter::RoundFill(const DisplayItem& it) {
  if (it.color.IsTransparent() || !it.rect.Intersects(clip_)) return;
  // The outline as a GDI path, filled by the even-odd (alternate) rule.
  class Outline : public OutlineSink {
   public:
    // Maps each outline point to device pixels through the painter's own rounding and origin.
    Outline(const DevicePainter& p, HDC dc) : p_(p), dc_(dc) {}
    void MoveTo(float x, float y) override { MoveToEx(dc_, p_.Dx(x), p_.Dy(y), nullptr); }
    void LineTo(float x, float y) override { ::LineTo(dc_, p_.Dx(x), p_.Dy(y)); }
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) override {
      const POINT pts[3] = {{p_.Dx(x1), p_.Dy(y1)}, {p_.Dx(x2), p_.Dy(y2)}, {p_.Dx(x3), p_.Dy(y3)}};
      PolyBezierTo(dc_, pts, 3);
    }
    void CloseFigure() override { ::CloseFigure(dc_); }

   private:
    const DevicePainter& p_;
    HDC dc_;
  } outline(*this, dc_);
  // Paths take smaller coordinates than rectangles: a huge box keeps square
  // corners.
  const double reach = double(1 << 26);
  if (std::fabs(double(it.rect.x) * o_.scale) > reach ||
      std::fabs(double(it.rect.Right()) * o_.scale) > reach ||
      std::fabs(double(it.rect.y) * o_.scale) > reach ||
      std::fabs(double(it.rect.Bottom()) * o_.scale) > reach) {
    FillRect(Dev(it.rect), it.color);
    return;
  }
  HBRUSH brush = CreateSolidBrush(Ref(it.color));
  if (!brush) return;
  {
    SelectScope sb(dc_, brush);
    SelectScope sp(dc_, GetStockObject(NULL_PEN));
    // The previous fill mode is restored once the path is filled.
    const int mode = SetPolyFillMode(dc_, ALTERNATE);
    // The path gathers the outline, and FillPath fills it with the selected brush. The null pen
    // keeps the edge from being stroked. The brush is deleted only after the scope has deselected
    // it.
    BeginPath(dc_);
    TraceRoundFill(it, outline);
    EndPath(dc_);
    FillPath(dc_);
    SetPolyFillMode(dc_, mode);
  }
  DeleteObject(brush);
}

// Paints the items in list order, so later items cover earlier ones. Clip items nest on saved DC
// states.
void DevicePainter::Run() {
  int save = SaveDC(dc_);
  SetBkMode(dc_, TRANSPARENT);
  // With baseline alignment, the y passed to ExtTextOutW is the glyphs' baseline. The transparent
  // background mode leaves the area behind text unpainted.
  SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  if (!o_.clip.empty()) {
    RECT c = Dev(o_.clip);
    IntersectClipRect(dc_, c.left, c.top, c.right, c.bottom);
  }
  if (o_.paintBackground) {
    // Without a clip, the background covers the list's whole width and height.
    RectF all = o_.clip.empty() ? RectF{0, 0, list_.width, list_.height} : o_.clip;
    FillRect(Dev(all), list_.background);
  }
  int depth = 0;
  for (const DisplayItem& it : list_.items) {
    switch (it.kind) {
      case ItemKind::Fill:
        if (it.rect.Intersects(clip_)) FillRect(Dev(it.rect), it.color);
        break;
      case ItemKind::Border:
        if (it.rect.Intersects(clip_)) Dashed(it);
        break;
      case ItemKind::RoundFill:
        RoundFill(it);
        break;
      case ItemKind::Text:
        Text(it);
        break;
      case ItemKind::Image:
        Image(it);
        break;
      // Each clip narrows the one around it. An empty rectangle clips everything away until the
      // matching ClipEnd.
      case ItemKind::ClipBegin: {
        SaveDC(dc_);
        ++depth;
        RECT c = Dev(it.rect);
        if (it.rect.empty()) c.right = c.left, c.bottom = c.top;
        IntersectClipRect(dc_, c.left, c.top, c.right, c.bottom);
        break;
      }
      // A ClipEnd without an open ClipBegin is ignored.
      case ItemKind::ClipEnd:
        if (depth > 0) {
          RestoreDC(dc_, -1);
          --depth;
          SetBkMode(dc_, TRANSPARENT);
          SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        }
        break;
    }
  }
  while (depth-- > 0) RestoreDC(dc_, -1);
  RestoreDC(dc_, save);
}

}  // namespace

// A null DC paints nothing. The painter's fonts are deleted when p leaves scope, after Run has
// restored the DC.
void PaintDisplayList(HDC dc, const DisplayList& list, const PaintOptions& options) {
  if (!dc) return;
  DevicePainter p(dc, list, options);
  p.Run();
}

}  // namespace layout
}  // namespace tw
