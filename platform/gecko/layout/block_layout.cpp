// block_layout.cpp - block formatting: widths (CSS 2.1 10.3), heights,
// collapsing margins (8.3.1), floats and clearance (9.5), intrinsic widths
// for shrink-to-fit, atomic inlines and images, absolutely positioned and
// fixed boxes (10.3.7, 10.6.4); the items of grid and flex containers (laid
// out in grid_layout.cpp and flex_layout.cpp); the font cache.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "layout/layout_internal.h"
#include "stage_clock.h"

namespace tw {
namespace layout {

// ---------------------------------------------------------------------------
// FontCache

FontCache::~FontCache() {
  for (auto& f : fonts_)
    if (f.second->handle) host_->ReleaseFont(f.second->handle);
}

namespace {

// A browser sets lines with whole-pixel font heights: the ascent, descent
// and line gap each rounded (a line's normal height is their sum), but for
// a font too small for that.
void WholePixelHeights(FontMetrics* m) {
  if (m->ascent < 3 || m->ascent + m->descent < 2) return;
  m->ascent = std::round(m->ascent);
  m->descent = std::round(m->descent);
  m->lineGap = std::isfinite(m->lineGap) && m->lineGap > 0 ? std::round(m->lineGap) : 0;
}

}  // namespace

void FontCache::RememberStyle(const ComputedStyle* s, FontEntry* f) {
  if (2 * (stylesKnown_ + 1) > byStyle_.size()) {
    std::vector<StyleFont> known(std::max<size_t>(64, 2 * byStyle_.size()));
    known.swap(byStyle_);
    stylesKnown_ = 0;
    for (const StyleFont& k : known)
      if (k.style) RememberStyle(k.style, k.font);
  }
  const size_t mask = byStyle_.size() - 1;
  size_t i = SlotOf(s) & mask;
  while (byStyle_[i].style) i = (i + 1) & mask;
  byStyle_[i] = StyleFont{s, f};
  ++stylesKnown_;
}

FontEntry* FontCache::Open(const ComputedStyle& s) {
  // Text is measured at the size asked, to 1/64 px (0.9 em of 16 px is
  // 14.4 px; a quarter px off makes a long line 0.7 % wider than a
  // browser's). The size is a multiple of 1/64 px: its 64ths name it.
  float size = std::max(1.0f, std::min(2000.0f, std::round(s.fontSize * 64) / 64));
  std::string k = s.fontFamily;
  k += '|';
  k += std::to_string(long(size * 64));
  k += '|';
  k += std::to_string(s.fontWeight);
  k += s.italic ? "|1" : "|0";
  auto it = fonts_.find(k);
  FontEntry* f;
  if (it != fonts_.end()) {
    f = it->second.get();
  } else {
    auto e = std::make_unique<FontEntry>();
    FontRequest req;
    req.family = s.fontFamily;
    req.size = size;
    req.weight = s.fontWeight;
    req.italic = s.italic;
    stats::count(stats::Count::FontLookups);
    e->handle = host_->OpenFont(req, &e->metrics);
    e->size = size;
    e->weight = s.fontWeight;
    e->italic = s.italic;
    if (!(e->metrics.ascent > 0) || e->metrics.ascent > 10000) e->metrics.ascent = size * 0.8f;
    if (!(e->metrics.descent >= 0) || e->metrics.descent > 10000) e->metrics.descent = size * 0.2f;
    if (!(e->metrics.xHeight > 0) || e->metrics.xHeight > 10000) e->metrics.xHeight = size * 0.5f;
    WholePixelHeights(&e->metrics);
    for (float& a : e->ascii) a = -1;
    e->kerns = host_->Kerns(e->handle);
    f = e.get();
    fonts_.emplace(k, std::move(e));
  }
  RememberStyle(&s, f);
  return f;
}

float FontCache::CharWidth(FontEntry* f, char16_t c) {
  if (c < 128) {
    if (f->ascii[c] < 0) {
      // fill the whole printable ASCII range in one call
      char16_t all[95];
      float adv[95];
      for (int i = 0; i < 95; ++i) all[i] = char16_t(32 + i);
      host_->MeasureChars(f->handle, all, 95, adv);
      for (int i = 0; i < 128; ++i) f->ascii[i] = 0;
      for (int i = 0; i < 95; ++i) f->ascii[32 + i] = std::max(0.0f, std::min(adv[i], 10000.0f));
    }
    return f->ascii[c];
  }
  auto it = f->other.find(c);
  if (it != f->other.end()) return it->second;
  float a = 0;
  if (c >= 0xDC00 && c <= 0xDFFF) {
    a = 0;  // second half of a pair: measured with the first
  } else {
    host_->MeasureChars(f->handle, &c, 1, &a);
    a = std::max(0.0f, std::min(a, 10000.0f));
  }
  if (f->other.size() < 65536) f->other.emplace(c, a);
  return a;
}

float FontCache::Width(FontEntry* f, const char16_t* s, size_t n) {
  float w = 0;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (c < 128 && f->ascii[c] >= 0) {  // (most text, once the font's ASCII is measured)
      w += f->ascii[c];
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
      float adv[2] = {0, 0};
      host_->MeasureChars(f->handle, s + i, 2, adv);
      w += std::max(0.0f, std::min(adv[0] + adv[1], 10000.0f));
      ++i;
      continue;
    }
    w += CharWidth(f, c);
  }
  if (f->kerns && n > 1) {
    const float k = host_->Kerning(f->handle, s, n);
    if (std::isfinite(k) && std::fabs(k) < w) w += k;
  }
  return w;
}

void FontCache::ResetDisplayIndexes() {
  for (auto& f : fonts_) f.second->displayIndex = -1;
}

float LineHeightOf(const ComputedStyle& s, FontEntry* f) {
  if (s.lineHeight >= 0) return s.lineHeight;
  return f->metrics.ascent + f->metrics.descent + f->metrics.lineGap;
}

// ---------------------------------------------------------------------------
// FloatManager

namespace {

// Positions below a float are found in the float's coordinates and taken
// back to a child's (y = bottom - origin): rounding may leave such a y a
// few units in the last place above the bottom, and the float would still
// narrow the band there. A float meets a band only by more than this.
float EdgeSlack(float y) { return 0.01f + std::fabs(y) * 4e-7f; }

}  // namespace

void FloatManager::Available(float y, float h, float left, float right, float* l, float* r) const {
  *l = left;
  *r = right;
  const float slack = EdgeSlack(y);
  float y1 = y + std::max(h, 0.01f);
  for (const Float& f : floats_) {
    if (f.r.y >= y1 - slack || f.r.Bottom() <= y + slack) continue;
    if (f.left)
      *l = std::max(*l, f.r.Right());
    else
      *r = std::min(*r, f.r.x);
  }
}

void FloatManager::Place(float w, float h, bool left, float y, float left0, float right0, float* outX,
                         float* outY, ClearKind clear) {
  // A float's top is no higher than any earlier float's (9.5.1 rule 5).
  y = std::max({y, maxTop_, Clearance(clear)});
  *outX = left0;
  *outY = y;
  for (size_t guard = 0; guard <= floats_.size() + 1; ++guard) {
    float l, r;
    Available(y, h, left0, right0, &l, &r);
    *outX = left ? l : r - w;
    *outY = y;
    if (r - l >= w || (l <= left0 && r >= right0)) break;
    // move below the highest float that narrows this band
    float next = NextBottom(y, h);
    if (next <= y) break;
    y = next;
  }
  floats_.push_back(Float{RectF{*outX, *outY, w, h}, left});
  bottom_ = std::max(bottom_, *outY + h);
  maxTop_ = std::max(maxTop_, *outY);
  (left ? clearLeft_ : clearRight_) = std::max(left ? clearLeft_ : clearRight_, *outY + h);
  if (floats_.size() > kMaxActive) {
    // floats that ended above the last float's top no longer place anything
    floats_.erase(std::remove_if(floats_.begin(), floats_.end(),
                                 [&](const Float& f) { return f.r.Bottom() <= maxTop_; }),
                  floats_.end());
    if (floats_.size() > kMaxActive)
      floats_.erase(floats_.begin(), floats_.begin() + long(floats_.size() / 2));
  }
}

float FloatManager::NextBottom(float y, float h) const {
  float next = -1;
  const float slack = EdgeSlack(y);
  float y1 = y + std::max(h, 0.01f);
  for (const Float& f : floats_)
    if (f.r.y < y1 - slack && f.r.Bottom() > y + slack && (next < 0 || f.r.Bottom() < next))
      next = f.r.Bottom();
  return next;
}

float FloatManager::Clearance(ClearKind c) const {
  if (c == ClearKind::Both) return std::max(clearLeft_, clearRight_);
  if (c == ClearKind::Left) return clearLeft_;
  if (c == ClearKind::Right) return clearRight_;
  return -1e30f;
}

float FloatManager::Bottom() const { return bottom_; }

void FloatManager::Prune(float y) {
  if (y < pruneY_ || floats_.size() < 32) return;
  pruneY_ = y;
  // keep the floats still reaching y (the last float's top bounds later
  // floats through maxTop_)
  floats_.erase(
      std::remove_if(floats_.begin(), floats_.end(), [&](const Float& f) { return f.r.Bottom() <= y; }),
      floats_.end());
}

// ---------------------------------------------------------------------------
// Edges, widths

namespace {

bool EstablishesBfc(const Box* b) {
  const ComputedStyle& s = *b->style;
  return b->kind == BoxKind::Cell || b->kind == BoxKind::Table || s.floating != FloatKind::None ||
         s.overflowHidden || s.display == Display::InlineBlock || s.grid || s.flex || !b->parent ||
         (b->parent->kind != BoxKind::Lines &&
          (b->parent->style->grid || b->parent->style->flex));  // an item
}

struct MarginPair {
  float pos = 0, neg = 0;
  void Add(float m) {
    if (m > 0)
      pos = std::max(pos, m);
    else
      neg = std::min(neg, m);
  }
  void Add(const MarginPair& o) {
    pos = std::max(pos, o.pos);
    neg = std::min(neg, o.neg);
  }
  float Value() const { return pos + neg; }
};

bool CollapsesTop(const Box* b) {
  return b->kind == BoxKind::Block && !EstablishesBfc(b) && b->Border(0) == 0 && b->Padding(0) == 0;
}
bool CollapsesBottom(const Box* b) {
  return b->kind == BoxKind::Block && !EstablishesBfc(b) && b->Border(2) == 0 && b->Padding(2) == 0 &&
         b->style->height.IsAuto() && b->style->minHeight.value == 0;
}

// A line container that makes no line box: only empty inline boxes with
// no horizontal padding, border or margin (an anchor <span id=x></span>
// before a heading) and white space that collapses away. Margins collapse
// through it as through an empty block (CSS 2.1 9.4.2).
bool MakesNoLine(const Box* lines) {
  for (const InlineItem& it : lines->Items()) {
    if (it.kind == InlineItem::Close) continue;
    if (it.kind == InlineItem::Open) {
      const ComputedStyle& s = *it.style;
      if (s.borderWidth[1] > 0 || s.borderWidth[3] > 0 || s.padding[1].value != 0 ||
          s.padding[3].value != 0 || s.margin[1].value != 0 || s.margin[3].value != 0)
        return false;
      continue;
    }
    if (it.kind != InlineItem::Text) return false;
    const WhiteSpace ws = it.style->whiteSpace;
    if (ws != WhiteSpace::Normal && ws != WhiteSpace::Nowrap && ws != WhiteSpace::PreLine) return false;
    for (char16_t ch : lines->TextOf(it))
      if (ch != u' ') return false;
  }
  return true;
}

Box* FirstInFlow(Box* b) {
  for (Box* c : b->children)
    if (!c->IsFloat() && !c->IsOutOfFlow()) {
      if (c->kind == BoxKind::Lines && (c->Items().empty() || MakesNoLine(c))) continue;
      return c;
    }
  return nullptr;
}

// The top margin of b combined with those of its first descendants that
// adjoin it. Depth is bounded by the box tree's.
bool IsBody(const Box* b) { return b->element && b->element->Is(html::Tag::Body); }

MarginPair TopChain(Box* b, bool quirks) {
  MarginPair m;
  m.Add(b->Margin(0));
  if (b->kind == BoxKind::Lines || !CollapsesTop(b) || (quirks && IsBody(b))) return m;
  Box* c = FirstInFlow(b);
  if (!c || c->kind == BoxKind::Lines) return m;
  if (c->kind == BoxKind::Block || c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
    ResolveBoxEdges(c, b->ContentW());
    if (c->kind == BoxKind::Block) WidthBlock(c, b->ContentW());
    m.Add(TopChain(c, quirks));
  }
  return m;
}

}  // namespace

// The content size a width or height property gives once the box's edges
// are resolved: under box-sizing: border-box the length holds the padding
// and the border too.
float ContentSize(const Box* b, const Length& l, float cb, bool horizontal) {
  float v = l.Resolve(cb);
  if (!b->style->borderBox) return v;
  float edges = horizontal ? b->Border(1) + b->Border(3) + b->Padding(1) + b->Padding(3)
                           : b->Border(0) + b->Border(2) + b->Padding(0) + b->Padding(2);
  return std::max(0.0f, v - edges);
}

// Resolves width, horizontal margins of a block-level non-replaced box in
// normal flow (10.3.3), including min/max-width.
void WidthBlock(Box* b, float cb) {
  ResolveBoxEdges(b, cb);
  const ComputedStyle& s = *b->style;
  float mbpH = b->Border(1) + b->Border(3) + b->Padding(1) + b->Padding(3);
  bool autoL = s.margin[3].IsAuto(), autoR = s.margin[1].IsAuto();
  float content;
  if (s.width.IsAuto()) {
    if (autoL) b->SetMargin(3, 0);
    if (autoR) b->SetMargin(1, 0);
    content = cb - b->Margin(1) - b->Margin(3) - mbpH;
  } else {
    content = ContentSize(b, s.width, cb, true);
  }
  if (!s.maxWidth.IsAuto()) content = std::min(content, ContentSize(b, s.maxWidth, cb, true));
  content = std::max(content, ContentSize(b, s.minWidth, cb, true));
  content = Clampf(content, 0, kMaxLength);
  b->w = content + mbpH;
  if (!s.width.IsAuto() || !s.maxWidth.IsAuto()) {
    float rest = cb - b->w;
    if (autoL && autoR) {
      b->SetMargin(1, std::max(0.0f, rest / 2));
      b->SetMargin(3, b->Margin(1));
    } else if (autoL) {
      b->SetMargin(3, rest - b->Margin(1));
    } else if (autoR) {
      b->SetMargin(1, rest - b->Margin(3));
    } else if (b->parent && b->parent->style->blockAlign && s.margin[1].value == 0 &&
               s.margin[3].value == 0) {
      // <center> / align=center|right on the parent aligns narrower blocks too
      b->SetMargin(3, std::max(0.0f, b->parent->style->blockAlign == 1 ? rest / 2 : rest));
    }
  }
}

void ResolveBoxEdges(Box* b, float cb) {
  BoxEdges e;
  if (b->kind != BoxKind::Lines) {
    const ComputedStyle& s = *b->style;
    for (int i = 0; i < 4; ++i) {
      e.margin[i] = s.margin[i].Resolve(cb, 0);
      e.padding[i] = Clampf(s.padding[i].Resolve(cb, 0), 0, kMaxLength);
      e.border[i] = b->collapsedBorders ? b->cborder[i] : s.borderWidth[i];
    }
  }
  b->SetEdges(e);
}

// ---------------------------------------------------------------------------
// Intrinsic widths

float MarginsH(const Box* b) {
  const ComputedStyle& s = *b->style;
  float m = 0;
  if (s.margin[1].unit == Length::Px) m += s.margin[1].value;
  if (s.margin[3].unit == Length::Px) m += s.margin[3].value;
  return std::max(0.0f, m);
}

namespace {

float MbpFixed(const Box* b) {
  const ComputedStyle& s = *b->style;
  float v = b->collapsedBorders ? b->cborder[1] + b->cborder[3] : s.borderWidth[1] + s.borderWidth[3];
  if (s.padding[1].unit == Length::Px) v += s.padding[1].value;
  if (s.padding[3].unit == Length::Px) v += s.padding[3].value;
  return v;
}

void ImageSize(Box* b, float cb, float* w, float* h) {
  const ComputedStyle& s = *b->style;
  bool known = b->image != nullptr;
  float iw = known ? float(b->image->w) : 0, ih = known ? float(b->image->h) : 0;
  bool hasW = !s.width.IsAuto(), hasH = !s.height.IsAuto() && s.height.unit == Length::Px;
  float W = hasW ? s.width.Resolve(cb) : iw, H = hasH ? s.height.value : ih;
  if (hasW && !hasH && known && iw > 0) H = W * ih / iw;
  if (hasH && !hasW && known && ih > 0) W = H * iw / ih;
  if (!known && !hasW && !hasH) W = H = 20;  // a placeholder frame for a missing image
  if (!known && hasW && !hasH) H = 20;
  if (!known && hasH && !hasW) W = 20;
  // A size the width or height does not fix follows the other through the
  // image's ratio when min or max limits move it. For intrinsic widths (no
  // containing block yet) a percentage maximum limits nothing.
  bool ratio = known && iw > 0 && ih > 0;
  bool maxWKnown = !s.maxWidth.IsAuto() && (cb > 0 || s.maxWidth.unit == Length::Px);
  if (maxWKnown && W > s.maxWidth.Resolve(cb)) {
    W = s.maxWidth.Resolve(cb);
    if (ratio && !hasH) H = W * ih / iw;
  }
  if (W < s.minWidth.Resolve(cb)) {
    W = s.minWidth.Resolve(cb);
    if (ratio && !hasH) H = W * ih / iw;
  }
  if (!s.maxHeight.IsAuto() && s.maxHeight.unit == Length::Px && H > s.maxHeight.value) {
    H = s.maxHeight.value;
    if (ratio && !hasW) W = std::max(H * iw / ih, s.minWidth.Resolve(cb));
  }
  *w = Clampf(W, 0, kMaxLength);
  *h = Clampf(H, 0, kMaxLength);
}

void IntrinsicLines(Box* lb, LayoutContext& ctx, float* outMin, float* outMax) {
  auto wrapsText = [](WhiteSpace ws) {
    return ws == WhiteSpace::Normal || ws == WhiteSpace::PreWrap || ws == WhiteSpace::PreLine;
  };
  float mn = 0, mx = 0, line = 0, word = 0;
  float hanging = 0;  // the collapsible white space the line ends with so far (no width at a line's end)
  for (const InlineItem& it : lb->Items()) {
    if (it.kind != InlineItem::Positioned && it.kind != InlineItem::Break) hanging = 0;
    switch (it.kind) {
      case InlineItem::Text: {
        FontEntry* f = ctx.fonts->Get(*it.style);
        bool wrap = it.style->whiteSpace == WhiteSpace::Normal ||
                    it.style->whiteSpace == WhiteSpace::PreWrap ||
                    it.style->whiteSpace == WhiteSpace::PreLine;
        const std::u16string_view t = lb->TextOf(it);
        size_t i = 0;
        while (i < t.size()) {
          size_t j = i;
          bool sp = t[i] == u' ';
          while (j < t.size() && (t[j] == u' ') == sp) ++j;
          hanging = 0;
          if (sp && wrap) {
            const float w = ctx.fonts->Width(f, t.data() + i, j - i);
            line += w;
            if (it.style->whiteSpace != WhiteSpace::PreWrap) hanging = w;
            mn = std::max(mn, word);
            word = 0;
          } else {
            // (summed as it is read, as in LineBuilder::Run)
            size_t a = i;
            TextWidthSum sum(f);
            for (size_t k = i + 1; k <= j; ++k) {
              sum.Add(t[k - 1]);
              if (k < j && !(wrap && !NeverBreaksBetween(t[k - 1], t[k]) &&
                             BreakBetween(k >= 2 ? t[k - 2] : 0, t[k - 1], t[k])))
                continue;
              const float w = sum.Of(*ctx.fonts, t.data() + a, k - a);
              line += w;
              word += w;
              if (k < j) {
                mn = std::max(mn, word);
                word = 0;
              }
              a = k;
              sum.Restart();
            }
          }
          i = j;
        }
        break;
      }
      case InlineItem::Open:
      case InlineItem::Close: {
        const ComputedStyle& s = *it.style;
        int side = it.kind == InlineItem::Open ? 3 : 1;
        float e = s.borderWidth[side] + (s.padding[side].unit == Length::Px ? s.padding[side].value : 0) +
                  (s.margin[side].unit == Length::Px ? s.margin[side].value : 0);
        line += e;
        word += e;
        break;
      }
      case InlineItem::Atomic:
      case InlineItem::Float: {
        ComputeIntrinsic(it.box, ctx);
        float m = MarginsH(it.box);
        // in text that does not wrap, an inline block is part of the word
        // around it (as the lines lay it out)
        if (it.kind == InlineItem::Atomic &&
            !(wrapsText(lb->style->whiteSpace) && wrapsText(it.style->whiteSpace))) {
          line += it.box->maxW + m;
          word += it.box->maxW + m;
          break;
        }
        mn = std::max(mn, word);
        word = 0;
        mn = std::max(mn, it.box->minW + m);
        line += it.box->maxW + m;
        break;
      }
      case InlineItem::Break:
        mn = std::max(mn, word);
        word = 0;
        mx = std::max(mx, line - hanging);
        line = hanging = 0;
        break;
      case InlineItem::Positioned:
        break;  // adds nothing to the line
    }
  }
  mn = std::max(mn, word);
  mx = std::max(mx, line - hanging);
  float indent = lb->style->textIndentPct >= 0 ? 0 : lb->style->textIndent;
  *outMin = mn;
  *outMax = mx + std::max(0.0f, indent);
}

}  // namespace

// Table intrinsic widths live in table_layout.cpp.
void TableIntrinsic(Box* t, LayoutContext& ctx, float* mn, float* mx);

void ComputeIntrinsic(Box* b, LayoutContext& ctx) {
  if (b->intrinsicDone) return;
  b->intrinsicDone = true;
  const ComputedStyle& s = *b->style;
  if (b->kind == BoxKind::Image) {
    float w, h;
    ImageSize(b, 0, &w, &h);
    float e = MbpFixed(b);
    b->maxW = w + e;
    b->minW = s.width.unit == Length::Percent || s.maxWidth.unit == Length::Percent ? e : w + e;
    return;
  }
  if (b->kind == BoxKind::Table) {
    TableIntrinsic(b, ctx, &b->minW, &b->maxW);
    return;
  }
  if (b->kind == BoxKind::Lines) {
    IntrinsicLines(b, ctx, &b->minW, &b->maxW);
    return;
  }
  float mn = 0, mx = 0;
  if (s.grid) GridIntrinsic(b, ctx, &mn, &mx);
  const bool flexRow = s.flex && !s.flexColumn;
  if (flexRow) {
    // the items side by side (one under the other at the narrowest when they wrap)
    std::vector<Box*> items = ContainerItems(b);
    const float gap = s.columnGap.unit == Length::Px ? s.columnGap.value : 0;
    for (size_t i = 0; i < items.size(); ++i) {
      ComputeIntrinsic(items[i], ctx);
      float m = items[i]->kind == BoxKind::Lines ? 0 : MarginsH(items[i]);
      mn = s.flexWrap ? std::max(mn, items[i]->minW + m) : mn + items[i]->minW + m + (i ? gap : 0);
      mx += items[i]->maxW + m + (i ? gap : 0);
    }
  }
  static const PackedVector<Box*> kCounted;
  // Floats one after another sit side by side at the widest: their widths
  // add up until one clears them or a block of the flow comes between (a
  // bar of floated tabs in a shrink-to-fit box stays one row).
  float floats = 0;
  for (Box* c : s.grid || flexRow ? kCounted : b->children) {
    if (c->IsOutOfFlow()) continue;  // adds nothing to its parent's widths
    ComputeIntrinsic(c, ctx);
    float m = c->kind == BoxKind::Lines ? 0 : MarginsH(c);
    mn = std::max(mn, c->minW + m);
    if (c->IsFloat()) {
      if (c->style->clear != ClearKind::None) floats = 0;
      floats += c->maxW + m;
      mx = std::max(mx, floats);
      continue;
    }
    if (c->maxW > 0) floats = 0;  // (not white space between floats)
    mx = std::max(mx, c->maxW + m);
  }
  if (b->MarkerBox()) ComputeIntrinsic(b->MarkerBox(), ctx);
  float e = MbpFixed(b);
  // lengths as content widths (border-box lengths hold the fixed edges)
  auto content = [&](float v) { return s.borderBox ? std::max(0.0f, v - e) : v; };
  if (s.width.unit == Length::Px && b->kind != BoxKind::Cell) {
    mn = mx = content(s.width.value);
  } else if (s.width.unit == Length::Px && b->kind == BoxKind::Cell) {
    mn = std::max(mn, content(s.width.value));
    mx = std::max(mn, content(s.width.value));
  }
  if (!s.maxWidth.IsAuto() && s.maxWidth.unit == Length::Px)
    mx = std::min(mx, content(s.maxWidth.value)), mn = std::min(mn, mx);
  if (s.minWidth.unit == Length::Px) mn = std::max(mn, content(s.minWidth.value)), mx = std::max(mx, mn);
  mx = std::max(mx, mn);
  b->minW = Clampf(mn + e, 0, kMaxLength);
  b->maxW = Clampf(mx + e, 0, kMaxLength);
}

// ---------------------------------------------------------------------------
// Atomic inlines, floats and images: shrink-to-fit (10.3.5, 10.3.9)

void LayoutAtomic(Box* b, float cb, LayoutContext& ctx) {
  ResolveBoxEdges(b, cb);
  const ComputedStyle& s = *b->style;
  float mbpH = b->Border(1) + b->Border(3) + b->Padding(1) + b->Padding(3);
  float mbpV = b->Border(0) + b->Border(2) + b->Padding(0) + b->Padding(2);
  for (int i = 0; i < 4; ++i)
    if (s.margin[i].IsAuto()) b->SetMargin(i, 0);
  if (b->kind == BoxKind::Image) {
    float w, h;
    ImageSize(b, cb, &w, &h);
    b->w = w + mbpH;
    b->h = h + mbpV;
    return;
  }
  if (b->kind == BoxKind::Table) {
    LayoutTable(b, cb, ctx);
    return;
  }
  float content;
  if (!s.width.IsAuto()) {
    content = ContentSize(b, s.width, cb, true);
  } else {
    ComputeIntrinsic(b, ctx);
    float avail = cb - b->Margin(1) - b->Margin(3);
    content = std::min(std::max(b->minW, avail), b->maxW) - mbpH;
  }
  if (!s.maxWidth.IsAuto()) content = std::min(content, ContentSize(b, s.maxWidth, cb, true));
  content = std::max(content, ContentSize(b, s.minWidth, cb, true));
  b->w = Clampf(content, 0, kMaxLength) + mbpH;
  FloatManager fm;
  LayoutBlock(b, cb, 0, 0, &fm, ctx);
}

// ---------------------------------------------------------------------------
// Absolutely positioned and fixed boxes (10.3.7, 10.6.4)

namespace {

// The nearest ancestor that is positioned (relative, absolute or fixed); the
// root when none is. A fixed box's is always the root (the page).
const Box* ContainingBlockOf(const Box* b) {
  const Box* p = b->parent;
  if (b->style->position != Position::Fixed)
    for (; p && p->parent; p = p->parent)
      if (p->kind != BoxKind::Lines && p->style->position != Position::Static) return p;
  while (p && p->parent) p = p->parent;
  return p;
}

float PaddingBoxWidth(const Box* cb, float layoutWidth) {
  if (!cb || !cb->parent) return layoutWidth;  // the initial containing block
  return std::max(0.0f, cb->w - cb->Border(1) - cb->Border(3));
}

}  // namespace

// Lays an absolute or fixed box out against its containing block's width and
// leaves it at its static position (x, y in its parent); PlacePositioned()
// moves it to its offsets once every height is known.
void LayoutOutOfFlow(Box* b, float staticX, float staticY, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cbw = PaddingBoxWidth(ContainingBlockOf(b), ctx.layoutWidth);
  const bool stretch = s.width.IsAuto() && !s.inset[1].IsAuto() && !s.inset[3].IsAuto() &&
                       b->kind != BoxKind::Image && b->kind != BoxKind::Table;
  if (!stretch) {
    LayoutAtomic(b, cbw, ctx);
  } else {
    // left and right given: the width is what they leave
    ResolveBoxEdges(b, cbw);
    for (int i = 0; i < 4; ++i)
      if (s.margin[i].IsAuto()) b->SetMargin(i, 0);
    float mbpH = b->Border(1) + b->Border(3) + b->Padding(1) + b->Padding(3);
    float content =
        cbw - s.inset[1].Resolve(cbw) - s.inset[3].Resolve(cbw) - b->Margin(1) - b->Margin(3) - mbpH;
    if (!s.maxWidth.IsAuto()) content = std::min(content, ContentSize(b, s.maxWidth, cbw, true));
    content = std::max(content, ContentSize(b, s.minWidth, cbw, true));
    b->w = Clampf(content, 0, kMaxLength) + mbpH;
    FloatManager fm;
    LayoutBlock(b, cbw, 0, 0, &fm, ctx);
  }
  b->x = staticX + b->Margin(3);
  b->y = staticY + b->Margin(0);
}

namespace {

struct Area {
  float x, y, w, h;
};

// Moves relative boxes by their offsets and puts absolute and fixed boxes at
// theirs, walking down with each box's position in the document (X, Y).
// An absolute or fixed box, at (X, Y) plus its static position, moved to
// its offsets in its containing block.
void PlaceOutOfFlow(Box* c, float X, float Y, const Area& cb, const Area& page) {
  const ComputedStyle& s = *c->style;
  const Area& a = s.position == Position::Fixed ? page : cb;
  float x = X + c->x, y = Y + c->y;  // the static position
  if (!s.inset[3].IsAuto())
    x = a.x + s.inset[3].Resolve(a.w) + c->Margin(3);
  else if (!s.inset[1].IsAuto())
    x = a.x + a.w - s.inset[1].Resolve(a.w) - c->w - c->Margin(1);
  if (!s.inset[0].IsAuto())
    y = a.y + s.inset[0].Resolve(a.h) + c->Margin(0);
  else if (!s.inset[2].IsAuto())
    y = a.y + a.h - s.inset[2].Resolve(a.h) - c->h - c->Margin(2);
  c->x = Clampf(x - X, -kMaxLength, kMaxLength);
  c->y = Clampf(y - Y, -kMaxLength, kMaxLength);
}

// The padding box of a positioned box at (X, Y): the containing block of
// the boxes it holds.
Area PaddingArea(const Box* c, float X, float Y) {
  return Area{X + c->Border(3), Y + c->Border(0), std::max(0.0f, c->w - c->Border(1) - c->Border(3)),
              std::max(0.0f, c->h - c->Border(0) - c->Border(2))};
}

// A relative box moved by its offsets against its containing block.
void MoveRelative(Box* c, const Area& cb) {
  const ComputedStyle& s = *c->style;
  float dx = !s.inset[3].IsAuto()   ? s.inset[3].Resolve(cb.w)
             : !s.inset[1].IsAuto() ? -s.inset[1].Resolve(cb.w)
                                    : 0;
  float dy = !s.inset[0].IsAuto()   ? s.inset[0].Resolve(cb.h)
             : !s.inset[2].IsAuto() ? -s.inset[2].Resolve(cb.h)
                                    : 0;
  c->x = Clampf(c->x + dx, -kMaxLength, kMaxLength);
  c->y = Clampf(c->y + dy, -kMaxLength, kMaxLength);
}

void PlaceIn(Box* b, float X, float Y, const Area& cb, const Area& page, int depth) {
  if (depth > 2000) return;
  for (Box* c : b->children) {
    const ComputedStyle& s = *c->style;
    if (c->kind != BoxKind::Lines && c->IsOutOfFlow())
      PlaceOutOfFlow(c, X, Y, cb, page);
    else if (c->kind != BoxKind::Lines && s.position == Position::Relative)
      MoveRelative(c, cb);
    Area inner = cb;
    if (c->kind != BoxKind::Lines && s.position != Position::Static)
      inner = PaddingArea(c, X + c->x, Y + c->y);
    PlaceIn(c, X + c->x, Y + c->y, inner, page, depth + 1);
  }
  // floats, atomic and positioned boxes met in text
  if (b->kind == BoxKind::Lines)
    for (const InlineItem& it : b->Items()) {
      if (!it.box) continue;
      if (it.kind == InlineItem::Float || it.kind == InlineItem::Atomic) {
        // a relative float or inline-block moves by its offsets, and holds
        // the absolute boxes inside it
        Box* a = it.box;
        if (a->style->position == Position::Relative) MoveRelative(a, cb);
        const Area inner = a->style->position != Position::Static ? PaddingArea(a, X + a->x, Y + a->y) : cb;
        PlaceIn(a, X + a->x, Y + a->y, inner, page, depth + 1);
      } else if (it.kind == InlineItem::Positioned) {
        PlaceOutOfFlow(it.box, X, Y, cb, page);
        PlaceIn(it.box, X + it.box->x, Y + it.box->y, PaddingArea(it.box, X + it.box->x, Y + it.box->y), page,
                depth + 1);
      }
    }
}

}  // namespace

void PlacePositioned(Box* root, float pageHeight, LayoutContext& ctx) {
  if (!root) return;
  Area page{0, 0, ctx.layoutWidth, pageHeight > 0 ? pageHeight : root->y + root->h};
  PlaceIn(root, root->x, root->y, page, page, 0);
}

// ---------------------------------------------------------------------------
// Items of grid and flex containers (grid_layout.cpp, flex_layout.cpp)

namespace {

bool IsBlankLines(const Box* c) {
  if (c->kind != BoxKind::Lines) return false;
  for (const InlineItem& it : c->Items()) {
    if (it.kind != InlineItem::Text) return false;
    for (char16_t ch : c->TextOf(it))
      if (ch != u' ' && ch != u'\n' && ch != u'\t' && ch != u'\r') return false;
  }
  return true;
}

int OrderOf(const Box* c) { return c->kind == BoxKind::Lines ? 0 : c->style->order; }

}  // namespace

// The items of a grid or flex container in their `order`, document order
// among equals: in-flow children, blank text left out.
std::vector<Box*> ContainerItems(Box* b) {
  std::vector<Box*> items;
  bool ordered = false;
  for (Box* c : b->children)
    if (!c->IsOutOfFlow() && !IsBlankLines(c)) {
      items.push_back(c);
      ordered |= OrderOf(c) != 0;
    }
  if (ordered)
    std::stable_sort(items.begin(), items.end(), [](Box* a, Box* c) { return OrderOf(a) < OrderOf(c); });
  return items;
}

// The baseline of a box's first line, from the top of its border box; < 0
// when it has none.
float FirstBaseline(const Box* b, int depth) {
  if (b->kind == BoxKind::Lines) {
    for (const LineBox& l : b->Lines())
      if (l.height > 0) return l.y + l.baseline;
    return -1;
  }
  if (depth > 200 || b->kind == BoxKind::Image) return -1;
  for (const Box* c : b->children) {
    if (c->IsFloat() || c->IsOutOfFlow()) continue;
    const float f = FirstBaseline(c, depth + 1);
    if (f >= 0) return c->y + f;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Block layout

namespace {

void LayoutListMarker(Box* b, LayoutContext& ctx) {
  if (b->MarkerBox()) LayoutAtomic(b->MarkerBox(), b->w, ctx);
}

}  // namespace

// CSS 2.1 9.5: the border box of a formatting-context root does not
// overlap floats; where it does not fit beside them (fits(room) false) it
// moves down past them. Returns its y and the free band [*l, *r] there, all
// relative to the parent's content box at (cx0, foy) in the floats' space.
template <class Fits>
float BesideFloats(const FloatManager& fm, float y, float h, float cx0, float foy, float cw, float* l,
                   float* r, Fits fits) {
  for (int guard = 0;; ++guard) {
    fm.Available(foy + y, h, cx0, cx0 + cw, l, r);
    *l -= cx0;
    *r -= cx0;
    if ((*l <= 0 && *r >= cw) || fits(*r - *l) || guard > 1000) return y;
    float next = fm.NextBottom(foy + y, h);
    if (next <= foy + y) return y;
    y = next - foy;
  }
}

namespace {

// A table of the flow at y, laid out: beside the floats where it fits (an
// auto width shrinks to the room, down to the table's minimum), else below
// them; its auto margins, or the parent's alignment, place it in the room.
void PlaceTableBesideFloats(Box* c, const Box* parent, float y, const FloatManager& fm, float fox, float foy,
                            float cx, float cw, LayoutContext& ctx) {
  LayoutTable(c, cw, ctx);
  const bool autoWidth = c->style->width.IsAuto();
  if (autoWidth) ComputeIntrinsic(c, ctx);
  float l, r;
  y = BesideFloats(fm, y, std::max(c->h, 1.0f), fox + cx, foy, cw, &l, &r, [&](float room) {
    float m = c->Margin(1) + c->Margin(3);
    return (autoWidth ? c->minW : c->w) + m <= room;
  });
  float room = r - l;
  if (autoWidth && room < cw) LayoutTable(c, room, ctx);
  const ComputedStyle& ts = *c->style;
  float mx = l + c->Margin(3);
  float rest = room - c->w - c->Margin(1) - c->Margin(3);
  if (ts.margin[3].IsAuto() && ts.margin[1].IsAuto())
    mx = l + std::max(0.0f, (room - c->w) / 2);
  else if (ts.margin[3].IsAuto())
    mx = l + std::max(0.0f, room - c->w - c->Margin(1));
  else if (parent->style->blockAlign && rest > 0)
    mx += parent->style->blockAlign == 1 ? rest / 2 : rest;
  c->x = cx + mx;
  c->y = y;
}

// A formatting-context root of the flow at y (overflow other than visible,
// a flex or grid container) next to floats is narrowed by them; one of a
// given width that does not fit moves below them. Returns its y.
float NarrowBesideFloats(Box* c, float y, const FloatManager& fm, float fox, float foy, float cx, float cw) {
  float l, r;
  const float need = c->style->width.IsAuto() ? 0 : c->w + c->Margin(1) + c->Margin(3);
  y = BesideFloats(fm, y, 1, fox + cx, foy, cw, &l, &r, [&](float room) { return need <= room; });
  c->y = y;
  if (l > 0 || r < cw) {
    float room = std::max(0.0f, r - l);
    WidthBlock(c, room);
    c->x = cx + l + c->Margin(3);
  }
  return y;
}

}  // namespace

// Lays out the content of b, whose width and horizontal edges are resolved
// and whose border box sits at (ox, oy) in the coordinates of fm.
void LayoutBlock(Box* b, float cb, float ox, float oy, FloatManager* outerFm, LayoutContext& ctx) {
  (void)cb;
  const ComputedStyle& s = *b->style;
  FloatManager ownFm;
  FloatManager* fm = outerFm;
  float fox = ox, foy = oy;  // b's origin in fm's coordinates
  bool bfc = EstablishesBfc(b);
  if (bfc && b->parent) {
    fm = &ownFm;
    fox = foy = 0;
  }
  const float cw = std::max(0.0f, b->ContentW());
  const float cx = b->ContentX();
  const float top = b->ContentY();
  float cursor = top;
  MarginPair ms;
  bool first = true;
  const bool quirkEdges = ctx.quirks && (b->kind == BoxKind::Cell || IsBody(b));
  bool absorbTop = CollapsesTop(b) || quirkEdges;
  bool firstLines = true;
  LayoutListMarker(b, ctx);

  if (s.grid) {
    cursor = LayoutGrid(b, top, ctx);
    first = false;
  } else if (s.flex) {
    cursor = LayoutFlex(b, top, ctx);
    first = false;
  }
  static const PackedVector<Box*> kLaidOut;
  for (Box* c : s.grid || s.flex ? kLaidOut : b->children) {
    if (c->IsOutOfFlow()) {
      LayoutOutOfFlow(c, cx, cursor + ms.Value(), ctx);
      continue;
    }
    if (c->IsFloat()) {
      LayoutAtomic(c, cw, ctx);
      float mw = c->w + c->Margin(1) + c->Margin(3), mh = c->h + c->Margin(0) + c->Margin(2);
      float px, py;
      fm->Place(mw, mh, c->style->floating == FloatKind::Left, foy + cursor + ms.Value(), fox + cx,
                fox + cx + cw, &px, &py, c->style->clear);
      c->x = px - fox + c->Margin(3);
      c->y = py - foy + c->Margin(0);
      continue;
    }
    if (c->kind == BoxKind::Lines) {
      if (c->Items().empty()) continue;
      c->x = cx;
      c->y = cursor + ms.Value();
      fm->Prune(foy + c->y);
      LayoutLines(c, cw, fox + c->x, foy + c->y, fm, ctx, firstLines);
      firstLines = false;
      if (c->h > 0 || !c->Lines().empty()) {
        bool visible = c->h > 0;
        if (visible) {
          cursor = c->y + c->h;
          ms = MarginPair();
          first = false;
        }
      }
      continue;
    }
    firstLines = false;
    // block-level child
    MarginPair top;
    if (c->kind == BoxKind::Table) {
      ResolveBoxEdges(c, cw);
      top.Add(c->Margin(0));
    } else if (c->kind == BoxKind::Image) {
      LayoutAtomic(c, cw, ctx);
      top.Add(c->Margin(0));
    } else {
      WidthBlock(c, cw);
      top = TopChain(c, ctx.quirks);
    }
    MarginPair m = ms;
    if (!(first && absorbTop)) m.Add(top);
    float y = cursor + m.Value();
    if (c->style->clear != ClearKind::None) {
      float cl = fm->Clearance(c->style->clear) - foy;
      if (cl > y) y = cl;
    }
    if (c->kind == BoxKind::Table) {
      PlaceTableBesideFloats(c, b, y, *fm, fox, foy, cx, cw, ctx);
    } else if (c->kind == BoxKind::Image) {
      c->x = cx + c->Margin(3);
      c->y = y;
    } else {
      c->x = cx + c->Margin(3);
      c->y = y;
      if (c->style->overflowHidden || c->style->flex || c->style->grid)
        y = NarrowBesideFloats(c, y, *fm, fox, foy, cx, cw);
      fm->Prune(foy + y);
      LayoutBlock(c, cw, fox + c->x, foy + c->y, fm, ctx);
    }
    if (c->emptyCollapsible) {
      // margins collapse through an empty block
      ms = m;
      MarginPair bm;
      bm.pos = c->collapsedBottomPos;
      bm.neg = c->collapsedBottomNeg;
      ms.Add(bm);
      continue;
    }
    cursor = c->y + c->h;
    ms = MarginPair();
    if (c->kind == BoxKind::Block) {
      ms.pos = c->collapsedBottomPos;
      ms.neg = c->collapsedBottomNeg;
    } else {
      ms.Add(c->Margin(2));
    }
    first = false;
  }

  // height
  MarginPair out;
  out.Add(b->Margin(2));
  float contentH = cursor - top;
  bool throughBottom = CollapsesBottom(b) && b->parent;
  if (quirkEdges) ms = MarginPair();  // the last child's bottom margin is dropped
  if (throughBottom)
    out.Add(ms);
  else
    contentH += ms.Value();
  if (bfc) contentH = std::max(contentH, fm->Bottom() - foy - top);
  contentH = std::max(0.0f, contentH);
  if (b->kind != BoxKind::Cell) {  // the table sizes its cells
    if (s.height.unit == Length::Px) contentH = ContentSize(b, s.height, 0, false);
    if (!s.maxHeight.IsAuto() && s.maxHeight.unit == Length::Px)
      contentH = std::min(contentH, ContentSize(b, s.maxHeight, 0, false));
    if (s.minHeight.unit == Length::Px) contentH = std::max(contentH, ContentSize(b, s.minHeight, 0, false));
  }
  contentH = Clampf(contentH, 0, 100.0f * kMaxLength);
  b->h = contentH + top + b->Padding(2) + b->Border(2);
  // (only a block's is read, and only a block keeps one: see Box)
  if (b->kind != BoxKind::Block) return;
  b->emptyCollapsible = first && b->h == 0 && CollapsesTop(b) && throughBottom && b->Text().empty() &&
                        !b->MarkerBox();
  // top and bottom margins collapse into one
  if (b->emptyCollapsible) out.Add(b->Margin(0));
  b->collapsedBottomPos = out.pos;
  b->collapsedBottomNeg = out.neg;
}

float LayoutDocument(Box* root, float width, LayoutContext& ctx) {
  width = Clampf(width, 1, kMaxLength);
  ctx.layoutWidth = width;
  WidthBlock(root, width);
  root->x = root->Margin(3);
  root->y = root->Margin(0);
  FloatManager fm;
  LayoutBlock(root, width, root->x, root->y, &fm, ctx);
  PlacePositioned(root, ctx.viewportHeight, ctx);
  return std::max(root->y + root->h + root->Margin(2), fm.Bottom());
}

}  // namespace layout
}  // namespace tw
