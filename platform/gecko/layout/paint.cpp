// paint.cpp - from the laid-out box tree to a display list; the text dump
// of the box tree for tests; page break candidates.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout/layout_internal.h"
#include "nsURLParser.h"
#include "text/utf8.h"

namespace tw {
namespace layout {

namespace {

Color Shade(Color c, float f) {
  auto ch = [&](uint8_t v) {
    float x = f < 1 ? v * f : v + (255 - v) * (f - 1);
    return uint8_t(std::max(0.0f, std::min(255.0f, x)));
  };
  return Color{ch(c.r), ch(c.g), ch(c.b), c.a};
}

class Painter {
 public:
  Painter(DisplayList* out, PageCutter* cutter, FontCache& fonts, const std::string& baseUrl,
          const std::function<const DisplayImage*(const std::string&)>& bgImage, bool mayHaveLayers,
          bool dropLines)
      : out_(out),
        cutter_(cutter),
        fonts_(fonts),
        dropLines_(dropLines),
        baseUrl_(baseUrl),
        links_(baseUrl),
        bgImage_(bgImage),
        mayHaveLayers_(mayHaveLayers) {}

  void PaintBox(const Box* b, float X, float Y, const ElementInfo* parentLink);
  // A box that starts a stacking context (the root, a positioned box or a
  // flex or grid item with a z-index, a fixed box): its background, then
  // its layers of negative z-index, its flow, and its other layers in z
  // order (the document's order among equals). Its layers are the
  // positioned boxes inside it that no nested context holds, each painted
  // whole over what comes before.
  void PaintContext(const Box* b, float X, float Y, const ElementInfo* parentLink);

 private:
  struct Layer {
    const Box* box;
    float X, Y;
    const ElementInfo* link;
    int z;
    std::vector<RectF> clips;  // of the boxes around it that clip it (overflow), outermost first
  };
  // Where collecting layers has got to: the clips of the boxes it is in,
  // and how many of them clip an absolute box (those of its containing
  // block and the boxes around that).
  struct ClipState {
    std::vector<RectF> clips;
    size_t forAbsolute = 0;
  };
  // Positioned boxes, and flex and grid items with a z-index.
  static bool IsLayer(const Box* b) {
    return b->kind != BoxKind::Lines &&
           (b->style->position != Position::Static || (!b->style->zAuto && IsItem(b)));
  }
  static bool IsItem(const Box* b) {
    return b->parent && b->parent->kind != BoxKind::Lines &&
           (b->parent->style->flex || b->parent->style->grid);
  }
  static bool IsContext(const Box* b) {
    return !b->parent || (IsLayer(b) && (b->style->position == Position::Fixed || !b->style->zAuto));
  }
  void CollectLayers(const Box* b, float X, float Y, std::vector<Layer>& out, ClipState& clip);
  void AddLayer(const Box* c, float X, float Y, const ElementInfo* link, std::vector<Layer>& out,
                const ClipState& clip);
  static bool Clips(const Box* b) {
    return b->style->overflowHidden && b->kind != BoxKind::Table && b->parent;
  }
  void PaintLayer(const Box* b, float X, float Y, const ElementInfo* parentLink);
  // A layer inside the clips that hold it.
  void PaintClipped(const Layer& l) {
    for (const RectF& r : l.clips) {
      DisplayItem c;
      c.kind = ItemKind::ClipBegin;
      c.rect = r;
      Emit(std::move(c));
    }
    PaintPositioned(l.box, l.X, l.Y, l.link);
    for (size_t i = 0; i < l.clips.size(); ++i) {
      DisplayItem c;
      c.kind = ItemKind::ClipEnd;
      Emit(std::move(c));
    }
  }
  const Box* contextRoot_ = nullptr;            // the stacking context being painted
  const std::vector<Layer>* layers_ = nullptr;  // and its layers
  void PaintPositioned(const Box* b, float X, float Y, const ElementInfo* parentLink);
  bool OffCanvas(const Box* b, float X, float Y) const;
  bool inFixed_ = false;                         // painting a fixed box's subtree once for each page
  float fillTop_ = -1e30f, fillBottom_ = 1e30f;  // fills are cut to this band (a shadow's pages)
  // The next item in painting order, with its text: into the list, or
  // straight to its pages.
  void Emit(DisplayItem&& it, std::u16string_view text = std::u16string_view()) {
    if (cutter_) {
      cutter_->Add(it, text, *out_);
      return;
    }
    out_->SetText(it, text);
    out_->items.push_back(it);
  }
  void Fill(float x, float y, float w, float h, Color c) {
    float y1 = std::min(y + h, fillBottom_);
    y = std::max(y, fillTop_);
    h = y1 - y;
    if (c.IsTransparent() || !(w > 0) || !(h > 0)) return;
    DisplayItem it;
    it.kind = ItemKind::Fill;
    it.rect = RectF{x, y, w, h};
    it.color = c;
    Emit(std::move(it));
  }
  // The part of rect a outside rect hole, as up to four fills.
  void FillOutside(RectF a, RectF hole, Color c) {
    for (const RectF& p : OutsideRects(a, hole)) Fill(p.x, p.y, p.w, p.h, c);
  }
  // A box's outer shadow, outside its border box: the blur is drawn as a
  // paler band around a core of the shadow's colour.
  void Shadow(const ComputedStyle& s, RectF r) {
    // On paper the shadow is sliced with its box: none of it goes onto a
    // page the box is not on.
    if (cutter_ && !cutter_->Slices().empty()) {
      const std::vector<PageSlice>& pages = cutter_->Slices();
      fillTop_ = -1e30f;
      fillBottom_ = 1e30f;
      for (const PageSlice& p : pages)
        if (p.top <= r.y && r.y < p.bottom) {
          fillTop_ = p.top;
          break;
        }
      for (const PageSlice& p : pages)
        if (p.top < r.Bottom() && r.Bottom() <= p.bottom) fillBottom_ = p.bottom;
    }
    ShadowBands(s, r);
    fillTop_ = -1e30f;
    fillBottom_ = 1e30f;
  }
  // The shadow's box (the border box moved by the offsets and grown by
  // the spread) in its colour, and a blur as a paler band half the blur
  // wide around it, where a blurred edge fades out; only what lies
  // outside the border box is drawn (a shadow of no offset and some blur is
  // a faint line around the box).
  void ShadowBands(const ComputedStyle& s, RectF r) {
    float dx = s.shadow[0], dy = s.shadow[1], blur = std::max(0.0f, s.shadow[2]), spread = s.shadow[3];
    RectF core{r.x + dx - spread, r.y + dy - spread, r.w + 2 * spread, r.h + 2 * spread};
    if (blur > 0) {
      const Color& c = s.shadowColor;
      auto pale = [](uint8_t v) { return uint8_t((int(v) + 255) / 2); };
      const RectF band{core.x - blur / 2, core.y - blur / 2, core.w + blur, core.h + blur};
      for (const RectF& piece : OutsideRects(band, core)) FillOutside(piece, r, Color::Rgb(pale(c.r), pale(c.g), pale(c.b)));
    }
    FillOutside(core, r, s.shadowColor);
  }
  // The part of rect a outside rect hole, as up to four rects (held in
  // place: shadows ask for them box by box).
  struct Pieces {
    RectF rects[4];
    int n = 0;
    void push_back(const RectF& r) { rects[n++] = r; }
    const RectF* begin() const { return rects; }
    const RectF* end() const { return rects + n; }
  };
  static Pieces OutsideRects(RectF a, RectF hole) {
    Pieces out;
    float top = std::max(a.y, std::min(a.Bottom(), hole.y));
    float bottom = std::min(a.Bottom(), std::max(a.y, hole.Bottom()));
    float left = std::max(a.x, std::min(a.Right(), hole.x));
    float right = std::min(a.Right(), std::max(a.x, hole.Right()));
    for (const RectF& p : {RectF{a.x, a.y, a.w, top - a.y}, RectF{a.x, bottom, a.w, a.Bottom() - bottom},
                           RectF{a.x, top, left - a.x, bottom - top}, RectF{right, top, a.Right() - right, bottom - top}})
      if (p.w > 0 && p.h > 0) out.push_back(p);
    return out;
  }
  // A box's border-radius fitted to its border box r; false when square.
  bool CornerRadii(const ComputedStyle& s, RectF r, float radii[4]) {
    bool round = false;
    for (int i = 0; i < 4; ++i) round |= (radii[i] = s.borderRadius[i].Resolve(r.w)) > 0;
    if (round) FitCornerRadii(r, radii);
    return round;
  }
  void RoundFill(RectF r, const float radii[4], Color c, RectF hole = RectF{}) {
    if (c.IsTransparent() || r.empty()) return;
    DisplayItem it;
    it.kind = ItemKind::RoundFill;
    it.rect = r;
    it.color = c;
    for (int i = 0; i < 4; ++i) it.radii[i] = radii[i];
    it.hole = hole;
    Emit(std::move(it));
  }
  // r filled in c, with the corners of s's border-radius.
  void FillCorners(const ComputedStyle& s, RectF r, Color c) {
    float radii[4];
    if (CornerRadii(s, r, radii))
      RoundFill(r, radii, c);
    else
      Fill(r.x, r.y, r.w, r.h, c);
  }
  // Borders of widths bw around r drawn with s's rounded corners: one band
  // when every side drawn is solid in one colour; false (nothing drawn) when
  // the corners are square or the sides differ.
  bool RoundBorders(const ComputedStyle& s, const float bw[4], RectF r) {
    float radii[4];
    if (!CornerRadii(s, r, radii)) return false;
    const Color* color = nullptr;
    for (int side = 0; side < 4; ++side) {
      if (!(bw[side] > 0)) continue;
      if (s.borderStyle[side] != BorderStyle::Solid || (color && *color != s.borderColor[side])) return false;
      color = &s.borderColor[side];
    }
    if (color)
      RoundFill(r, radii, *color, RectF{r.x + bw[3], r.y + bw[0], r.w - bw[1] - bw[3], r.h - bw[0] - bw[2]});
    return true;
  }
  void Background(const Box* b, const ComputedStyle& s, RectF r) {
    FillCorners(s, r, s.backgroundColor);
    if (!s.backgroundImage.empty()) {
      const DisplayImage* img = bgImage_(BackgroundUrl(s.backgroundImage));
      if (img && img->handle) {
        DisplayItem it;
        it.kind = ItemKind::Image;
        it.image = out_->AddImage(*img);
        it.tiled = true;
        it.tileX = r.x;
        it.tileY = r.y;
        it.tileW = float(img->width);
        it.tileH = float(img->height);
        RectF area = r;
        if (!(s.backgroundRepeat & 1)) area.w = std::min(area.w, it.tileW);
        if (!(s.backgroundRepeat & 2)) area.h = std::min(area.h, it.tileH);
        it.rect = area;
        if (!area.empty()) Emit(std::move(it));
      }
    }
  }
  void Borders(const float bw[4], const BorderStyle* bs, const Color* bc, RectF r);
  void PaintLines(const Box* lb, float X, float Y);
  void Marker(const Box* li, float X, float Y);
  void SymbolMarker(ListType type, float contentLeft, float baseline, float ascent, Color c);
  void Link(const ElementInfo* a, RectF r) {
    if (!a || r.empty()) return;
    if (cutter_ && cutter_->Counting()) {
      out_->links.push_back(DisplayLink{r, nullptr});
      return;
    }
    // A link broken over lines paints a rectangle per line, and pages link
    // the same targets again and again: each href is resolved and kept
    // once, its links share it.
    const std::string_view href = a->Href();
    auto known = resolved_.find(href);
    if (known == resolved_.end()) {
      if (cutter_ && resolved_.size() >= sweepAt_) Sweep();
      auto target = std::make_shared<LinkTarget>();
      target->href = std::string(href);
      target->url = links_.Resolve(target->href);
      const std::string_view key = target->href;
      known = resolved_.emplace(key, std::move(target)).first;
    }
    out_->links.push_back(DisplayLink{r, known->second});
  }
  // A long page handed on as it is painted: the targets whose links are all
  // gone with their pages go too (made again if a link comes back to one),
  // each time the targets kept have doubled. Only this thread copies a
  // target out of the map, so one held by the map alone stays so.
  void Sweep() {
    for (auto it = resolved_.begin(); it != resolved_.end();)
      it = it->second.use_count() == 1 ? resolved_.erase(it) : std::next(it);
    sweepAt_ = std::max(kFirstSweep, resolved_.size() * 2);
  }
  // An element found by a fragment (by its id, or an <a>'s name) marks its
  // position.
  void Anchor(const ElementInfo* e, float x, float y) {
    if (!e || e->Anchor().empty()) return;
    out_->anchors.push_back(DisplayAnchor{std::string(e->Anchor()), x, y});
  }
  // The font of a style: a line's spans and runs mostly follow each other
  // in one style, and the cache's look-up is a hash of its own.
  FontEntry* FontOf(const ComputedStyle& s) {
    if (&s != lastStyle_) {
      lastFont_ = fonts_.Get(s);
      lastStyle_ = &s;
    }
    return lastFont_;
  }
  int FontIndex(FontEntry* f) {
    if (f->displayIndex < 0) {
      FontDesc d;
      d.face = f->metrics.face;
      d.size = f->size;
      d.weight = f->weight;
      d.italic = f->italic;
      f->displayIndex = out_->AddFont(d);
    }
    return f->displayIndex;
  }
  void ImageBox(const Box* b, float X, float Y);

  DisplayList* out_;
  PageCutter* cutter_;
  FontCache& fonts_;
  const ComputedStyle* lastStyle_ = nullptr;  // FontOf()'s last answer
  FontEntry* lastFont_ = nullptr;
  const bool dropLines_;  // see PaintDocument
  const std::string& baseUrl_;
  nsLinkResolver links_;                                   // against baseUrl_
  // The targets by their href (a view of the target's own).
  std::unordered_map<std::string_view, std::shared_ptr<const LinkTarget>> resolved_;
  static constexpr size_t kFirstSweep = 1024;
  size_t sweepAt_ = kFirstSweep;  // resolved_'s size at the next Sweep()
  const std::function<const DisplayImage*(const std::string&)>& bgImage_;
  const bool mayHaveLayers_;  // else no box of the tree can be a layer
  // Background images resolved against baseUrl_, by the style's text: a
  // page repeats a few of them on thousands of boxes, and each resolution
  // parses both addresses.
  std::vector<std::pair<std::string, std::string>> backgroundUrls_;
  const std::string& BackgroundUrl(const std::string& source) {
    for (const auto& known : backgroundUrls_)
      if (known.first == source) return known.second;
    if (backgroundUrls_.size() >= 16) backgroundUrls_.clear();
    backgroundUrls_.emplace_back(source, ResolveUrl(baseUrl_, source));
    return backgroundUrls_.back().second;
  }
};

void Painter::Borders(const float bw[4], const BorderStyle* bs, const Color* bc, RectF r) {
  for (int side = 0; side < 4; ++side) {
    float w = bw[side];
    if (!(w > 0) || bs[side] == BorderStyle::None || bs[side] == BorderStyle::Hidden) continue;
    Color c = bc[side];
    if (c.IsTransparent()) continue;
    RectF band;
    switch (side) {
      case 0:
        band = RectF{r.x, r.y, r.w, w};
        break;
      case 1:
        band = RectF{r.Right() - w, r.y + bw[0], w, r.h - bw[0] - bw[2]};
        break;
      case 2:
        band = RectF{r.x, r.Bottom() - w, r.w, w};
        break;
      default:
        band = RectF{r.x, r.y + bw[0], w, r.h - bw[0] - bw[2]};
        break;
    }
    if (band.empty()) continue;
    bool topLeft = side == 0 || side == 3;
    BorderStyle st = bs[side];
    switch (st) {
      case BorderStyle::Dashed:
      case BorderStyle::Dotted: {
        DisplayItem it;
        it.kind = ItemKind::Border;
        it.rect = band;
        it.color = c;
        it.dash = st == BorderStyle::Dashed ? BorderDash::Dashed : BorderDash::Dotted;
        Emit(std::move(it));
        break;
      }
      case BorderStyle::Double:
        if (w >= 3) {
          float t = w / 3;
          bool horiz = side == 0 || side == 2;
          RectF a = band, b2 = band;
          if (horiz) {
            a.h = t;
            b2.y = band.Bottom() - t;
            b2.h = t;
          } else {
            a.w = t;
            b2.x = band.Right() - t;
            b2.w = t;
          }
          Fill(a.x, a.y, a.w, a.h, c);
          Fill(b2.x, b2.y, b2.w, b2.h, c);
        } else {
          Fill(band.x, band.y, band.w, band.h, c);
        }
        break;
      case BorderStyle::Inset:
      case BorderStyle::Outset: {
        bool dark = (st == BorderStyle::Inset) == topLeft;
        Color k = dark ? Shade(c, 0.5f) : Shade(c, 1.5f);
        Fill(band.x, band.y, band.w, band.h, k);
        break;
      }
      case BorderStyle::Groove:
      case BorderStyle::Ridge: {
        bool outerDark = (st == BorderStyle::Groove) == topLeft;
        Color o = outerDark ? Shade(c, 0.5f) : Shade(c, 1.5f);
        Color i = outerDark ? Shade(c, 1.5f) : Shade(c, 0.5f);
        RectF a = band, b2 = band;
        bool horiz = side == 0 || side == 2;
        bool outerFirst = side == 0 || side == 3;
        if (horiz) {
          a.h = band.h / 2;
          b2.y = band.y + band.h / 2;
          b2.h = band.h - a.h;
        } else {
          a.w = band.w / 2;
          b2.x = band.x + band.w / 2;
          b2.w = band.w - a.w;
        }
        Fill(a.x, a.y, a.w, a.h, outerFirst ? o : i);
        Fill(b2.x, b2.y, b2.w, b2.h, outerFirst ? i : o);
        break;
      }
      default:
        Fill(band.x, band.y, band.w, band.h, c);
        break;
    }
  }
}

void Painter::ImageBox(const Box* b, float X, float Y) {
  RectF content{X + b->ContentX(), Y + b->ContentY(), b->ContentW(), b->ContentH()};
  if (content.empty()) return;
  if (b->image) {
    DisplayImage img;
    img.url = b->image->url;
    img.width = b->image->w;
    img.height = b->image->h;
    img.handle = b->image->handle;
    DisplayItem it;
    it.kind = ItemKind::Image;
    it.rect = content;
    it.image = out_->AddImage(img);
    Emit(std::move(it));
  } else {
    // an image that could not be shown: a thin frame keeps its place visible
    Color g = Color::Rgb(160, 160, 160);
    float bw[4] = {1, 1, 1, 1};
    BorderStyle bs[4] = {BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid, BorderStyle::Solid};
    Color bc[4] = {g, g, g, g};
    Borders(bw, bs, bc, content);
  }
}

// A disc, a circle or a square drawn as a shape where browsers draw it:
// its box starts 2/3 of the font's ascent and 8 px before the list item's
// content, a shape (2/3 ascent + 1) / 2 wide 1 px into it, its top half the
// ascent above the baseline. Shapes put nothing in the text layer.
void Painter::SymbolMarker(ListType type, float contentLeft, float baseline, float ascent, Color c) {
  const float a = std::round(ascent), third2 = a * 2 / 3;
  const float d = std::max(2.0f, (third2 + 1) / 2);
  RectF r{contentLeft - std::floor(third2) - 7, baseline - a / 2, d, d};
  if (type == ListType::Square) {
    Fill(r.x, r.y, r.w, r.h, c);
    return;
  }
  float radii[4] = {d / 2, d / 2, d / 2, d / 2};
  RectF hole;
  if (type == ListType::Circle) hole = RectF{r.x + 1, r.y + 1, d - 2, d - 2};
  RoundFill(r, radii, c, hole);
}

void Painter::Marker(const Box* li, float X, float Y) {
  if (li->Text().empty() && !li->MarkerBox()) return;
  // the baseline of the first line inside the list item
  const Box* b = li;
  float ax = X, ay = Y;
  float baseline = -1;
  for (int guard = 0; guard < 1000 && b; ++guard) {
    const Box* next = nullptr;
    for (const Box* c : b->children) {
      if (c->IsFloat()) continue;
      if (c->kind == BoxKind::Lines) {
        if (!c->Lines().empty() && c->Lines()[0].height > 0) {
          baseline = ay + c->y + c->Lines()[0].y + c->Lines()[0].baseline;
          break;
        }
        continue;
      }
      if (c->kind == BoxKind::Block) next = c;
      break;
    }
    if (baseline >= 0 || !next) break;
    ax += next->x;
    ay += next->y;
    b = next;
  }
  const ComputedStyle& s = *li->style;
  FontEntry* f = FontOf(s);
  if (baseline < 0) baseline = Y + li->ContentY() + f->metrics.ascent;
  float left = X + li->ContentX();
  if (li->MarkerBox()) {
    const Box* m = li->MarkerBox();
    float w = m->w, h = m->h;
    DisplayItem it;
    it.kind = ItemKind::Image;
    it.rect = RectF{left - w - f->size * 0.5f, baseline - h, w, h};
    DisplayImage img;
    img.url = m->image->url;
    img.width = m->image->w;
    img.height = m->image->h;
    img.handle = m->image->handle;
    it.image = out_->AddImage(img);
    Emit(std::move(it));
    return;
  }
  if (s.listType == ListType::Disc || s.listType == ListType::Circle || s.listType == ListType::Square) {
    SymbolMarker(s.listType, left, baseline, f->metrics.ascent, s.color);
    return;
  }
  // the marker's text and a space end where the content starts ("1. ")
  float w = fonts_.Width(f, li->Text().data(), li->Text().size());
  const char16_t space = u' ';
  DisplayItem it;
  it.kind = ItemKind::Text;
  it.font = FontIndex(f);
  it.color = s.color;
  it.baseline = baseline;
  it.rect = RectF{left - w - fonts_.Width(f, &space, 1), baseline - f->metrics.ascent, w,
                  f->metrics.ascent + f->metrics.descent};
  Emit(std::move(it), li->Text());
}

void Painter::PaintLines(const Box* lb, float X, float Y) {
  // floats met in the text
  for (const InlineItem& it : lb->Items())
    if (it.kind == InlineItem::Float && it.box) PaintBox(it.box, X + it.box->x, Y + it.box->y, lb->Link());
  for (const LineBox& line : lb->Lines()) {
    float ly = Y + line.y;
    float base = ly + line.baseline;
    // inline box backgrounds, borders, links, anchors
    for (const InlineSpan& sp : line.spans) {
      const InlineItem& it = lb->Items()[sp.item];
      const ComputedStyle& s = *it.style;
      FontEntry* f = FontOf(s);
      float ml = sp.first ? s.margin[3].Resolve(lb->w, 0) : 0;
      float mr = sp.last ? s.margin[1].Resolve(lb->w, 0) : 0;
      float top = base - it.shift - f->metrics.ascent, bottom = base - it.shift + f->metrics.descent;
      float pt = s.padding[0].Resolve(lb->w, 0), pb = s.padding[2].Resolve(lb->w, 0);
      RectF r{X + sp.x0 + ml, top - pt - s.borderWidth[0], sp.x1 - sp.x0 - ml - mr,
              bottom - top + pt + pb + s.borderWidth[0] + s.borderWidth[2]};
      if (s.visible) {
        // corners round only where the box is not broken over lines
        const bool whole = sp.first && sp.last;
        if (whole)
          FillCorners(s, r, s.backgroundColor);
        else
          Fill(r.x, r.y, r.w, r.h, s.backgroundColor);
        float bw[4] = {s.borderWidth[0], sp.last ? s.borderWidth[1] : 0, s.borderWidth[2],
                       sp.first ? s.borderWidth[3] : 0};
        if (!whole || !RoundBorders(s, bw, r)) Borders(bw, s.borderStyle, s.borderColor, r);
      }
      if (it.element && it.element->link) Link(it.element, RectF{r.x, top, r.w, bottom - top});
      if (sp.first) Anchor(it.element, X + sp.x0, ly);
    }
    for (const Fragment& fr : line.frags) {
      const InlineItem& it = lb->Items()[fr.item];
      if (fr.kind == Fragment::Atomic) {
        PaintBox(it.box, X + it.box->x, Y + it.box->y, lb->Link());
        if (it.link && it.link != lb->Link()) {
          const Box* b = it.box;
          Link(it.link, RectF{X + b->x, Y + b->y, b->w, b->h});
        }
        continue;
      }
      if (fr.kind != Fragment::Text) continue;
      const ComputedStyle& s = *it.style;
      if (!s.visible) continue;
      FontEntry* f = FontOf(s);
      float bl = base - it.shift;
      if (!fr.space) {
        DisplayItem t;
        t.kind = ItemKind::Text;
        t.font = FontIndex(f);
        t.color = s.color;
        t.baseline = bl;
        std::u16string_view text = lb->TextOf(it).substr(fr.start, fr.len);
        // trailing spaces carry no ink: the run ends at its last glyph
        float w = fr.w;
        size_t keep = text.size();
        while (keep > 0 && text[keep - 1] == u' ') --keep;
        if (keep < text.size()) {
          w -= fonts_.Width(f, text.data() + keep, text.size() - keep);
          text = text.substr(0, keep);
        }
        t.rect = RectF{X + fr.x, bl - f->metrics.ascent, std::max(0.0f, w),
                       f->metrics.ascent + f->metrics.descent};
        // (a run of zero-width spaces alone, an empty field's line, has
        // no ink and no text to find)
        if (text.find_first_not_of(u'\u200B') != std::u16string_view::npos) Emit(std::move(t), text);
      }
      uint8_t deco = s.decorationsInEffect;
      if (deco) {
        float th = std::max(1.0f, std::round(f->size / 16));
        if (deco & kUnderline)
          Fill(X + fr.x, bl + std::max(1.0f, f->metrics.descent * 0.35f), fr.w, th, s.color);
        if (deco & kLineThrough) Fill(X + fr.x, bl - f->metrics.xHeight / 2 - th / 2, fr.w, th, s.color);
        if (deco & kOverline) Fill(X + fr.x, bl - f->metrics.ascent, fr.w, th, s.color);
      }
    }
  }
  // Nothing reads a line container once it is painted: its floats and
  // atomic inlines are boxes of their own, and the layers met in its text
  // were collected before (the walk's boxes are its own to empty).
  if (dropLines_ && !inFixed_) const_cast<Box*>(lb)->content.reset();
}

// A positioned box, painted as a layer. One wholly left of or above the
// page is off the canvas, as a menu slid out of view is: a browser shows
// none of it, so it is not painted and none of its text reaches the page's
// text. A fixed box shows at its place on every page of a printed document.
void Painter::PaintPositioned(const Box* b, float X, float Y, const ElementInfo* parentLink) {
  if (OffCanvas(b, X, Y)) return;
  if (b->style->position != Position::Fixed || inFixed_ || !cutter_ || cutter_->Slices().empty()) {
    PaintLayer(b, X, Y, parentLink);
    return;
  }
  inFixed_ = true;
  const std::vector<PageSlice>& pages = cutter_->Slices();
  for (size_t p = 0; p < pages.size(); ++p) {
    cutter_->BeginFixed(p);
    PaintLayer(b, X, Y + pages[p].top, parentLink);
    cutter_->EndFixed();
  }
  inFixed_ = false;
}

void Painter::PaintLayer(const Box* b, float X, float Y, const ElementInfo* parentLink) {
  if (IsContext(b))
    PaintContext(b, X, Y, parentLink);
  else
    PaintBox(b, X, Y, parentLink);
}

void Painter::AddLayer(const Box* c, float X, float Y, const ElementInfo* link, std::vector<Layer>& out,
                       const ClipState& clip) {
  Layer l{c, X, Y, link, c->style->zAuto ? 0 : c->style->zIndex, {}};
  // a relative box (or an item) is clipped as the flow around it is; an
  // absolute one by its containing block and what holds that; a fixed one
  // by nothing
  const Position pos = c->style->position;
  const size_t n = pos == Position::Absolute ? clip.forAbsolute
                   : pos == Position::Fixed  ? 0
                                             : clip.clips.size();
  l.clips.assign(clip.clips.begin(), clip.clips.begin() + long(n));
  out.push_back(std::move(l));
}

void Painter::CollectLayers(const Box* b, float X, float Y, std::vector<Layer>& out, ClipState& clip) {
  const size_t depth = clip.clips.size(), forAbsolute = clip.forAbsolute;
  auto enter = [&](const Box* c, float cx, float cy) {
    if (Clips(c))
      clip.clips.push_back(RectF{cx + c->Border(3), cy + c->Border(0), c->w - c->Border(1) - c->Border(3),
                                 c->h - c->Border(0) - c->Border(2)});
    if (c->kind != BoxKind::Lines && c->style->position != Position::Static)
      clip.forAbsolute = clip.clips.size();
    CollectLayers(c, cx, cy, out, clip);
    clip.clips.resize(depth);
    clip.forAbsolute = forAbsolute;
  };
  for (const Box* c : b->children) {
    if (c->kind == BoxKind::Cell && c->col < 0) continue;  // a cell not laid out is not painted
    if (IsLayer(c)) {
      AddLayer(c, X + c->x, Y + c->y, b->Link(), out, clip);
      if (IsContext(c)) continue;  // its own layers go with it
    }
    enter(c, X + c->x, Y + c->y);
  }
  // (inline-blocks and floats in text are painted with their line; the
  // positioned boxes met there are layers)
  if (b->kind == BoxKind::Lines)
    for (const InlineItem& it : b->Items()) {
      const Box* c = it.box;
      if (!c) continue;
      if (it.kind == InlineItem::Positioned) {
        AddLayer(c, X + c->x, Y + c->y, b->Link(), out, clip);
        if (IsContext(c)) continue;
      } else if (it.kind != InlineItem::Float && it.kind != InlineItem::Atomic) {
        continue;
      }
      enter(c, X + c->x, Y + c->y);
    }
}

void Painter::PaintContext(const Box* b, float X, float Y, const ElementInfo* parentLink) {
  std::vector<Layer> layers;
  if (mayHaveLayers_) {
    ClipState clip;
    CollectLayers(b, X, Y, layers, clip);
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& c) { return a.z < c.z; });
  }
  const Box* outerRoot = contextRoot_;
  const std::vector<Layer>* outerLayers = layers_;
  contextRoot_ = b;
  layers_ = &layers;
  PaintBox(b, X, Y, parentLink);
  contextRoot_ = outerRoot;
  layers_ = outerLayers;
}

bool Painter::OffCanvas(const Box* b, float X, float Y) const {
  return X + b->w + std::max(0.0f, b->Margin(1)) <= 0 || Y + b->h <= 0;
}

void Painter::PaintBox(const Box* b, float X, float Y, const ElementInfo* parentLink) {
  const ComputedStyle& s = *b->style;
  if (b->kind == BoxKind::Cell && b->col < 0) return;
  if (s.transparent && b->kind != BoxKind::Lines) return;  // opacity: 0: nothing of it shows
  if (b->kind == BoxKind::Lines) {
    PaintLines(b, X, Y);
    return;
  }
  RectF border{X, Y, b->w, b->h};
  if (b->kind == BoxKind::Table) border = RectF{X, Y + b->gridY, b->w, b->gridH};
  bool isRoot = !b->parent;
  bool isBody = b->element && b->element->Is(html::Tag::Body);
  if (s.visible && s.hasShadow && !isRoot) Shadow(s, border);
  if (s.visible && b->kind != BoxKind::Row && b->kind != BoxKind::RowGroup && !isRoot && !isBody) {
    if (b->kind == BoxKind::Cell && b->parent) {
      // row and row-group backgrounds show through the cells
      const Box* row = b->parent;
      if (row->kind == BoxKind::Row) {
        if (row->parent && row->parent->kind == BoxKind::RowGroup)
          Background(row->parent, *row->parent->style, border);
        Background(row, *row->style, border);
      }
    }
    Background(b, s, border);
  } else if (isBody && s.visible && b->parent && !b->parent->style->backgroundColor.IsTransparent()) {
    Background(b, s, border);  // the canvas took the root's colour: the body paints its own
  }
  if (s.visible && b->kind != BoxKind::Row && b->kind != BoxKind::RowGroup &&
      !RoundBorders(s, b->Borders(), border)) {
    Borders(b->Borders(), s.borderStyle, s.borderColor, border);
  }
  if (b->element) Anchor(b->element, X, Y);
  if (b->Link() && b->Link() != parentLink && b->kind != BoxKind::Lines)
    Link(b->Link(), RectF{X, Y, b->w, b->h});
  if (b->kind == BoxKind::Image) {
    if (s.visible) ImageBox(b, X, Y);
    return;
  }
  if (s.visible) Marker(b, X, Y);
  bool clip = Clips(b);
  if (clip) {
    DisplayItem c;
    c.kind = ItemKind::ClipBegin;
    c.rect = RectF{X + b->Border(3), Y + b->Border(0), b->w - b->Border(1) - b->Border(3),
                   b->h - b->Border(0) - b->Border(2)};
    Emit(std::move(c));
  }
  // a stacking context's layers below its flow, then its flow, floats and
  // the layers over them (positioned boxes are painted as layers only)
  const std::vector<Layer>* layers = b == contextRoot_ ? layers_ : nullptr;
  if (layers)
    for (const Layer& l : *layers)
      if (l.z < 0) PaintClipped(l);
  for (const Box* c : b->children) {
    if (c->IsFloat() || IsLayer(c)) continue;
    PaintBox(c, X + c->x, Y + c->y, b->Link());
  }
  for (const Box* c : b->children)
    if (c->IsFloat() && !IsLayer(c)) PaintBox(c, X + c->x, Y + c->y, b->Link());
  if (layers)
    for (const Layer& l : *layers)
      if (l.z >= 0) PaintClipped(l);
  if (clip) {
    DisplayItem c;
    c.kind = ItemKind::ClipEnd;
    Emit(std::move(c));
  }
}

}  // namespace

void PaintDocument(const Box* root, DisplayList* out, PageCutter* cutter, FontCache& fonts,
                   const std::string& baseUrl,
                   const std::function<const DisplayImage*(const std::string&)>& bgImage,
                   bool mayHaveLayers, bool dropLines) {
  fonts.ResetDisplayIndexes();
  Painter p(out, cutter, fonts, baseUrl, bgImage, mayHaveLayers, dropLines);
  p.PaintContext(root, root->x, root->y, nullptr);
}

// ---------------------------------------------------------------------------
// Dump

namespace {

std::string Num(float v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%.2f", double(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// The text as UTF-8 inside a quoted string: '"' and '\\' escaped.
void Utf8(std::string& o, std::u16string_view s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'"' && s[i] != u'\\') continue;
    o += text::Utf16ToUtf8(s.substr(start, i - start));
    o += '\\';
    o += char(s[i]);
    start = i + 1;
  }
  o += text::Utf16ToUtf8(s.substr(start));
}

const char* KindName(BoxKind k) {
  switch (k) {
    case BoxKind::Block:
      return "block";
    case BoxKind::Lines:
      return "lines";
    case BoxKind::Table:
      return "table";
    case BoxKind::RowGroup:
      return "rowgroup";
    case BoxKind::Row:
      return "row";
    case BoxKind::Cell:
      return "cell";
    case BoxKind::Image:
      return "image";
    case BoxKind::Marker:
      return "marker";
  }
  return "?";
}

void DumpBox(const Box* b, float X, float Y, int depth, std::string& o) {
  o.append(size_t(depth) * 2, ' ');
  o += KindName(b->kind);
  if (b->element) {
    o += ' ';
    o += std::string(b->element->Name());
  }
  o += ' ' + Num(X) + ',' + Num(Y) + ' ' + Num(b->w) + 'x' + Num(b->h) + '\n';
  if (b->kind == BoxKind::Lines) {
    for (const InlineItem& it : b->Items())
      if (it.kind == InlineItem::Float || it.kind == InlineItem::Positioned)
        DumpBox(it.box, X + it.box->x, Y + it.box->y, depth + 1, o);
    for (const LineBox& l : b->Lines()) {
      o.append(size_t(depth + 1) * 2, ' ');
      float x0 = l.frags.empty() ? 0 : l.frags.front().x;
      float x1 = l.frags.empty() ? 0 : l.frags.back().x + l.frags.back().w;
      o += "line " + Num(X + x0) + ',' + Num(Y + l.y) + ' ' + Num(x1 - x0) + 'x' + Num(l.height) + " \"";
      for (const Fragment& f : l.frags) {
        const InlineItem& it = b->Items()[f.item];
        if (f.kind == Fragment::Text)
          Utf8(o, b->TextOf(it).substr(f.start, f.len));
        else if (f.kind == Fragment::Atomic)
          o += "[" + std::string(KindName(it.box->kind)) + "]";
      }
      o += "\"\n";
      for (const Fragment& f : l.frags)
        if (f.kind == Fragment::Atomic)
          DumpBox(b->Items()[f.item].box, X + b->Items()[f.item].box->x, Y + b->Items()[f.item].box->y,
                  depth + 2, o);
    }
    return;
  }
  for (const Box* c : b->children) {
    if (c->kind == BoxKind::Lines && c->Lines().empty()) {
      bool floats = false;
      for (const InlineItem& it : c->Items()) floats = floats || it.kind == InlineItem::Float;
      if (!floats) continue;  // white space between blocks: nothing to show
    }
    DumpBox(c, X + c->x, Y + c->y, depth + 1, o);
  }
}

}  // namespace

std::string DumpBoxTree(const Box* root) {
  std::string o;
  if (root) DumpBox(root, root->x, root->y, 0, o);
  return o;
}

// ---------------------------------------------------------------------------
// Break candidates

namespace {

bool IsHeading(const Box* b) {
  const ElementInfo* e = b->element;
  return e && (e->Is(html::Tag::H1) || e->Is(html::Tag::H2) || e->Is(html::Tag::H3) || e->Is(html::Tag::H4) ||
               e->Is(html::Tag::H5) || e->Is(html::Tag::H6));
}

using Band = std::pair<float, float>;

// The boxes and lines (an image counts as one) under b that give break
// candidates: Walk below makes at most two candidates of each, and a band
// of each line.
void CountBreakSources(const Box* b, size_t* boxes, size_t* lines) {
  if (b->kind == BoxKind::Lines) {
    *lines += b->Lines().size();
    for (const InlineItem& it : b->Items())
      if (it.kind == InlineItem::Float && it.box) {
        ++*boxes;
        CountBreakSources(it.box, boxes, lines);
      }
    return;
  }
  if (b->kind == BoxKind::Image) {
    ++*lines;
    return;
  }
  for (const Box* c : b->children) {
    ++*boxes;
    CountBreakSources(c, boxes, lines);
  }
}

struct BreakCollector {
  std::vector<BreakCandidate>* out;
  std::vector<Band>* hard;  // line boxes: never cut
  std::vector<Band>* soft;  // better not cut
  std::vector<TableHeader>* headers;
  std::vector<TableFooter>* footers;
  std::vector<Band>* open;  // room in a box below its content: cut anywhere
  // Bands whose ends are only known once every line is: a box kept with the
  // first line after it (headings, page-break-after: avoid), and the top of a
  // box kept with its first line (a border alone at a page's foot)
  std::vector<Band> keepWithNext, keepTopWithLine;
  std::vector<float> keepAcross;  // page-break-before: avoid
  // The tops of empty blocks that take room (a spacer, a rule): content
  // of their own that a box's top need not be kept beyond.
  std::vector<float> emptyTops;

  void Walk(const Box* b, float X, float Y) {
    if (b->kind == BoxKind::Lines) {
      size_t first = hard->size();
      for (size_t i = 0; i < b->Lines().size(); ++i) {
        const LineBox& l = b->Lines()[i];
        if (l.height <= 0) continue;
        out->push_back(BreakCandidate{Y + l.y, false, true});
        out->push_back(BreakCandidate{Y + l.y + l.height, false});
        hard->push_back({Y + l.y, Y + l.y + l.height});
      }
      // orphans and widows: two lines at least on either side of a break
      size_t n = hard->size() - first;
      if (n >= 2) {
        soft->push_back({(*hard)[first].first, (*hard)[first + 1].second});
        soft->push_back({(*hard)[first + n - 2].first, (*hard)[first + n - 1].second});
      }
      // floats met in the text break inside like other blocks (a theme's
      // wrapper of the whole page is one)
      for (const InlineItem& it : b->Items())
        if (it.kind == InlineItem::Float && it.box) {
          const Box* f = it.box;
          out->push_back(BreakCandidate{Y + f->y - std::max(0.0f, f->Margin(0)), false, true});
          out->push_back(BreakCandidate{Y + f->y + f->h, false});
          KeepFloat(f, Y + f->y);
          Walk(f, X + f->x, Y + f->y);
        }
      return;
    }
    if (b->kind == BoxKind::Image) {
      hard->push_back({Y, Y + b->h});
      return;
    }
    for (const Box* c : b->children) {
      float cy = Y + c->y;
      if (c->IsOutOfFlow()) continue;  // breaks follow the flow
      if (c->kind == BoxKind::Table) {
        AddTableHeader(c, X + c->x, cy);
        AddTableFooter(c, X + c->x, cy);
      }
      if (c->IsFloat()) {
        out->push_back(BreakCandidate{cy - std::max(0.0f, c->Margin(0)), false, true});
        KeepFloat(c, cy);
        Walk(c, X + c->x, cy);
        continue;
      }
      if (c->kind != BoxKind::Lines && c->kind != BoxKind::Cell) {
        out->push_back(BreakCandidate{cy, c->style->pageBreakBefore == PageBreak::Always, true});
        out->push_back(BreakCandidate{cy + c->h, c->style->pageBreakAfter == PageBreak::Always});
        keepTopWithLine.push_back({cy, cy + c->h});
        if (c->children.empty() && c->kind == BoxKind::Block && c->h > 0) emptyTops.push_back(cy);
        if (IsHeading(c) || c->style->pageBreakAfter == PageBreak::Avoid)
          keepWithNext.push_back({cy, cy + c->h});
        if (c->style->pageBreakBefore == PageBreak::Avoid) keepAcross.push_back(cy);
        if (c->kind == BoxKind::Block) OpenRoom(c, cy);
      }
      // a table row breaks as any block does: between the lines of its
      // cells, unless it asks to be kept whole
      if (c->style->pageBreakInsideAvoid && c->kind != BoxKind::Lines) soft->push_back({cy, cy + c->h});
      Walk(c, X + c->x, cy);
    }
  }

  // A block taller than its content (a given height, a bottom padding):
  // the room below the content holds nothing to keep whole, and a page may
  // end anywhere in it, the box's decoration sliced there.
  void OpenRoom(const Box* b, float y) {
    if (!open) return;
    float end = b->Border(0) + b->Padding(0);
    for (const Box* c : b->children) {
      if (c->IsOutOfFlow()) continue;
      float bottom = c->y + c->h + std::max(0.0f, c->Margin(2));
      if (c->kind == BoxKind::Lines)
        for (const InlineItem& it : c->Items())
          if (it.kind == InlineItem::Float && it.box) bottom = std::max(bottom, c->y + it.box->y + it.box->h);
      end = std::max(end, bottom);
    }
    if (b->h - end > 1) open->push_back({y + end, y + b->h});
  }

  // The header rows of a table, repeated on the pages it goes on to, and
  // kept with the first row's first lines.
  void AddTableHeader(const Box* t, float X, float Y) {
    const Box* head = nullptr;
    const Box* next = nullptr;
    for (const Box* g : t->children) {
      if (g->kind != BoxKind::RowGroup) continue;
      if (!head && g->style->display == Display::TableHeaderGroup && g->h > 0)
        head = g;
      else if (head && !next && !g->children.empty())
        next = g;
    }
    if (!head) return;
    const float top = Y + head->y, bottom = top + head->h;
    if (headers) headers->push_back(TableHeader{top, bottom, X, X + t->w, Y + t->h});
    // (as a heading is: with the first lines of the first row, which may
    // itself break)
    if (next) keepWithNext.push_back({top, bottom});
  }

  // The footer rows of a table, repeated at the foot of the pages it goes
  // on from.
  void AddTableFooter(const Box* t, float X, float Y) {
    if (!footers) return;
    const Box* foot = nullptr;
    const Box* body = nullptr;
    for (const Box* g : t->children) {
      if (g->kind != BoxKind::RowGroup) continue;
      if (!foot && g->style->display == Display::TableFooterGroup && g->h > 0)
        foot = g;
      else if (!body && g->style->display != Display::TableHeaderGroup &&
               g->style->display != Display::TableFooterGroup)
        body = g;
    }
    if (!foot || !body) return;
    const float top = Y + foot->y;
    footers->push_back(TableFooter{top, top + foot->h, X, X + t->w, Y + body->y});
  }

  // A float asking not to be broken stays whole. It is not kept with what
  // follows it, not even a floated heading (a member's title tab): a
  // float's break-after does not reach the flow beside it, and a browser
  // leaves such a title at a page's foot rather than the rest of the page
  // blank.
  void KeepFloat(const Box* f, float y) {
    if (f->style->pageBreakInsideAvoid) soft->push_back({y, y + f->h});
    // but its top is kept with its first line, as a block's is: a title
    // tab's outline is not left empty at a page's foot, its text on the
    // next page without its top border. A float's top margin is not
    // dropped at a break as a block's is: a page may start above it.
    const float top = y - std::max(0.0f, f->Margin(0));
    keepTopWithLine.push_back({top, y + f->h});
  }

  // Turns the kept bands into soft ones, now that every line is known
  // (the hard bands sorted: their order does not matter to the caller).
  void ResolveKeeps() {
    const bool numbers = SortBands(hard);
    const std::vector<Band>& lines = *hard;
    // std::lower_bound of the lines, searched outwards from where the last
    // search of the same cursor ended: the boxes come in the order of the
    // document, mostly a few lines apart (a search from the ends would go
    // over most of a long page's lines for each). A number of the sorted
    // lines is the same point as lower_bound's.
    struct Cursor {
      const std::vector<Band>& lines;
      const bool numbers;
      size_t at = 0;
      std::vector<Band>::const_iterator Find(const Band& key) {
        const size_t n = lines.size();
        if (!numbers) return std::lower_bound(lines.begin(), lines.end(), key);
        size_t lo, hi;  // the point lies in [lo, hi]
        if (at < n && lines[at] < key) {
          size_t step = 1;
          lo = at + 1;
          while (at + step < n && lines[at + step] < key) {
            lo = at + step + 1;
            step *= 2;
          }
          hi = std::min(at + step, n);
        } else {
          size_t step = 1;
          hi = at;
          while (step <= at && !(lines[at - step] < key)) {
            hi = at - step;
            step *= 2;
          }
          lo = step <= at ? at - step + 1 : 0;
        }
        auto it = std::lower_bound(lines.begin() + lo, lines.begin() + hi, key);
        at = size_t(it - lines.begin());
        return it;
      }
    };
    Cursor afterKept{lines, numbers}, afterTop{lines, numbers}, across{lines, numbers};
    // the first line starting at or below y (lines.end() when none), and
    // its bottom (-1 when none)
    auto firstLineFrom = [&](Cursor& cursor, float y) { return cursor.Find(Band{y - 0.5f, -1e30f}); };
    auto bottomOf = [&](std::vector<Band>::const_iterator line) { return line == lines.end() ? -1.0f : line->second; };
    // the top of the last line ending at or above y; -1 when none
    auto lineBefore = [&](float y) {
      float top = -1;
      for (auto it = std::lower_bound(lines.begin(), lines.end(), Band{y + 0.5f, -1e30f});
           it != lines.begin();) {
        --it;
        if (it->second <= y + 0.5f) return it->first;
        if (lines.end() - it > 64) break;  // a tall image or float before y: give up
      }
      return top;
    };
    for (const Band& k : keepWithNext) {
      float next = bottomOf(firstLineFrom(afterKept, k.second));
      if (next > k.first) soft->push_back({k.first, next});
    }
    // only a line of the box's own: an empty box kept with the line after
    // it would chain every box of a run of them into one unbreakable band;
    // and not past an empty block that comes first (a spacer before the
    // first line may break like any block)
    std::sort(emptyTops.begin(), emptyTops.end());
    for (const Band& b : keepTopWithLine) {
      auto line = firstLineFrom(afterTop, b.first);
      float next = bottomOf(line);
      auto empty = std::lower_bound(emptyTops.begin(), emptyTops.end(), b.first - 0.5f);
      if (empty != emptyTops.end() && *empty < next) {
        if (line != lines.end() && *empty < line->first - 0.5f) next = *empty;
      }
      if (next > b.first && next <= b.second + 0.5f) soft->push_back({b.first, next});
    }
    for (float y : keepAcross) {
      float prev = lineBefore(y), next = bottomOf(firstLineFrom(across, y));
      if (prev >= 0 && next > prev) soft->push_back({prev, next});
    }
  }
};

}  // namespace

void CollectBreaks(const Box* root, std::vector<BreakCandidate>* out,
                   std::vector<std::pair<float, float>>* hard, std::vector<std::pair<float, float>>* soft,
                   std::vector<TableHeader>* headers, std::vector<TableFooter>* footers,
                   std::vector<std::pair<float, float>>* open) {
  BreakCollector c{out, hard, soft, headers, footers, open, {}, {}, {}, {}};
  if (!root) return;
  // Room for them all at once: grown step by step, a long page's lists
  // would leave each of their earlier blocks behind in the heap.
  size_t boxes = 0, lines = 0;
  CountBreakSources(root, &boxes, &lines);
  out->reserve(out->size() + 2 * (boxes + lines));
  hard->reserve(hard->size() + lines);
  c.keepTopWithLine.reserve(boxes);
  c.Walk(root, root->x, root->y);
  c.ResolveKeeps();
}

namespace {

// A float that is a number as an unsigned number of the same order (both
// zeros as one), and back (a zero as +0).
inline uint32_t FloatOrder(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  if (!(bits << 1)) return 0x80000000u;
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}
inline float OrderFloat(uint32_t order) {
  const uint32_t bits = order & 0x80000000u ? order & 0x7FFFFFFFu : ~order;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

// std::sort's steps depend only on what its comparisons answer: sorting
// words that compare as the candidates do (y, then forced first) moves
// them exactly as the candidates would be moved, each word carrying the
// rest of its candidate (top, and the sign of a zero y) in bits the
// comparison leaves out. A word compares as one integer, a candidate as
// two floats and two flags.
void SortBreakCandidates(std::vector<BreakCandidate>* cands) {
  std::vector<BreakCandidate>& v = *cands;
  auto less = [](const BreakCandidate& a, const BreakCandidate& b) {
    return a.y < b.y || (a.y == b.y && a.forced > b.forced);
  };
  std::vector<uint64_t> words(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const BreakCandidate& c = v[i];
    if (c.y != c.y) {  // not a number: compared as the floats are
      std::sort(v.begin(), v.end(), less);
      return;
    }
    uint32_t bits;
    std::memcpy(&bits, &c.y, sizeof bits);
    words[i] = uint64_t(FloatOrder(c.y)) << 32 | uint64_t(!c.forced) << 2 | uint64_t(bits == 0x80000000u) << 1 |
               uint64_t(c.top);
  }
  std::sort(words.begin(), words.end(), [](uint64_t a, uint64_t b) { return (a >> 2) < (b >> 2); });
  for (size_t i = 0; i < v.size(); ++i) {
    const uint64_t w = words[i];
    BreakCandidate& c = v[i];
    c.y = w & 2 ? -0.0f : OrderFloat(uint32_t(w >> 32));
    c.forced = !(w & 4);
    c.top = w & 1;
  }
}

// Bands equal as pairs are alike but for the sign of a zero, which no
// reader of the bands tells apart: any sort gives the same bands.
bool SortBands(std::vector<std::pair<float, float>>* bands) {
  std::vector<std::pair<float, float>>& v = *bands;
  bool numbers = true, sorted = true;
  for (size_t i = 0; i < v.size() && numbers; ++i) {
    numbers = v[i].first == v[i].first && v[i].second == v[i].second;
    sorted = sorted && !(i && v[i] < v[i - 1]);
  }
  if (!numbers) {
    std::sort(v.begin(), v.end());
    return false;
  }
  if (sorted) return true;
  std::vector<uint64_t> words(v.size());
  for (size_t i = 0; i < v.size(); ++i) words[i] = uint64_t(FloatOrder(v[i].first)) << 32 | FloatOrder(v[i].second);
  std::sort(words.begin(), words.end());
  for (size_t i = 0; i < v.size(); ++i) v[i] = {OrderFloat(uint32_t(words[i] >> 32)), OrderFloat(uint32_t(words[i]))};
  return true;
}

}  // namespace layout
}  // namespace tw
