// flex_layout.cpp - flex containers (CSS Flexible Box Layout 1) in a row
// or a column: the items' bases, growing and shrinking, wrapping into
// lines, auto margins, justify-content, align-items and align-content, and
// the reversed directions.
#include <algorithm>
#include <cmath>

#include "layout/layout_internal.h"

namespace tw {
namespace layout {

// Flex containers. In a row each item starts at its basis (its width, or
// what its content wants), the items share the room left by their grow
// factors, or give up what is missing by their shrink factors down to their
// content's minimum; with wrap, items that do not fit start a new line.
// Items are taken in their `order`; a reversed direction mirrors the line.

namespace {

// Takes the overflow `*free` (negative) back from items first..end by their
// shrink factor times their basis, never below each one's minimum; a few
// rounds, as items that reach their minimum leave the rest to the others.
template <class Items, class MinOf>
void ShrinkFlexItems(Items& items, size_t first, size_t end, float* free, float shrink, MinOf minOf) {
  for (int guard = 0; guard < 32 && *free < -0.01f && shrink > 0; ++guard) {
    float next = 0, left = *free;
    for (size_t i = first; i < end; ++i) {
      auto& it = items[i];
      const float min = minOf(it);
      float weight = it.box->style->flexShrink * it.base;
      if (weight <= 0 || it.size <= min) continue;
      float cut = std::min(it.size - min, -left * weight / shrink);
      it.size -= cut;
      *free += cut;
      if (it.size > min) next += weight;
    }
    shrink = next;
  }
}

struct FlexItem {
  Box* box;
  float base, minW, size;  // outer widths (margins included)
  float edges;             // margins, borders and padding across
  float margins;           // margins across, resolved (auto ones 0)
};

// An item's outer basis: its margins resolved against the container's
// width, negative ones too (a sidebar pulled back over the item before it
// by margin-left: -100% takes no room of the line).
float FlexBasisOf(Box* c, float cw, LayoutContext& ctx, float* minOut, float* edges, float* margins) {
  const ComputedStyle& s = *c->style;
  ComputeIntrinsic(c, ctx);
  *minOut = c->minW;
  *edges = *margins = 0;
  if (c->kind == BoxKind::Lines) return c->maxW;
  ResolveBoxEdges(c, cw);
  const float m = c->Margin(1) + c->Margin(3);
  *minOut += m;
  *margins = m;
  const float e = c->Border(1) + c->Border(3) + c->Padding(1) + c->Padding(3);
  *edges = m + e;
  const Length& basis = !s.flexBasis.IsAuto() ? s.flexBasis : s.width;
  if (!basis.IsAuto() && c->kind != BoxKind::Image) {
    float v = ContentSize(c, basis, cw, true) + e;
    if (!s.minWidth.IsAuto()) *minOut = std::min(*minOut, ContentSize(c, s.minWidth, cw, true) + e + m);
    return v + m;
  }
  return c->maxW + m;
}

struct FlexColumnItem {
  Box* box;
  float base, minH, size, width;  // outer heights and width (margins included)
};

// An item of a column laid out across it, at the container's content width
// cw when it stretches, else at its content's width, and measured along
// it: its basis and its minimum, against the container's height H (< 0
// when it has none).
FlexColumnItem FlexColumnItemOf(Box* c, const ComputedStyle& s, float cw, float H, bool wrap,
                                LayoutContext& ctx) {
  const uint8_t align = AlignOf(c, s);
  FloatManager fm;
  bool stretch = align == 0 && !wrap;
  if (c->kind == BoxKind::Lines) {
    LayoutLines(c, cw, 0, 0, &fm, ctx, true);
    c->w = cw;
  } else if (c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
    LayoutAtomic(c, cw, ctx);
  } else {
    const ComputedStyle& cs = *c->style;
    if (cs.margin[1].IsAuto() && cs.margin[3].IsAuto()) stretch = false;  // auto margins centre it
    if (stretch || !cs.width.IsAuto()) {
      WidthBlock(c, cw);
      if (cs.width.IsAuto())
        for (int k = 1; k < 4; k += 2)
          if (cs.margin[k].IsAuto()) c->SetMargin(k, 0);
      for (int k = 0; k < 4; k += 2)
        if (cs.margin[k].IsAuto()) c->SetMargin(k, 0);
      LayoutBlock(c, cw, 0, 0, &fm, ctx);
    } else {
      LayoutAtomic(c, cw, ctx);
      if (cs.margin[1].IsAuto() && cs.margin[3].IsAuto()) {
        c->SetMargin(3, std::max(0.0f, (cw - c->w) / 2));
        c->SetMargin(1, c->Margin(3));
      }
    }
  }
  const bool lines = c->kind == BoxKind::Lines;
  const float mv = lines ? 0 : c->Margin(0) + c->Margin(2);
  FlexColumnItem it{c, c->h + mv, c->h + mv, 0, c->w + (lines ? 0 : c->Margin(1) + c->Margin(3))};
  if (!lines) {
    const ComputedStyle& cs = *c->style;
    const float ev = c->Border(0) + c->Border(2) + c->Padding(0) + c->Padding(2);
    const bool ownBasis = !cs.flexBasis.IsAuto() && (cs.flexBasis.unit == Length::Px || H >= 0);
    const Length& basis = ownBasis ? cs.flexBasis : cs.height;
    if (!basis.IsAuto() && (basis.unit == Length::Px || H >= 0) && c->kind == BoxKind::Block) {
      float v = (cs.borderBox ? std::max(0.0f, basis.Resolve(H) - ev) : basis.Resolve(H)) + ev + mv;
      it.base = v;
      it.minH = std::min(it.minH, v);
    }
    if (cs.overflowHidden) it.minH = mv + ev;
    if (cs.minHeight.unit == Length::Px) it.minH = ContentSize(c, cs.minHeight, 0, false) + ev + mv;
  }
  it.size = it.base;
  return it;
}

// An item of a row laid out at its width w (its content box's, or its
// lines'), in a container of content width cw; returns its outer height.
float LayoutFlexItem(Box* c, float w, float cw, LayoutContext& ctx) {
  FloatManager fm;
  if (c->kind == BoxKind::Lines) {
    LayoutLines(c, w, 0, 0, &fm, ctx, true);
    c->w = w;
  } else if (c->kind == BoxKind::Image || c->kind == BoxKind::Table) {
    LayoutAtomic(c, cw, ctx);
  } else {
    ResolveBoxEdges(c, cw);
    for (int k = 0; k < 4; ++k)
      if (c->style->margin[k].IsAuto()) c->SetMargin(k, 0);
    c->w = w;
    LayoutBlock(c, cw, 0, 0, &fm, ctx);
  }
  return c->h + (c->kind == BoxKind::Lines ? 0 : c->Margin(0) + c->Margin(2));
}

// The items [first, end) of one line of a row.
struct FlexLine {
  size_t first, end;
};

// The lines of a wrapping row in a container of a given height share the
// room `free` left below them by align-content: they stretch unless told
// otherwise (their stretching items grow with them), or move.
void AlignFlexLines(const std::vector<FlexItem>& items, const std::vector<FlexLine>& lines,
                    const ComputedStyle& s, float free) {
  float offset = 0, between = 0;
  const float grow = s.alignContent == 6 ? free / float(lines.size()) : 0;
  Distribute(s.alignContent, free, lines.size(), &offset, &between);
  for (size_t k = 0; k < lines.size(); ++k) {
    const float shift = offset + float(k) * (between + grow);
    for (size_t i = lines[k].first; i < lines[k].end; ++i) {
      Box* c = items[i].box;
      c->y += shift;
      if (c->kind == BoxKind::Lines || grow <= 0) continue;
      const uint8_t align = AlignOf(c, s);
      if (align == 0 && c->kind == BoxKind::Block && c->style->height.IsAuto() &&
          !c->style->margin[0].IsAuto() && !c->style->margin[2].IsAuto())
        c->h += grow;
      else if (align == 2)
        c->y += grow / 2;
      else if (align == 3)
        c->y += grow;
    }
  }
}

// Flex containers in a column: each item is laid out at the container's
// width when it stretches, else at its content's; its height is its basis;
// in a container of a given height the items grow or shrink (no lower than
// their content) and, with wrap, go on in the next column.
float LayoutFlexColumn(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cw = std::max(0.0f, b->ContentW()), cx = b->ContentX();
  const float gap = Clampf(s.rowGap.Resolve(cw), 0, kMaxLength),
              lineGap = Clampf(s.columnGap.Resolve(cw), 0, cw);
  float H = -1;  // the given height, if any
  if (s.height.unit == Length::Px) H = ContentSize(b, s.height, 0, false);
  if (H >= 0 && !s.maxHeight.IsAuto() && s.maxHeight.unit == Length::Px)
    H = std::min(H, ContentSize(b, s.maxHeight, 0, false));
  if (H >= 0 && s.minHeight.unit == Length::Px) H = std::max(H, ContentSize(b, s.minHeight, 0, false));
  const bool wrap = s.flexWrap && H >= 0;
  const float minMain = s.minHeight.unit == Length::Px ? ContentSize(b, s.minHeight, 0, false) : 0;
  std::vector<FlexColumnItem> items;
  for (Box* c : ContainerItems(b)) items.push_back(FlexColumnItemOf(c, s, cw, H, wrap, ctx));
  // the lines (columns) of items; they share the width left between them
  struct Line {
    size_t first, end;
    float used, width;
  };
  std::vector<Line> lines;
  float widths = 0;
  for (size_t first = 0; first < items.size();) {
    Line l{first, first, 0, 0};
    while (l.end < items.size()) {
      float add = items[l.end].base + (l.end > first ? gap : 0);
      if (wrap && l.end > first && l.used + add > H + 0.01f) break;
      l.used += add;
      l.width = std::max(l.width, items[l.end].width);
      ++l.end;
    }
    if (!wrap) l.width = cw;
    widths += l.width + (lines.empty() ? 0 : lineGap);
    lines.push_back(l);
    first = l.end;
  }
  float lineX = cx, lineBetween = 0, bottom = top;
  if (wrap && widths < cw) {
    if (s.alignContent == 6) {
      for (Line& l : lines) l.width += (cw - widths) / float(lines.size());
    } else {
      float offset = 0;
      Distribute(s.alignContent, cw - widths, lines.size(), &offset, &lineBetween);
      lineX += offset;
    }
  }
  for (const Line& l : lines) {
    const size_t first = l.first, end = l.end;
    const float used = l.used, lineW = l.width;
    // (without a height, a min-height in px still gives room to grow into)
    const float mainSize = H >= 0 ? H : std::max(used, minMain);
    float free = mainSize - used;
    float grow = 0, shrink = 0;
    for (size_t i = first; i < end; ++i) {
      grow += items[i].box->style->flexGrow;
      shrink += items[i].box->style->flexShrink * std::max(0.0f, items[i].base);
    }
    if (free > 0.01f && grow > 0) {
      for (size_t i = first; i < end; ++i)
        items[i].size += free * items[i].box->style->flexGrow / std::max(grow, 1.0f);
      free = grow < 1 ? free * (1 - grow) : 0;
    }
    ShrinkFlexItems(items, first, end, &free, shrink, [](const FlexColumnItem& it) { return it.minH; });
    float offset = 0, between = gap, autoMargin = 0;
    const size_t count = end - first;
    int autoMargins = 0;
    for (size_t i = first; i < end; ++i)
      if (items[i].box->kind != BoxKind::Lines)
        autoMargins += items[i].box->style->margin[0].IsAuto() + items[i].box->style->margin[2].IsAuto();
    if (free > 0.01f && autoMargins) {
      autoMargin = free / float(autoMargins);  // auto margins above and below take the room left
    } else {
      float extra = 0;
      Distribute(s.justifyContent, free, count, &offset, &extra);
      between += extra;
    }
    float y = top + offset;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->Margin(0), mb = lines ? 0 : c->Margin(2);
      const float ml = lines ? 0 : c->Margin(3), mr = lines ? 0 : c->Margin(1);
      if (!lines) c->h = std::max(0.0f, items[i].size - mt - mb);
      const uint8_t align = AlignOf(c, s);
      if (align == 0 && wrap && c->kind == BoxKind::Block && c->style->width.IsAuto())
        c->w = std::max(c->w, lineW - ml - mr);
      const float outerW = c->w + ml + mr;
      const float dx = align == 2 ? (lineW - outerW) / 2 : align == 3 ? lineW - outerW : 0;
      c->x = lineX + std::max(0.0f, dx) + ml;
      const bool autoTop = !lines && c->style->margin[0].IsAuto(),
                 autoBottom = !lines && c->style->margin[2].IsAuto();
      if (autoTop) y += autoMargin;
      c->y = y + mt;
      if (s.flexReverse) c->y = 2 * top + mainSize - (y + items[i].size) + mt;  // from the bottom
      y += items[i].size + between + (autoBottom ? autoMargin : 0);
    }
    bottom = std::max(bottom, top + mainSize);
    lineX += lineW + lineGap + lineBetween;
  }
  if (s.flexWrapReverse)
    for (const FlexColumnItem& it : items) {
      // the lines from the right
      Box* c = it.box;
      const bool text = c->kind == BoxKind::Lines;
      const float ml = text ? 0 : c->Margin(3), mr = text ? 0 : c->Margin(1);
      c->x = 2 * cx + cw - (c->x - ml) - (c->w + ml + mr) + ml;
    }
  for (Box* c : b->children)
    if (c->IsOutOfFlow()) LayoutOutOfFlow(c, cx, top, ctx);
  return bottom;
}

}  // namespace

float LayoutFlex(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  if (s.flexColumn) return LayoutFlexColumn(b, top, ctx);
  const float cw = std::max(0.0f, b->ContentW()), cx = b->ContentX();
  const float gap = Clampf(s.columnGap.Resolve(cw), 0, cw),
              rowGap = Clampf(s.rowGap.Resolve(cw), 0, kMaxLength);
  std::vector<FlexItem> items;
  for (Box* c : ContainerItems(b)) {
    FlexItem it{c, 0, 0, 0, 0, 0};
    it.base = FlexBasisOf(c, cw, ctx, &it.minW, &it.edges, &it.margins);
    it.size = it.base;
    items.push_back(it);
  }
  float y = top;
  size_t first = 0;
  std::vector<FlexLine> lines;
  while (first < items.size()) {
    // the items of this line
    size_t end = first;
    float used = 0;
    while (end < items.size()) {
      float add = items[end].base + (end > first ? gap : 0);
      if (s.flexWrap && end > first && used + add > cw + 0.01f) break;
      used += add;
      ++end;
    }
    float free = cw - used;
    float grow = 0, shrink = 0;
    for (size_t i = first; i < end; ++i) {
      grow += items[i].box->style->flexGrow;
      shrink += items[i].box->style->flexShrink * std::max(0.0f, items[i].base);
    }
    for (int guard = 0; guard < 32 && free > 0.01f && grow > 0; ++guard) {
      for (size_t i = first; i < end; ++i) items[i].size += free * items[i].box->style->flexGrow / grow;
      free = 0;
    }
    // shrinking: by shrink factor times basis, never below the minimum
    ShrinkFlexItems(items, first, end, &free, shrink, [](const FlexItem& it) { return it.minW; });
    // the room left goes to auto margins, else between or around the items
    float offset = 0, between = gap, autoMargin = 0;
    const size_t count = end - first;
    int autoMargins = 0;
    for (size_t i = first; i < end; ++i)
      if (items[i].box->kind != BoxKind::Lines)
        autoMargins += items[i].box->style->margin[1].IsAuto() + items[i].box->style->margin[3].IsAuto();
    if (free > 0.01f && autoMargins) {
      autoMargin = free / float(autoMargins);
    } else {
      float extra = 0;
      Distribute(s.justifyContent, free, count, &offset, &extra);
      between += extra;
    }
    // lay each item out at its width, then place the line
    float lineH = 0;
    for (size_t i = first; i < end; ++i) {
      const float w = std::max(0.0f, items[i].size - items[i].margins);
      lineH = std::max(lineH, LayoutFlexItem(items[i].box, w, cw, ctx));
    }
    // items aligned by baseline share the line's: the lowest first baseline
    std::vector<float> baseline(end - first, -1);
    float maxAbove = 0, maxBelow = 0;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      if (AlignOf(c, s) != 4) continue;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->Margin(0), outer = c->h + (lines ? 0 : c->Margin(0) + c->Margin(2));
      const float b0 = FirstBaseline(c);
      baseline[i - first] = mt + (b0 >= 0 ? b0 : c->h);
      maxAbove = std::max(maxAbove, baseline[i - first]);
      maxBelow = std::max(maxBelow, outer - baseline[i - first]);
    }
    lineH = std::max(lineH, maxAbove + maxBelow);
    if (!s.height.IsAuto() && s.height.unit == Length::Px && !s.flexWrap)
      lineH = std::max(lineH, ContentSize(b, s.height, 0, false));
    if (s.minHeight.unit == Length::Px && !s.flexWrap)
      lineH = std::max(lineH, ContentSize(b, s.minHeight, 0, false));
    float x = cx + offset;
    for (size_t i = first; i < end; ++i) {
      Box* c = items[i].box;
      const bool lines = c->kind == BoxKind::Lines;
      const float mt = lines ? 0 : c->Margin(0), mb = lines ? 0 : c->Margin(2);
      const uint8_t align = AlignOf(c, s);
      const bool autoTop = !lines && c->style->margin[0].IsAuto(),
                 autoBottom = !lines && c->style->margin[2].IsAuto();
      if (align == 0 && c->kind == BoxKind::Block && c->style->height.IsAuto() && !autoTop && !autoBottom)
        c->h = std::max(c->h, lineH - mt - mb);
      float dy = align == 2 ? (lineH - c->h - mt - mb) / 2 : align == 3 ? lineH - c->h - mt - mb : 0;
      if (align == 4) dy = maxAbove - baseline[i - first];
      if (autoTop || autoBottom) {
        // auto margins above or below take the room the line leaves
        const float room = lineH - c->h - mt - mb;
        dy = autoTop && autoBottom ? room / 2 : autoTop ? room : 0;
      }
      if (!lines && c->style->margin[3].IsAuto()) x += autoMargin;
      c->x = x + (lines ? 0 : c->Margin(3));
      c->y = y + mt + std::max(0.0f, dy);
      x += items[i].size + between;
      if (!lines && c->style->margin[1].IsAuto()) x += autoMargin;
      if (s.flexReverse) {
        // from the right edge: the line mirrored
        const float ml = lines ? 0 : c->Margin(3), mr = lines ? 0 : c->Margin(1);
        c->x = 2 * cx + cw - (c->x - ml) - (c->w + ml + mr) + ml;
      }
    }
    lines.push_back(FlexLine{first, end});
    y += lineH + (end < items.size() ? rowGap : 0);
    first = end;
  }
  // in a given height the lines share the room left; wrap-reverse turns
  // them upside down
  const float H = s.height.unit == Length::Px ? ContentSize(b, s.height, 0, false) : -1;
  if (s.flexWrap && H > y - top + 0.01f && !lines.empty()) {
    AlignFlexLines(items, lines, s, H - (y - top));
    y = top + H;
  }
  if (s.flexWrapReverse) {
    const float cross = y - top;
    for (const FlexItem& it : items) {
      Box* c = it.box;
      const bool text = c->kind == BoxKind::Lines;
      const float mt = text ? 0 : c->Margin(0), mb = text ? 0 : c->Margin(2);
      c->y = 2 * top + cross - (c->y - mt) - (c->h + mt + mb) + mt;
    }
  }
  for (Box* c : b->children)
    if (c->IsOutOfFlow()) LayoutOutOfFlow(c, cx, top, ctx);
  return y;
}

}  // namespace layout
}  // namespace tw
