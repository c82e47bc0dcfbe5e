// grid_layout.cpp - grid containers (CSS Grid Layout 1): items placed on
// the grid's lines, by name or number, or flowing into the free cells;
// column widths from the template and the items' intrinsic widths, row
// heights from the items' heights; justify-content, align-content and the
// items' alignment in their areas.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "layout/layout_internal.h"

namespace tw {
namespace layout {

// Grid containers. Items are placed on the grid's lines (grid-row,
// grid-column, grid-area, named areas of grid-template-areas) and the rest
// flow into the free cells after them, row by row; an item may span several
// tracks. Columns come from grid-template-columns and the widths of their
// items, rows from grid-template-rows and the heights of theirs.

namespace {

// The column tracks for a content width: auto-fill/auto-fit repeats as
// many times as fit (at least once). None without a template.
std::vector<GridTrack> GridTracks(const ComputedStyle& s, float width, float gap) {
  if (!s.gridColumns) return {};
  const GridTemplate& t = *s.gridColumns;
  if (t.autoRepeatAt < 0) return t.tracks;
  auto fixedSize = [&](const GridTrack& g) {
    const TrackBreadth& b =
        (g.max.kind == TrackBreadth::Px || g.max.kind == TrackBreadth::Percent) ? g.max : g.min;
    if (b.kind == TrackBreadth::Px) return b.value;
    if (b.kind == TrackBreadth::Percent) return width * b.value / 100;
    return 0.0f;
  };
  float fixed = 0, repeat = 0;
  for (size_t i = 0; i < t.tracks.size(); ++i) {
    bool inRepeat = int(i) >= t.autoRepeatAt && int(i) < t.autoRepeatAt + t.autoRepeatCount;
    (inRepeat ? repeat : fixed) += fixedSize(t.tracks[i]) + gap;
  }
  int n = 1;
  if (repeat > gap + 0.5f) n = std::max(1, std::min(1000, int((width - fixed + gap) / repeat)));
  std::vector<GridTrack> out(t.tracks.begin(), t.tracks.begin() + t.autoRepeatAt);
  for (int r = 0; r < n; ++r)
    out.insert(out.end(), t.tracks.begin() + t.autoRepeatAt,
               t.tracks.begin() + t.autoRepeatAt + t.autoRepeatCount);
  out.insert(out.end(), t.tracks.begin() + t.autoRepeatAt + t.autoRepeatCount, t.tracks.end());
  return out;
}

// Lines past this many are not placed on: items are kept within them.
constexpr int kMaxGridLines = 1000;

// An item and the tracks it covers: rows [row0, row1), columns [col0, col1).
struct GridCell {
  Box* box;
  int row0, row1, col0, col1;
};

// One axis of an item's place: its first track and how many it spans.
// False when the item is placed automatically along the axis (*span set).
bool GridSpanOf(const GridLine& start, const GridLine& end, int explicitCount, const GridAreas* areas,
                const GridTemplate* tmpl, bool rows, int* first, int* span) {
  // the nth line named `name` (from the end when n < 0); -1 when none is
  auto named = [&](const std::string& name, int n) -> int {
    if (!tmpl) return -1;
    const auto& names = tmpl->lineNames;
    for (size_t i = 0; i < names.size(); ++i) {
      const auto& ln = n > 0 ? names[i] : names[names.size() - 1 - i];
      if (ln.second == name && (n > 0 ? --n : ++n) == 0) return std::min(ln.first, kMaxGridLines);
    }
    return -1;
  };
  auto lineOf = [&](const GridLine& g, bool isStart) -> int {
    if (!g.name.empty() && g.line) return named(g.name, g.line);
    if (g.line > 0) return std::min(int(g.line) - 1, kMaxGridLines);
    if (g.line < 0) return std::max(0, explicitCount + 1 + g.line);
    if (g.name.empty()) return -1;
    // a line named name-start (name-end), an area's, or one named name
    const int side = named(g.name + (isStart ? "-start" : "-end"), 1);
    if (side >= 0) return side;
    if (!areas) return named(g.name, 1);
    std::string name = g.name;
    bool atStart = isStart;
    auto cut = [&](const char* suffix, bool side) {
      const size_t n = strlen(suffix);
      if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0 && !areas->Find(name)) {
        name.resize(name.size() - n);
        atStart = side;
      }
    };
    cut("-start", true);
    cut("-end", false);
    const GridAreas::Area* a = areas->Find(name);
    if (!a) return named(g.name, 1);
    return rows ? (atStart ? a->row0 : a->row1) : (atStart ? a->col0 : a->col1);
  };
  int s = lineOf(start, true), e = lineOf(end, false);
  if (s >= 0 && e >= 0) {
    if (e < s) std::swap(s, e);
    *first = s;
    *span = std::max(1, e - s);
    return true;
  }
  if (s >= 0) {
    *first = s;
    *span = std::max(1, int(end.span));
    return true;
  }
  if (e >= 0) {
    *first = std::max(0, e - std::max(1, int(start.span)));
    *span = std::max(1, e - *first);
    return true;
  }
  *span = std::max(1, int(start.span ? start.span : end.span));
  return false;
}

// Places the items: first those given a row and a column, then those given
// a row only (each after the items already in its row), then the rest in
// order, each in the first free cells after the last one placed (dense:
// the first free cells). A grid that flows by column does the same with
// rows and columns swapped. *cols and *rows grow from the explicit grid's
// to hold every item.
std::vector<GridCell> PlaceGridItems(const ComputedStyle& s, const std::vector<Box*>& items, int* cols,
                                     int* rows) {
  const GridAreas* areas = s.gridAreas.get();
  const int explicitCols = *cols, explicitRows = *rows;
  const bool byColumn = s.gridFlowColumn;
  // In the terms of row flow: a lane is a row, across it are the columns.
  struct Place {
    bool laneFixed, crossFixed;
    int l, ls, c, cs;
  };
  std::vector<Place> places(items.size());
  static const GridLine kAuto[4];
  int across = byColumn ? explicitRows : explicitCols;
  for (size_t i = 0; i < items.size(); ++i) {
    const GridLine* g = items[i]->kind == BoxKind::Lines ? kAuto : items[i]->style->gridLine;
    Place& p = places[i];
    bool rowFixed, colFixed;
    int r = 0, rs = 1, c = 0, cs = 1;
    rowFixed = GridSpanOf(g[0], g[2], explicitRows, areas, s.gridRows.get(), true, &r, &rs);
    colFixed = GridSpanOf(g[1], g[3], explicitCols, areas, s.gridColumns.get(), false, &c, &cs);
    rs = std::min(rs, kMaxGridLines);
    cs = std::min(cs, kMaxGridLines);
    if (!rowFixed) r = 0;
    if (!colFixed) c = 0;
    p = byColumn ? Place{colFixed, rowFixed, c, cs, r, rs} : Place{rowFixed, colFixed, r, rs, c, cs};
    across = std::max(across, p.c + p.cs);
  }
  std::vector<std::vector<char>> used;  // [lane][across]
  auto fits = [&](int l, int ls, int c, int cs) {
    if (c + cs > across) return false;
    for (int y = l; y < l + ls && y < int(used.size()); ++y)
      for (int x = c; x < c + cs; ++x)
        if (used[size_t(y)][size_t(x)]) return false;
    return true;
  };
  auto widen = [&](int n) {
    across = std::max(across, n);
    for (auto& lane : used) lane.resize(size_t(across), 0);
  };
  std::vector<GridCell> out(items.size());
  auto take = [&](size_t i, int l, int c) {
    const Place& p = places[i];
    if (int(used.size()) < l + p.ls) used.resize(size_t(l + p.ls), std::vector<char>(size_t(across), 0));
    for (int y = l; y < l + p.ls; ++y)
      for (int x = c; x < c + p.cs; ++x) used[size_t(y)][size_t(x)] = 1;
    out[i] = byColumn ? GridCell{items[i], c, c + p.cs, l, l + p.ls}
                      : GridCell{items[i], l, l + p.ls, c, c + p.cs};
  };
  for (size_t i = 0; i < items.size(); ++i)
    if (places[i].laneFixed && places[i].crossFixed) take(i, places[i].l, places[i].c);
  std::vector<std::pair<int, int>> laneCursor;  // (lane, next place across) of the lanes placed on so far
  for (size_t i = 0; i < items.size(); ++i) {
    const Place& p = places[i];
    if (!p.laneFixed || p.crossFixed) continue;
    int c = 0;
    if (!s.gridDense)
      for (auto& lc : laneCursor)
        if (lc.first == p.l) c = lc.second;
    while (!fits(p.l, p.ls, c, p.cs)) {
      if (c + p.cs >= across) widen(c + p.cs + 1);
      ++c;
    }
    take(i, p.l, c);
    bool known = false;
    for (auto& lc : laneCursor)
      if (lc.first == p.l) lc.second = c + p.cs, known = true;
    if (!known) laneCursor.emplace_back(p.l, c + p.cs);
  }
  int lane = 0, pos = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Place& p = places[i];
    if (p.laneFixed) continue;
    if (s.gridDense) lane = pos = 0;
    if (p.crossFixed) {
      if (p.c < pos) ++lane;
      while (!fits(lane, p.ls, p.c, p.cs)) ++lane;
      pos = p.c;
    } else {
      for (;;) {
        if (pos + p.cs > across) ++lane, pos = 0;
        if (fits(lane, p.ls, pos, p.cs)) break;
        ++pos;
      }
    }
    take(i, lane, pos);
    pos += p.cs;
  }
  if (byColumn) {
    *rows = across;
    *cols = std::max(explicitCols, int(used.size()));
  } else {
    *cols = across;
    *rows = std::max(explicitRows, int(used.size()));
  }
  return out;
}

// Tracks past the template's take the sizes of grid-auto-rows or
// grid-auto-columns in turn (auto without them), up to n.
void AddImplicitTracks(std::vector<GridTrack>& tracks, size_t n, const GridTemplate* sizes) {
  const size_t first = tracks.size();
  for (size_t i = first; i < n; ++i)
    tracks.push_back(sizes && !sizes->tracks.empty() ? sizes->tracks[(i - first) % sizes->tracks.size()]
                                                     : GridTrack{});
}

// The explicit column tracks of a grid laid out at content width W, then
// auto tracks for the columns its items add; *explicitCols is how many the
// template and the areas give.
std::vector<GridTrack> GridColumnTracks(const ComputedStyle& s, float W, float gap, int* explicitCols) {
  std::vector<GridTrack> tracks = GridTracks(s, W, gap);
  int n = int(tracks.size());
  if (s.gridAreas) n = std::max(n, s.gridAreas->cols);
  *explicitCols = n;
  return tracks;
}

int ExplicitGridRows(const ComputedStyle& s) {
  int n = s.gridRows ? int(s.gridRows->tracks.size()) : 0;
  if (s.gridAreas) n = std::max(n, s.gridAreas->rows);
  return n;
}

bool IntrinsicBreadth(const TrackBreadth& b) {
  return b.kind == TrackBreadth::Auto || b.kind == TrackBreadth::MinContent ||
         b.kind == TrackBreadth::MaxContent;
}

// What the items need of each column, at least (minC) and at most (maxC):
// an item of one column gives it its own widths; one spanning several gives
// what its columns lack between them to their intrinsic columns, evenly.
void GridColumnNeeds(const std::vector<GridTrack>& tracks, const std::vector<GridCell>& cells, float gap,
                     LayoutContext& ctx, std::vector<float>* minC, std::vector<float>* maxC) {
  const size_t n = tracks.size();
  minC->assign(n, 0);
  maxC->assign(n, 0);
  std::vector<const GridCell*> spanning;
  for (const GridCell& g : cells) {
    Box* c = g.box;
    ComputeIntrinsic(c, ctx);
    if (g.col1 - g.col0 > 1) {
      spanning.push_back(&g);
      continue;
    }
    float m = c->kind == BoxKind::Lines ? 0 : MarginsH(c);
    (*minC)[size_t(g.col0)] = std::max((*minC)[size_t(g.col0)], c->minW + m);
    (*maxC)[size_t(g.col0)] = std::max((*maxC)[size_t(g.col0)], c->maxW + m);
  }
  std::stable_sort(spanning.begin(), spanning.end(), [](const GridCell* a, const GridCell* b) {
    return a->col1 - a->col0 < b->col1 - b->col0;
  });
  for (const GridCell* g : spanning) {
    bool flexible = false;
    for (int i = g->col0; i < g->col1; ++i) flexible |= tracks[size_t(i)].max.kind == TrackBreadth::Fr;
    if (flexible) continue;  // the fr columns take it up
    Box* c = g->box;
    float m = c->kind == BoxKind::Lines ? 0 : MarginsH(c);
    auto spread = [&](std::vector<float>& need, float want, bool byMax) {
      float have = gap * float(g->col1 - g->col0 - 1);
      std::vector<size_t> growing;
      for (int i = g->col0; i < g->col1; ++i) {
        have += need[size_t(i)];
        const GridTrack& t = tracks[size_t(i)];
        if (IntrinsicBreadth(byMax ? t.max : t.min) || t.fitContent) growing.push_back(size_t(i));
      }
      if (want <= have || growing.empty()) return;
      for (size_t i : growing) need[i] += (want - have) / float(growing.size());
    };
    spread(*minC, c->minW + m, false);
    spread(*maxC, std::max(c->maxW + m, c->minW + m), true);
  }
}

// Column widths for the content width W: fixed breadths first, then the
// intrinsic tracks grow to what their items want, then the fr tracks share
// what is left, or else auto tracks stretch into it.
std::vector<float> GridColumnWidths(const std::vector<GridTrack>& tracks, const std::vector<GridCell>& cells,
                                    float W, float gap, bool stretch, LayoutContext& ctx) {
  const size_t n = tracks.size();
  std::vector<float> minC, maxC;
  GridColumnNeeds(tracks, cells, gap, ctx, &minC, &maxC);
  const float room = std::max(0.0f, W - gap * float(n - 1));
  auto resolve = [&](const TrackBreadth& b, size_t i, bool isMax) -> float {
    switch (b.kind) {
      case TrackBreadth::Px:
        return b.value;
      case TrackBreadth::Percent:
        return W * b.value / 100;
      case TrackBreadth::MinContent:
        return minC[i];
      case TrackBreadth::MaxContent:
        return maxC[i];
      case TrackBreadth::Auto:
        return isMax ? maxC[i] : minC[i];
      case TrackBreadth::Fr:
        return isMax ? 1e30f : minC[i];
    }
    return 0.0f;
  };
  std::vector<float> base(n), limit(n);
  for (size_t i = 0; i < n; ++i) {
    base[i] = resolve(tracks[i].min, i, false);
    limit[i] = resolve(tracks[i].max, i, true);
    if (tracks[i].fitContent) limit[i] = std::min(limit[i], std::max(base[i], tracks[i].limit.Resolve(W)));
    if (tracks[i].max.kind != TrackBreadth::Fr) limit[i] = std::max(limit[i], base[i]);
  }
  auto used = [&] {
    float u = 0;
    for (float v : base) u += v;
    return u;
  };
  // intrinsic tracks grow towards their limits, evenly
  for (int guard = 0; guard < 64; ++guard) {
    float free = room - used();
    std::vector<size_t> growing;
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].max.kind != TrackBreadth::Fr && base[i] < limit[i] - 0.01f) growing.push_back(i);
    if (free <= 0.01f || growing.empty()) break;
    float share = free / float(growing.size());
    for (size_t i : growing) base[i] = std::min(limit[i], base[i] + share);
  }
  float free = room - used();
  bool flex = false;
  for (size_t i = 0; i < n; ++i) flex |= tracks[i].max.kind == TrackBreadth::Fr;
  if (flex) {
    // the size of one fr: tracks whose base is more than their share keep it
    std::vector<bool> fixedFlex(n, false);
    for (int guard = 0; guard < 64; ++guard) {
      float space = room, frs = 0;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind != TrackBreadth::Fr || fixedFlex[i])
          space -= base[i];
        else
          frs += tracks[i].max.value;
      if (frs <= 0) break;
      float unit = std::max(0.0f, space) / std::max(frs, 1.0f);
      // (a sum below 1fr is taken as 1fr: the tracks leave the rest free)
      bool again = false;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind == TrackBreadth::Fr && !fixedFlex[i] &&
            base[i] > unit * tracks[i].max.value + 0.01f)
          fixedFlex[i] = again = true;
      if (again) continue;
      for (size_t i = 0; i < n; ++i)
        if (tracks[i].max.kind == TrackBreadth::Fr && !fixedFlex[i]) base[i] = unit * tracks[i].max.value;
      break;
    }
  } else if (free > 0.01f && stretch) {
    std::vector<size_t> autos;
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].max.kind == TrackBreadth::Auto && !tracks[i].fitContent) autos.push_back(i);
    for (size_t i : autos) base[i] += free / float(autos.size());
  }
  for (float& v : base) v = Clampf(v, 0, kMaxLength);
  return base;
}

// Row heights from the items' outer heights (laid out at their columns'
// width): a row of a fixed size keeps it; an intrinsic one is as tall as its
// one-row items, and items spanning rows add what their rows lack to the
// intrinsic ones among them; fr rows share the container's given height
// (H, < 0 when it has none) or else take the height their items need, in
// proportion; auto rows stretch into a given height that is left.
std::vector<float> GridRowHeights(const std::vector<GridTrack>& tracks, const std::vector<GridCell>& cells,
                                  const std::vector<float>& outerH, float H, float gap, bool stretch) {
  const size_t n = tracks.size();
  std::vector<float> content(n, 0);
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].row1 - cells[i].row0 == 1)
      content[size_t(cells[i].row0)] = std::max(content[size_t(cells[i].row0)], outerH[i]);
  auto resolve = [&](const TrackBreadth& b, size_t r) -> float {
    if (b.kind == TrackBreadth::Px) return b.value;
    if (b.kind == TrackBreadth::Percent && H >= 0) return H * b.value / 100;
    return content[r];
  };
  std::vector<float> size(n);
  for (size_t r = 0; r < n; ++r) {
    const GridTrack& t = tracks[r];
    float base = resolve(t.min, r);
    float limit = t.max.kind == TrackBreadth::Fr ? base : resolve(t.max, r);
    if (t.fitContent) limit = std::min(content[r], t.limit.Resolve(H >= 0 ? H : content[r]));
    size[r] = std::max(base, std::min(content[r], limit));
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell& g = cells[i];
    if (g.row1 - g.row0 < 2) continue;
    float have = gap * float(g.row1 - g.row0 - 1);
    std::vector<size_t> growing, flexible;
    for (int r = g.row0; r < g.row1; ++r) {
      have += size[size_t(r)];
      const TrackBreadth& max = tracks[size_t(r)].max;
      if (IntrinsicBreadth(max))
        growing.push_back(size_t(r));
      else if (max.kind == TrackBreadth::Fr)
        flexible.push_back(size_t(r));
    }
    if (growing.empty()) growing = flexible;
    if (outerH[i] <= have || growing.empty()) continue;
    for (size_t r : growing) size[r] += (outerH[i] - have) / float(growing.size());
  }
  float frs = 0, fixed = gap * float(n ? n - 1 : 0);
  for (size_t r = 0; r < n; ++r)
    if (tracks[r].max.kind == TrackBreadth::Fr)
      frs += tracks[r].max.value;
    else
      fixed += size[r];
  if (frs > 0) {
    float unit = 0;
    if (H >= 0) {
      unit = std::max(0.0f, H - fixed) / std::max(frs, 1.0f);
    } else {
      for (size_t r = 0; r < n; ++r)
        if (tracks[r].max.kind == TrackBreadth::Fr)
          unit = std::max(unit, size[r] / std::max(tracks[r].max.value, 1.0f));
    }
    for (size_t r = 0; r < n; ++r)
      if (tracks[r].max.kind == TrackBreadth::Fr) size[r] = std::max(size[r], unit * tracks[r].max.value);
  } else if (H > fixed + 0.01f && stretch) {
    std::vector<size_t> autos;
    for (size_t r = 0; r < n; ++r)
      if (tracks[r].max.kind == TrackBreadth::Auto && !tracks[r].fitContent) autos.push_back(r);
    for (size_t r : autos) size[r] += (H - fixed) / float(autos.size());
  }
  for (float& v : size) v = Clampf(v, 0, kMaxLength);
  return size;
}

}  // namespace

// The grid's intrinsic widths: its columns' side by side, each as wide as
// its items need, or its fixed size.
void GridIntrinsic(Box* b, LayoutContext& ctx, float* mn, float* mx) {
  const ComputedStyle& s = *b->style;
  std::vector<Box*> items = ContainerItems(b);
  int cols = 0, rows = ExplicitGridRows(s);
  std::vector<GridTrack> tracks = GridColumnTracks(s, 0, 0, &cols);
  cols = std::max(cols, 1);
  std::vector<GridCell> cells = PlaceGridItems(s, items, &cols, &rows);
  AddImplicitTracks(tracks, size_t(cols), s.gridAutoColumns.get());
  const float gap = s.columnGap.unit == Length::Px ? s.columnGap.value : 0;
  std::vector<float> cmn, cmx;
  GridColumnNeeds(tracks, cells, gap, ctx, &cmn, &cmx);
  *mn = *mx = gap * float(cols - 1);
  for (size_t i = 0; i < size_t(cols); ++i) {
    const TrackBreadth& t = tracks[i].max;
    if (t.kind == TrackBreadth::Px) cmn[i] = cmx[i] = t.value;
    *mn += cmn[i];
    *mx += cmx[i];
  }
}

// Where justify-content or align-content `how` puts n tracks, items or
// lines in the room `free` left around them: the offset of the first and
// the room added after each.
void Distribute(uint8_t how, float free, size_t n, float* offset, float* between) {
  *offset = *between = 0;
  if (!(free > 0.01f) || n == 0) return;
  switch (how) {
    case 1:
      *offset = free;
      break;
    case 2:
      *offset = free / 2;
      break;
    case 3:
      if (n > 1) *between = free / float(n - 1);
      break;
    case 4:
      *offset = free / float(2 * n), *between = free / float(n);
      break;
    case 5:
      *offset = *between = free / float(n + 1);
      break;
    default:
      break;
  }
}

// An item's alignment across its row (flex: across its line): its own, or
// its container's (0 stretch, 1 start, 2 centre, 3 end, 4 baseline).
uint8_t AlignOf(const Box* c, const ComputedStyle& container) {
  if (c->kind == BoxKind::Lines || c->style->alignSelf == ComputedStyle::kAlignAuto)
    return container.alignItems;
  return c->style->alignSelf;
}

float LayoutGrid(Box* b, float top, LayoutContext& ctx) {
  const ComputedStyle& s = *b->style;
  const float cw = std::max(0.0f, b->ContentW()), cx = b->ContentX();
  const float colGap = Clampf(s.columnGap.Resolve(cw), 0, cw),
              rowGap = Clampf(s.rowGap.Resolve(cw), 0, kMaxLength);
  std::vector<Box*> items = ContainerItems(b);
  int cols = 0, rows = ExplicitGridRows(s);
  std::vector<GridTrack> tracks = GridColumnTracks(s, cw, colGap, &cols);
  cols = std::max(cols, 1);
  std::vector<GridCell> cells = PlaceGridItems(s, items, &cols, &rows);
  AddImplicitTracks(tracks, size_t(cols), s.gridAutoColumns.get());
  std::vector<float> widths = GridColumnWidths(tracks, cells, cw, colGap, s.justifyContent == 6, ctx);
  std::vector<float> left(size_t(cols), 0);
  for (size_t i = 1; i < left.size(); ++i) left[i] = left[i - 1] + widths[i - 1] + colGap;
  {
    // the columns in the width they leave, by justify-content
    float offset = 0, between = 0;
    Distribute(s.justifyContent, cw - left.back() - widths.back(), left.size(), &offset, &between);
    for (size_t i = 0; i < left.size(); ++i) left[i] += offset + float(i) * between;
  }
  // each item at its columns' width, then the rows from their heights
  std::vector<float> outerH(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell& g = cells[i];
    Box* c = g.box;
    const float w = left[size_t(g.col1 - 1)] + widths[size_t(g.col1 - 1)] - left[size_t(g.col0)];
    const float x = cx + left[size_t(g.col0)];
    FloatManager fm;
    if (c->kind == BoxKind::Lines) {
      LayoutLines(c, w, 0, 0, &fm, ctx, true);
      c->w = w;
      c->x = x;
    } else {
      // across its columns an item stretches, or keeps its content's width
      // and lines up by justify-self
      const ComputedStyle& cs = *c->style;
      const uint8_t justify = cs.justifySelf != ComputedStyle::kAlignAuto ? cs.justifySelf : s.justifyItems;
      if (c->kind == BoxKind::Table) {
        ResolveBoxEdges(c, w);
        LayoutTable(c, w, ctx);
      } else if (c->kind == BoxKind::Image || (justify != 0 && cs.width.IsAuto())) {
        LayoutAtomic(c, w, ctx);
      } else {
        WidthBlock(c, w);
        for (int k = 0; k < 4; k += 2)
          if (cs.margin[k].IsAuto()) c->SetMargin(k, 0);
        LayoutBlock(c, w, 0, 0, &fm, ctx);
      }
      c->x = x + c->Margin(3);
      if (justify == 2 || justify == 3) {
        const float outer = c->w + c->Margin(3) + cs.margin[1].Resolve(w, 0);
        c->x += std::max(0.0f, justify == 2 ? (w - outer) / 2 : w - outer);
      }
    }
    outerH[i] = c->h + (c->kind == BoxKind::Lines ? 0 : c->Margin(0) + c->Margin(2));
  }
  std::vector<GridTrack> rowTracks = s.gridRows ? s.gridRows->tracks : std::vector<GridTrack>();
  AddImplicitTracks(rowTracks, size_t(rows), s.gridAutoRows.get());
  const float H = s.height.unit == Length::Px ? ContentSize(b, s.height, 0, false) : -1;
  std::vector<float> heights = GridRowHeights(rowTracks, cells, outerH, H, rowGap, s.alignContent == 6);
  std::vector<float> rowTop(size_t(rows) + 1, top);
  for (size_t r = 0; r < size_t(rows); ++r) rowTop[r + 1] = rowTop[r] + heights[r] + rowGap;
  float rowBetween = 0;  // the room added between rows
  if (H >= 0 && rows > 0) {
    // the rows in the height they leave, by align-content
    float offset = 0;
    Distribute(s.alignContent, H - (rowTop[size_t(rows)] - rowGap - top), size_t(rows), &offset, &rowBetween);
    for (size_t r = 0; r <= size_t(rows); ++r) rowTop[r] += offset + float(r) * rowBetween;
  }
  // items stretch to their area (their content stays at the top), or align in it
  for (size_t i = 0; i < cells.size(); ++i) {
    const GridCell& g = cells[i];
    Box* c = g.box;
    const float areaH = rowTop[size_t(g.row1)] - rowGap - rowBetween - rowTop[size_t(g.row0)];
    const uint8_t align = AlignOf(c, s);
    if (align == 0 && c->kind == BoxKind::Block && c->style->height.IsAuto())
      c->h = std::max(c->h, areaH - c->Margin(0) - c->Margin(2));
    const float outer = c->h + (c->kind == BoxKind::Lines ? 0 : c->Margin(0) + c->Margin(2));
    const float dy = align == 2 ? (areaH - outer) / 2 : align == 3 ? areaH - outer : 0;
    c->y = rowTop[size_t(g.row0)] + std::max(0.0f, dy) + (c->kind == BoxKind::Lines ? 0 : c->Margin(0));
  }
  for (Box* c : b->children)
    if (c->IsOutOfFlow()) LayoutOutOfFlow(c, cx, top, ctx);
  return rows ? rowTop[size_t(rows)] - rowGap - rowBetween : top;
}

}  // namespace layout
}  // namespace tw
