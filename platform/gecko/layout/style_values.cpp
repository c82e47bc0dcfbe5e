// style_values.cpp - computed values: a winning declaration turned into the
// computed form the layout reads, `inherit`, and the inherited start style.
#include "layout/style_internal.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tw {
namespace layout {

namespace {

// Length from one token; em/ex relative to `em`. False when not a length.
bool ToLength(const CssToken& t, float em, Length* out, bool allowPercent = true, bool unitlessOk = false) {
  // Converts one token. A percentage stays a percentage. A bare number counts only when it is
  // zero, or when the caller passes unitlessOk. A dimension becomes px at 96 per inch. Every
  // result passes through ClampLen, and a rejected token leaves *out untouched.
  double v = t.num;
  if (t.type == TokType::Percentage) {
    if (!allowPercent) return false;
    *out = Length{ClampLen(v), Length::Percent};
    return true;
  }
  if (t.type == TokType::Number) {
    // "0" is always a length. "12" is one only for callers that pass unitlessOk, and then it means
    // 12px.
    if (v != 0 && !unitlessOk) return false;
    *out = Length::px(ClampLen(v));
    return true;
  }
  if (t.type != TokType::Dimension) return false;
  const std::string_view u = t.text;
  // Worked conversions: 12pt is 16px; 1pc is 16px; 2.54cm is 96px; 2em with em 16 is 32px; 1ex is
  // half an em, so 8px at em 16. rem always uses 16px, whatever the root's size.
  double px;
  if (u == "px")
    px = v;
  else if (u == "pt")
    px = v * 96.0 / 72.0;
  else if (u == "pc")
    px = v * 16.0;
  else if (u == "in")
    px = v * 96.0;
  else if (u == "cm")
    px = v * 96.0 / 2.54;
  else if (u == "mm")
    px = v * 96.0 / 25.4;
  else if (u == "em")
    px = v * em;
  else if (u == "ex")
    px = v * em * 0.5;
  else if (u == "rem")
    px = v * 16.0;
  else
    return false;
  *out = Length::px(ClampLen(px));
  return true;
}

// The index in kNames becomes the BorderStyle value, so the table must list names in the enum's
// order. An unknown name sets *ok to false and returns None.
BorderStyle BorderStyleOf(std::string_view s, bool* ok) {
  static const char* kNames[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                 "double", "groove", "ridge",  "inset",  "outset"};
  for (int i = 0; i < 10; ++i)
    if (s == kNames[i]) {
      *ok = true;
      return BorderStyle(i);
    }
  *ok = false;
  return BorderStyle::None;
}

// Absolute keywords map to fixed px sizes. larger and smaller scale the parent by 1.2, so a parent
// of 16 gives 19.2 and about 13.33. An unknown word returns the parent size with *ok false.
float FontSizeKeyword(std::string_view k, float parent, bool* ok) {
  *ok = true;
  if (k == "xx-small") return 9;
  if (k == "x-small") return 10;
  if (k == "small") return 13;
  if (k == "medium") return 16;
  if (k == "large") return 18;
  if (k == "x-large") return 24;
  if (k == "xx-large") return 32;
  if (k == "larger") return parent * 1.2f;
  if (k == "smaller") return parent / 1.2f;
  *ok = false;
  return parent;
}

// One track sizing function: a length, a percentage, an fr, auto,
// min-content or max-content.
bool ParseTrackBreadth(const CssToken& t, float em, TrackBreadth* out) {
  // auto, min-content and max-content carry no number, so their value is 0.
  if (t.type == TokType::Ident) {
    if (t.text == "auto")
      *out = TrackBreadth{TrackBreadth::Auto, 0};
    else if (t.text == "min-content")
      *out = TrackBreadth{TrackBreadth::MinContent, 0};
    else if (t.text == "max-content")
      *out = TrackBreadth{TrackBreadth::MaxContent, 0};
    else
      return false;
    return true;
  }
  if (t.type == TokType::Dimension && t.text == "fr") {
    // The negated test also rejects NaN, as well as negative fr values. Larger values are capped
    // at 1e6.
    if (!(t.num >= 0)) return false;
    *out = TrackBreadth{TrackBreadth::Fr, float(std::min(t.num, 1e6))};
    return true;
  }
  Length len;
  // Lengths and percentages pass, but not negative ones, and not unitless numbers other than 0.
  if (!ToLength(t, em, &len, true, false) || len.value < 0) return false;
  *out = TrackBreadth{len.unit == Length::Percent ? TrackBreadth::Percent : TrackBreadth::Px, len.value};
  return true;
}

// The tokens of a function's arguments, split at commas at their own level;
// i is at the function token and ends past its closing parenthesis.
std::vector<std::vector<CssToken>> FunctionArgs(const std::vector<CssToken>& v, size_t& i) {
  // Starts with one empty argument, so "f()" gives one empty list. Example: minmax(10px, 1fr)
  // gives [[10px], [1fr]].
  std::vector<std::vector<CssToken>> args(1);
  int depth = 0;
  // The first ++i steps past the function token itself.
  for (++i; i < v.size(); ++i) {
    const CssToken& t = v[i];
    // Only a parenthesis at depth 0 closes this call. i is left just past it, so the caller's loop
    // resumes at the next token.
    if (t.type == TokType::RParen && depth == 0) {
      ++i;
      return args;
    }
    // Nested functions and parentheses raise depth, so their commas and closing parentheses stay
    // inside the current argument.
    if (t.type == TokType::Function || t.type == TokType::LParen) ++depth;
    if (t.type == TokType::RParen) --depth;
    if (t.type == TokType::Comma && depth == 0)
      args.emplace_back();
    else
      args.back().push_back(t);
  }
  // With no closing parenthesis, i ends at v.size() and the last argument runs to the end of the
  // value.
  return args;
}

// Appends the tracks of one list (no auto repeat inside); false on a value
// that is no track list.
bool TrackList(const std::vector<CssToken>& v, float em, std::vector<GridTrack>* out, GridTemplate* tmpl,
               int depth, std::vector<std::pair<int, std::string>>* names) {
  // Each pass uses up one bracketed name list, one function with its arguments, or one plain
  // breadth token.
  size_t i = 0;
  while (i < v.size()) {
    const CssToken& t = v[i];
    // A name takes the index of the track that comes next. So "[a] 1fr [b]" puts a at 0 and b at
    // 1, the line after the last track. Names stop being recorded at 1000.
    if (t.type == TokType::LBracket) {  // names of the line before the next track
      for (++i; i < v.size() && v[i].type != TokType::RBracket; ++i)
        if (v[i].type == TokType::Ident && names && names->size() < 1000)
          names->emplace_back(int(out->size()), v[i].text);
      // Steps past the closing bracket.
      ++i;
      continue;
    }
    GridTrack track;
    if (t.type == TokType::Function) {
      std::string fn = t.text;
      auto args = FunctionArgs(v, i);
      // minmax needs exactly two arguments, each a single token.
      if (fn == "minmax" && args.size() == 2 && args[0].size() == 1 && args[1].size() == 1) {
        if (!ParseTrackBreadth(args[0][0], em, &track.min) || !ParseTrackBreadth(args[1][0], em, &track.max))
          return false;
        if (track.min.kind == TrackBreadth::Fr) track.min = TrackBreadth{};  // a flexible minimum is auto
      } else if (fn == "fit-content" && args.size() == 1 && args[0].size() == 1) {
        Length len;
        if (!ToLength(args[0][0], em, &len, true, false)) return false;
        track.min = TrackBreadth{};
        track.max = TrackBreadth{TrackBreadth::MaxContent, 0};
        track.fitContent = true;
        // fit-content keeps its limit as a length, with a max-content maximum and a default
        // minimum.
        track.limit = len;
      } else if (fn == "repeat" && args.size() == 2 && args[0].size() == 1 && depth == 0) {
        std::vector<GridTrack> inner;
        std::vector<std::pair<int, std::string>> innerNames;
        // The inner list is parsed with no template, so auto-fill inside it fails. An empty inner
        // list fails too.
        if (!TrackList(args[1], em, &inner, nullptr, depth + 1, &innerNames) || inner.empty()) return false;
        const CssToken& n = args[0][0];
        if (n.type == TokType::Ident && (n.text == "auto-fill" || n.text == "auto-fit")) {
          // Only one auto repeat is allowed per template, and only when a template is given. Its
          // tracks are stored once, at autoRepeatAt, with their count, and its line names are not
          // recorded.
          if (!tmpl || tmpl->autoRepeatAt >= 0) return false;
          tmpl->autoRepeatAt = int(out->size());
          tmpl->autoRepeatCount = int(inner.size());
          out->insert(out->end(), inner.begin(), inner.end());
          continue;
        }
        // A fixed count must be a number of at least 1. It is truncated, so 2.5 repeats twice, and
        // it is capped at 100 copies.
        if (n.type != TokType::Number || !(n.num >= 1)) return false;
        // Names shift with each copy. For example, repeat(3, [x] 1fr) into an empty list gives x
        // at 0, 1 and 2, and three 1fr tracks.
        for (int r = 0; r < std::min(int(n.num), 100); ++r) {
          if (names)
            for (const auto& name : innerNames)
              if (names->size() < 1000) names->emplace_back(int(out->size()) + name.first, name.second);
          out->insert(out->end(), inner.begin(), inner.end());
        }
        continue;
      } else {
        return false;
      }
    } else {
      // A plain token sets the maximum. The minimum copies it, except that an fr maximum gets a
      // default minimum.
      if (!ParseTrackBreadth(t, em, &track.max)) return false;
      track.min = track.max.kind == TrackBreadth::Fr ? TrackBreadth{} : track.max;
      ++i;
    }
    // Once 1000 tracks are stored, another single track fails the whole list.
    if (out->size() >= 1000) return false;
    out->push_back(track);
  }
  return true;
}

// none gives null. A value that does not parse, or that has no tracks, also gives null, and
// ApplyGrid stores it as it is.
std::shared_ptr<const GridTemplate> ParseGridTemplate(const std::vector<CssToken>& v, float em) {
  if (v.size() == 1 && v[0].type == TokType::Ident && v[0].text == "none") return nullptr;
  auto tmpl = std::make_shared<GridTemplate>();
  if (!TrackList(v, em, &tmpl->tracks, tmpl.get(), 0, &tmpl->lineNames) || tmpl->tracks.empty())
    return nullptr;
  return tmpl;
}

// grid-template-areas: one string a row, names separated by white space, a
// run of dots an empty cell; every name must fill a rectangle and every row
// have as many cells. Null when the value is not such a list.
std::shared_ptr<const GridAreas> ParseGridAreas(const std::vector<CssToken>& v) {
  auto out = std::make_shared<GridAreas>();
  std::vector<std::vector<std::string>> cells;
  // Every token must be a string; anything else rejects the whole value.
  for (const CssToken& t : v) {
    if (t.type != TokType::String) return nullptr;
    std::vector<std::string> row;
    // Blanks separate names. A run of dots is one empty cell, and a dot also ends a name, so
    // "a..b" gives a, an empty cell, and b.
    for (size_t i = 0; i < t.text.size();) {
      while (i < t.text.size() && (t.text[i] == ' ' || t.text[i] == '\t' || t.text[i] == '\n')) ++i;
      size_t b = i;
      if (i < t.text.size() && t.text[i] == '.') {
        while (i < t.text.size() && t.text[i] == '.') ++i;
        row.emplace_back();
        continue;
      }
      while (i < t.text.size() && t.text[i] != ' ' && t.text[i] != '\t' && t.text[i] != '\n' &&
             t.text[i] != '.')
        ++i;
      // Trailing blanks end the loop with nothing read, so no cell is pushed for them.
      if (i > b) row.push_back(t.text.substr(b, i - b));
    }
    // Rows must be non-empty and all as wide as the first. Up to 1000 columns and 1000 rows are
    // accepted.
    if (row.empty() || (!cells.empty() && row.size() != cells[0].size()) || row.size() > 1000 ||
        cells.size() >= 1000)
      return nullptr;
    cells.push_back(std::move(row));
  }
  if (cells.empty()) return nullptr;
  out->rows = int(cells.size());
  out->cols = int(cells[0].size());
  // Areas are recorded in row-major order of their first cell. Empty cells and names already
  // recorded are skipped.
  for (int r = 0; r < out->rows; ++r)
    for (int c = 0; c < out->cols; ++c) {
      const std::string& n = cells[size_t(r)][size_t(c)];
      if (n.empty() || out->Find(n)) continue;
      // the rectangle from its first cell: as wide as the run, as tall as the column
      int c1 = c, r1 = r;
      while (c1 < out->cols && cells[size_t(r)][size_t(c1)] == n) ++c1;
      while (r1 < out->rows && cells[size_t(r1)][size_t(c)] == n) ++r1;
      // Counts every cell with this name, anywhere in the grid.
      int count = 0;
      for (const auto& row : cells)
        for (const std::string& x : row) count += x == n;
      // Example: rows "a a" and "a b". The run and column of a make a 2 by 2 rectangle, but it
      // holds b, so the value is rejected.
      for (int rr = r; rr < r1; ++rr)
        for (int cc = c; cc < c1; ++cc)
          if (cells[size_t(rr)][size_t(cc)] != n) return nullptr;
      // A stray cell of the same name outside the rectangle makes the count too high. For example,
      // "a b a" is rejected.
      if (count != (r1 - r) * (c1 - c)) return nullptr;
      // The end row and column are exclusive. Rows "a b" and "a c" give a with rows 0 to 2 and
      // columns 0 to 1.
      out->areas.push_back(GridAreas::Area{n, r, c, r1, c1});
    }
  return out;
}

// grid-row-start and the like: auto | <integer> | span <integer> | <name>.
// A value that is none of them leaves the line as it was.
void ParseGridLine(const std::vector<CssToken>& v, GridLine* out) {
  // Built apart from *out, so a rejected value leaves the line as it was.
  GridLine g;
  bool span = false;
  for (const CssToken& t : v) {
    // span may come before or after the number. A lone auto gives the default line.
    if (t.type == TokType::Ident && t.text == "span")
      span = true;
    else if (t.type == TokType::Ident && t.text == "auto" && v.size() == 1)
      break;
    else if (t.type == TokType::Ident)
      g.name = t.text;
    else if (t.type == TokType::Number && t.num == std::floor(t.num) && t.num != 0 &&
             std::fabs(t.num) <= 10000)
      (span ? g.span : g.line) = int16_t(t.num);
    else
      return;
  }
  if (span) {
    // A span with a line number, or a negative span, is rejected. Examples: "span 2" sets span 2,
    // "-1" sets line -1, and "0" is rejected.
    if (g.line || g.span < 0) return;
    // "span name" with no number means a span of 1.
    if (!g.span) g.span = 1;
    g.name.clear();  // (a span of named lines counts as one track)
  }
  *out = g;
}

// One declaration's value on its way into the element's computed style;
// each apply function reads the values of one kind of property.
struct Computing {
  ComputedStyle& s;                // the style being computed
  const ComputedStyle& ps;         // the parent's
  const html::Element* element;    // for attr() in `content`
  const std::vector<CssToken>& v;  // the value's tokens
  // Requires a non-empty v; ApplyValue checks this before building the struct.
  const CssToken& t;               // the first of them
  bool ident;                      // the first is a keyword
  // A view into v[0].text, valid only while v lives.
  std::string_view k;             // the first's text (compared without a call)
  // The element's font size at apply time. ApplyWinners applies font-size first, so em lengths of
  // the other properties use the element's own size.
  float em;                        // the element's font size

  void ApplyLayout(Prop p);
  void ApplySize(Prop p);
  void ApplyBorder(Prop p);
  void ApplyFont(Prop p);
  void ApplyText(Prop p);
  void ApplyBackground(Prop p);
  void ApplyList(Prop p);
  void ApplyPaging(Prop p);
  void ApplyTable(Prop p);
  void ApplyGenerated(Prop p);
  void ApplyGrid(Prop p);
  void ApplyFlex(Prop p);
};

// How the box is laid out and placed: display, position and its offsets,
// floats, visibility, overflow, box sizing.
void Computing::ApplyLayout(Prop p) {
  Length len;
  switch (p) {
    case Prop::Display: {
      // flex and grid are laid out as block or inline-block, with their own flags. contents is
      // treated as inline.
      if (!ident) return;
      static const struct {
        const char* n;
        Display d;
      } kD[] = {{"none", Display::None},
                {"inline", Display::Inline},
                {"block", Display::Block},
                {"inline-block", Display::InlineBlock},
                {"list-item", Display::ListItem},
                {"table", Display::Table},
                {"inline-table", Display::InlineTable},
                {"table-row-group", Display::TableRowGroup},
                {"table-header-group", Display::TableHeaderGroup},
                {"table-footer-group", Display::TableFooterGroup},
                {"table-row", Display::TableRow},
                {"table-cell", Display::TableCell},
                {"table-column", Display::TableColumn},
                {"table-column-group", Display::TableColumnGroup},
                {"table-caption", Display::TableCaption},
                {"run-in", Display::Block},
                {"flex", Display::Block},
                {"grid", Display::Block},
                {"inline-flex", Display::InlineBlock},
                {"contents", Display::Inline},
                {"inline-grid", Display::InlineBlock}};
      // Each match sets display and resets both flags, so a later "block" clears grid and flex. An
      // unknown word changes nothing.
      for (auto& d : kD)
        if (k == d.n) {
          s.display = d.d;
          s.grid = k == "grid" || k == "inline-grid";
          s.flex = k == "flex" || k == "inline-flex";
        }
      return;
    }
    case Prop::Position:
      // sticky and any other word give Static.
      if (ident)
        s.position = k == "relative"   ? Position::Relative
                     : k == "absolute" ? Position::Absolute
                     : k == "fixed"    ? Position::Fixed
                                       : Position::Static;  // (sticky stays in the flow)
      return;
    case Prop::Top:
    case Prop::Right:
    case Prop::Bottom:
    case Prop::Left: {
      // The offset is indexed from Top, so Top, Right, Bottom and Left must be consecutive in
      // Prop, in the order of inset.
      Length& dst = s.inset[int(p) - int(Prop::Top)];
      if (ident && k == "auto")
        dst = Length::AutoLen();
      else if (ToLength(t, em, &len, true, true))
        dst = len;
      return;
    }
    case Prop::Float:
      if (ident)
        s.floating = k == "left" ? FloatKind::Left : k == "right" ? FloatKind::Right : FloatKind::None;
      return;
    case Prop::Clear:
      if (ident)
        s.clear = k == "left"    ? ClearKind::Left
                  : k == "right" ? ClearKind::Right
                  : k == "both"  ? ClearKind::Both
                                 : ClearKind::None;
      return;
    case Prop::Visibility:
      if (ident) s.visible = !(k == "hidden" || k == "collapse");
      return;
    case Prop::BoxSizing:
      if (ident) s.borderBox = k == "border-box";
      return;
    // Only whole numbers pass. They are clamped to ±1e9 before the cast so the int cannot
    // overflow.
    case Prop::ZIndex:
      if (ident && k == "auto")
        s.zAuto = true;
      else if (t.type == TokType::Number && t.num == std::floor(t.num))
        s.zAuto = false, s.zIndex = int(std::max(-1e9, std::min(t.num, 1e9)));
      return;
    case Prop::Overflow:
      // Any other word, such as visible, clears overflowHidden.
      if (ident) s.overflowHidden = k == "hidden" || k == "scroll" || k == "auto";
      return;
    default:
      return;
  }
}

// Widths, heights, margins and padding.
void Computing::ApplySize(Prop p) {
  Length len;
  int side = 0;
  switch (p) {
    case Prop::Width:
    case Prop::Height:
    case Prop::MinWidth:
    case Prop::MinHeight:
    case Prop::MaxWidth:
    case Prop::MaxHeight: {
      Length* dst = p == Prop::Width       ? &s.width
                    : p == Prop::Height    ? &s.height
                    : p == Prop::MinWidth  ? &s.minWidth
                    : p == Prop::MinHeight ? &s.minHeight
                    : p == Prop::MaxWidth  ? &s.maxWidth
                                           : &s.maxHeight;
      // auto and none make min-width and min-height 0px, and every other property here auto.
      if (ident && (k == "auto" || k == "none")) {
        *dst = (p == Prop::MinWidth || p == Prop::MinHeight) ? Length::px(0) : Length::AutoLen();
        return;
      }
      // Negative sizes are ignored. Unitless numbers are accepted as px.
      if (ToLength(t, em, &len, true, true) && len.value >= 0) *dst = len;
      return;
    }
    case Prop::MarginTop:
    case Prop::MarginRight:
    case Prop::MarginBottom:
    case Prop::MarginLeft:
      // Margins, like padding and borders below, rely on the four sides being consecutive in Prop,
      // starting at top.
      side = int(p) - int(Prop::MarginTop);
      if (ident && k == "auto")
        s.margin[side] = Length::AutoLen();
      else if (ToLength(t, em, &len, true, true))
        s.margin[side] = len;
      return;
    case Prop::PaddingTop:
    case Prop::PaddingRight:
    case Prop::PaddingBottom:
    case Prop::PaddingLeft:
      side = int(p) - int(Prop::PaddingTop);
      // Negative padding is ignored.
      if (ToLength(t, em, &len, true, true) && len.value >= 0) s.padding[side] = len;
      return;
    default:
      return;
  }
}

// Border widths, styles, colours and radii.
void Computing::ApplyBorder(Prop p) {
  Length len;
  int side = 0;
  switch (p) {
    case Prop::BorderTopWidth:
    case Prop::BorderRightWidth:
    case Prop::BorderBottomWidth:
    case Prop::BorderLeftWidth:
      // thin, medium and thick become 1, 3 and 5 px. Percentages are rejected, and widths are
      // capped at 10000.
      side = int(p) - int(Prop::BorderTopWidth);
      if (ident) {
        if (k == "thin")
          s.borderWidth[side] = 1;
        else if (k == "medium")
          s.borderWidth[side] = 3;
        else if (k == "thick")
          s.borderWidth[side] = 5;
      } else if (ToLength(t, em, &len, false, true) && len.value >= 0) {
        s.borderWidth[side] = std::min(len.value, 10000.0f);
      }
      return;
    case Prop::BorderTopStyle:
    case Prop::BorderRightStyle:
    case Prop::BorderBottomStyle:
    case Prop::BorderLeftStyle: {
      side = int(p) - int(Prop::BorderTopStyle);
      bool ok;
      // The name is looked up even for non-keyword tokens, but a result is used only when the
      // token is a keyword.
      BorderStyle b = BorderStyleOf(k, &ok);
      if (ident && ok) s.borderStyle[side] = b;
      return;
    }
    case Prop::BorderTopColor:
    case Prop::BorderRightColor:
    case Prop::BorderBottomColor:
    case Prop::BorderLeftColor: {
      side = int(p) - int(Prop::BorderTopColor);
      Color col;
      // ApplyWinners applies color first, so s.color already holds this element's final colour.
      if (ident && k == "currentcolor")
        s.borderColor[side] = s.color;  // fixed up after color
      else if (ParseColorTokens(v, &col))
        s.borderColor[side] = col;
      return;
    }
    case Prop::BorderTopLeftRadius:
    case Prop::BorderTopRightRadius:
    case Prop::BorderBottomRightRadius:
    case Prop::BorderBottomLeftRadius:
      // "h v": the horizontal radius stands for both
      if (ToLength(t, em, &len) && len.value >= 0)
        s.borderRadius[int(p) - int(Prop::BorderTopLeftRadius)] = len;
      return;
    default:
      return;
  }
}

// The font; sizes relative to the parent's font.
void Computing::ApplyFont(Prop p) {
  Length len;
  switch (p) {
    case Prop::FontFamily: {
      std::string fam;
      // Joins names and strings. Commas are kept, and words are joined by a space only when their
      // token had one before it, so "Times New Roman, serif" gives "Times New Roman,serif".
      for (const auto& x : v) {
        if (x.type == TokType::Comma) {
          fam += ",";
          continue;
        }
        if (x.type != TokType::Ident && x.type != TokType::String) continue;
        if (!fam.empty() && fam.back() != ',' && x.spaceBefore) fam += ' ';
        fam += x.text;
      }
      // A value with no usable token leaves the family unchanged. A longer list is cut to 512
      // characters.
      if (!fam.empty()) s.fontFamily = fam.substr(0, 512);
      return;
    }
    case Prop::FontSize: {
      bool ok;
      // Relative sizes use the parent's size: at 16, 150% gives 24, 2em gives 32, and 1ex gives 8.
      if (ident) {
        float f = FontSizeKeyword(k, ps.fontSize, &ok);
        if (ok) s.fontSize = f;
      } else if (t.type == TokType::Percentage) {
        s.fontSize = float(ps.fontSize * t.num / 100.0);
      } else if (t.type == TokType::Dimension && (t.text == "em" || t.text == "ex")) {
        s.fontSize = float(ps.fontSize * t.num * (t.text == "ex" ? 0.5 : 1.0));
      } else if (ToLength(t, ps.fontSize, &len, false, true)) {
        s.fontSize = len.value;
      }
      // Clamped to 1 to 2000 even when the value was not used, so an inherited size stays in range
      // too.
      s.fontSize = std::max(1.0f, std::min(s.fontSize, 2000.0f));
      return;
    }
    case Prop::FontWeight:
      if (ident) {
        if (k == "normal")
          s.fontWeight = 400;
        else if (k == "bold")
          s.fontWeight = 700;
        else if (k == "bolder")
          s.fontWeight = ps.fontWeight >= 600 ? 900 : 700;
        else if (k == "lighter")
          s.fontWeight = ps.fontWeight >= 600 ? 400 : 100;
      } else if (t.type == TokType::Number && t.num >= 1 && t.num <= 1000) {
        // Numbers are rounded to the nearest hundred and kept between 100 and 900. So 550 gives
        // 600, 449 gives 400, 20 gives 100, and 1000 gives 900.
        s.fontWeight = std::max(100, std::min(900, int(t.num / 100 + 0.5) * 100));
      }
      return;
    case Prop::FontStyle:
      if (ident) s.italic = k == "italic" || k == "oblique";
      return;
    case Prop::FontVariant:
      if (ident) s.smallCaps = k == "small-caps";
      return;
    default:
      return;
  }
}

// Colour and the text properties.
void Computing::ApplyText(Prop p) {
  Length len;
  switch (p) {
    case Prop::Color: {
      Color col;
      // A transparent colour is ignored, so the inherited colour stays.
      if (ParseColorTokens(v, &col) && !col.IsTransparent()) s.color = col;
      return;
    }
    case Prop::TextAlign:
      if (!ident) return;
      // The prefixed and logical keywords fold onto the four physical alignments. Any other word
      // changes nothing.
      if (k == "left" || k == "start" || k == "-moz-left" || k == "-webkit-left")
        s.textAlign = TextAlign::Left;
      else if (k == "right" || k == "end" || k == "-moz-right" || k == "-webkit-right")
        s.textAlign = TextAlign::Right;
      else if (k == "center" || k == "-moz-center" || k == "-webkit-center")
        s.textAlign = TextAlign::Center;
      else if (k == "justify")
        s.textAlign = TextAlign::Justify;
      return;
    case Prop::TextIndent:
      // A percentage is kept apart in textIndentPct, with textIndent 0. A length sets
      // textIndentPct to -1, meaning there is no percentage.
      if (t.type == TokType::Percentage) {
        s.textIndentPct = float(std::max(-1000.0, std::min(1000.0, t.num)));
        s.textIndent = 0;
      } else if (ToLength(t, em, &len, false, true)) {
        s.textIndent = len.value;
        s.textIndentPct = -1;
      }
      return;
    case Prop::TextDecoration: {
      // The bits are stored only if every token is a known keyword. So "underline foo" changes
      // nothing, and "none" stores 0.
      uint8_t d = 0;
      for (const auto& x : v) {
        if (x.type != TokType::Ident) return;
        if (x.text == "underline")
          d |= kUnderline;
        else if (x.text == "overline")
          d |= kOverline;
        else if (x.text == "line-through")
          d |= kLineThrough;
        else if (x.text != "none" && x.text != "blink")
          return;
      }
      s.textDecoration = d;
      return;
    }
    case Prop::TextTransform:
      if (ident)
        s.textTransform = k == "uppercase"    ? TextTransform::Uppercase
                          : k == "lowercase"  ? TextTransform::Lowercase
                          : k == "capitalize" ? TextTransform::Capitalize
                                              : TextTransform::None;
      return;
    case Prop::VerticalAlign:
      if (ident) {
        static const struct {
          const char* n;
          VAlign a;
        } kV[] = {{"baseline", VAlign::Baseline}, {"sub", VAlign::Sub},
                  {"super", VAlign::Super},       {"top", VAlign::Top},
                  {"text-top", VAlign::TextTop},  {"middle", VAlign::Middle},
                  {"bottom", VAlign::Bottom},     {"text-bottom", VAlign::TextBottom}};
        // Unknown keywords leave the alignment unchanged.
        for (auto& a : kV)
          if (k == a.n) s.verticalAlign = a.a;
      } else if (t.type == TokType::Percentage) {
        // A percentage is taken of em times 1.15, so 50% at em 16 gives 9.2px.
        s.verticalAlign = VAlign::Length;
        s.verticalAlignPx = float(t.num / 100.0 * em * 1.15);
      } else if (ToLength(t, em, &len, false, true)) {
        s.verticalAlign = VAlign::Length;
        s.verticalAlignPx = len.value;
      }
      return;
    case Prop::WhiteSpace:
      if (ident)
        s.whiteSpace = k == "pre"        ? WhiteSpace::Pre
                       : k == "nowrap"   ? WhiteSpace::Nowrap
                       : k == "pre-wrap" ? WhiteSpace::PreWrap
                       : k == "pre-line" ? WhiteSpace::PreLine
                                         : WhiteSpace::Normal;
      return;
    case Prop::LineHeight:
      // lineHeight -1 with factor 0 means normal.
      if (ident && k == "normal") {
        s.lineHeight = -1;
        s.lineHeightFactor = 0;
      } else if (t.type == TokType::Number && t.num >= 0) {
        s.lineHeightFactor = float(std::min(t.num, 100.0));
        s.lineHeight = s.lineHeightFactor * em;
      } else if (t.type == TokType::Percentage && t.num >= 0) {
        s.lineHeightFactor = 0;
        // A percentage becomes fixed px with factor 0: 150% at em 16 is 24px. Descendants inherit
        // that px value rather than a factor.
        s.lineHeight = ClampLen(t.num / 100.0 * em);
      } else if (ToLength(t, em, &len, false, false) && len.value >= 0) {
        s.lineHeightFactor = 0;
        s.lineHeight = len.value;
      }
      return;
    case Prop::LetterSpacing:
    case Prop::WordSpacing:
      // normal means 0. Any accepted length is clamped to -100 to 1000 px.
      if (ident && k == "normal")
        len = Length::px(0);
      else if (!ToLength(t, em, &len, false, true))
        return;
      (p == Prop::LetterSpacing ? s.letterSpacing : s.wordSpacing) =
          std::max(-100.0f, std::min(len.value, 1000.0f));
      return;
    default:
      return;
  }
}

// The background.
void Computing::ApplyBackground(Prop p) {
  switch (p) {
    case Prop::BackgroundColor: {
      Color col;
      if (ParseColorTokens(v, &col)) s.backgroundColor = col;
      return;
    }
    case Prop::BackgroundImage:
      // Takes a url token, or a url function whose first argument is a string. none clears the
      // image, and anything else changes nothing.
      if (t.type == TokType::Url)
        s.backgroundImage = t.text;
      else if (t.type == TokType::Function && t.text == "url" && v.size() > 1 && v[1].type == TokType::String)
        s.backgroundImage = v[1].text;
      else if (ident && k == "none")
        s.backgroundImage.clear();
      return;
    case Prop::BackgroundRepeat:
      // repeat gives 3, repeat-x 1, repeat-y 2, and no-repeat or any other word 0.
      if (ident) s.backgroundRepeat = k == "repeat" ? 3 : k == "repeat-x" ? 1 : k == "repeat-y" ? 2 : 0;
      return;
    default:
      return;
  }
}

// List markers.
void Computing::ApplyList(Prop p) {
  switch (p) {
    case Prop::ListStyleType:
      if (ident) {
        static const struct {
          const char* n;
          ListType t;
        } kL[] = {{"none", ListType::None},
                  {"disc", ListType::Disc},
                  {"circle", ListType::Circle},
                  {"square", ListType::Square},
                  {"decimal", ListType::Decimal},
                  {"decimal-leading-zero", ListType::Decimal},
                  {"lower-roman", ListType::LowerRoman},
                  {"upper-roman", ListType::UpperRoman},
                  {"lower-alpha", ListType::LowerAlpha},
                  {"lower-latin", ListType::LowerAlpha},
                  {"upper-alpha", ListType::UpperAlpha},
                  {"upper-latin", ListType::UpperAlpha},
                  {"lower-greek", ListType::LowerAlpha}};
        // Several keywords fold onto one type: decimal-leading-zero onto decimal, the latin names
        // onto alpha, and lower-greek onto lower-alpha.
        for (auto& l : kL)
          if (k == l.n) s.listType = l.t;
      }
      return;
    case Prop::ListStylePosition:
      if (ident) s.listInside = k == "inside";
      return;
    case Prop::ListStyleImage:
      // Only the url token form is read. none clears the image.
      if (t.type == TokType::Url)
        s.listImage = t.text;
      else if (ident && k == "none")
        s.listImage.clear();
      return;
    default:
      return;
  }
}

// Page breaks.
void Computing::ApplyPaging(Prop p) {
  switch (p) {
    case Prop::PageBreakBefore:
    case Prop::PageBreakAfter: {
      // Side and generic page values mean Always. avoid and avoid-page mean Avoid. auto and every
      // other word mean Auto.
      if (!ident) return;
      // column and region breaks do not break a page
      PageBreak b = (k == "always" || k == "left" || k == "right" || k == "page" || k == "recto" ||
                     k == "verso" || k == "all")
                        ? PageBreak::Always
                    : (k == "avoid" || k == "avoid-page") ? PageBreak::Avoid
                                                          : PageBreak::Auto;
      (p == Prop::PageBreakBefore ? s.pageBreakBefore : s.pageBreakAfter) = b;
      return;
    }
    case Prop::PageBreakInside:
      // Any word other than avoid and avoid-page clears the flag.
      if (ident) s.pageBreakInsideAvoid = k == "avoid" || k == "avoid-page";
      return;
    default:
      return;
  }
}

// The borders and spacing of tables.
void Computing::ApplyTable(Prop p) {
  Length len;
  switch (p) {
    case Prop::BorderCollapse:
      if (ident) s.borderCollapse = k == "collapse";
      return;
    case Prop::BorderSpacingH:
    case Prop::BorderSpacingV:
      // The horizontal and vertical spacing are separate properties. Percentages and negative
      // values are rejected, and values are capped at 10000.
      if (ToLength(t, em, &len, false, true) && len.value >= 0)
        (p == Prop::BorderSpacingH ? s.borderSpacingH : s.borderSpacingV) = std::min(len.value, 10000.0f);
      return;
    default:
      return;
  }
}

// Generated content and shadows.
void Computing::ApplyGenerated(Prop p) {
  switch (p) {
    case Prop::BoxShadow: {
      // the first shadow of the list; inset shadows are not drawn
      s.hasShadow = false;
      if (ident && k == "none") return;
      // Up to four lengths, in the order given: offsets first, then blur and spread.
      float len[4] = {0, 0, 0, 0};
      int n = 0;
      // The colour defaults to the element's current text colour.
      Color color = s.color;
      // Reading stops at the first comma, so only the first shadow is used.
      for (size_t i = 0; i < v.size(); ++i) {
        const CssToken& x = v[i];
        if (x.type == TokType::Comma) break;
        Length l;
        if (x.type == TokType::Ident && x.text == "inset") return;
        if (n < 4 && ToLength(x, em, &l, false, false)) {
          len[n++] = l.value;
        } else if (x.type == TokType::Function || x.type == TokType::Hash || x.type == TokType::Ident) {
          std::vector<CssToken> rest(v.begin() + long(i), v.end());
          if (!ParseColorTokens(rest, &color)) return;
          // Skipping to the function's closing parenthesis keeps its numbers from being read as
          // shadow lengths.
          if (x.type == TokType::Function)  // past rgba()'s arguments (its opacity is in the colour)
            while (i + 1 < v.size() && v[i].type != TokType::RParen) ++i;
        }
      }
      // Needs at least two lengths and a visible colour. For example, "2px 3px 4px red" gives
      // lengths {2, 3, 4, 0} and red.
      if (n < 2 || color.IsTransparent()) return;
      s.hasShadow = true;
      for (int i = 0; i < 4; ++i) s.shadow[i] = len[i];
      s.shadowColor = color;
      return;
    }
    case Prop::Opacity:
      // Only zero or less, or NaN, marks the box transparent. Any positive value clears the flag.
      if (t.type == TokType::Number)
        s.transparent = !(t.num > 0);
      else if (t.type == TokType::Percentage)
        s.transparent = !(t.num > 0);
      return;
    case Prop::Content: {
      // strings, attr(name), quotes and an image; counters give nothing
      s.content.clear();
      s.contentImage.clear();
      // none and normal leave no content. Any other value is read token by token.
      s.hasContent = !(ident && (k == "none" || k == "normal"));
      if (!s.hasContent) return;
      // Stops once 4096 bytes are collected. The check runs before each token, so the last one can
      // go past that.
      for (size_t i = 0; i < v.size() && s.content.size() < 4096; ++i) {
        const CssToken& x = v[i];
        // Only the first image is kept.
        if (x.type == TokType::Url && s.contentImage.empty()) {
          s.contentImage = x.text;
        } else if (x.type == TokType::Function && x.text == "url") {
          if (i + 1 < v.size() && v[i + 1].type == TokType::String && s.contentImage.empty())
            s.contentImage = v[i + 1].text;
          while (i < v.size() && v[i].type != TokType::RParen) ++i;
        } else if (x.type == TokType::String) {
          s.content += x.text;
        } else if (x.type == TokType::Ident) {
          if (x.text == "open-quote")
            s.content += "\xE2\x80\x9C";
          else if (x.text == "close-quote")
            s.content += "\xE2\x80\x9D";
        } else if (x.type == TokType::Function) {
          // attr(name) appends the element's attribute when an element is given. counter() and
          // other functions are skipped up to their closing parenthesis and add nothing.
          if (x.text == "attr" && i + 1 < v.size() && v[i + 1].type == TokType::Ident && element)
            s.content += std::string(element->getAttribute(v[i + 1].text));
          while (i < v.size() && v[i].type != TokType::RParen) ++i;
        }
      }
      return;
    }
    default:
      return;
  }
}

// The columns of grid containers and their gaps.
void Computing::ApplyGrid(Prop p) {
  Length len;
  switch (p) {
    case Prop::GridTemplateColumns:
    case Prop::GridTemplateRows:
      (p == Prop::GridTemplateColumns ? s.gridColumns : s.gridRows) = ParseGridTemplate(v, em);
      return;
    case Prop::GridAutoRows:
    case Prop::GridAutoColumns: {
      auto t = ParseGridTemplate(v, em);
      // An auto repeat is rejected here, and the previous value stays.
      if (t && t->autoRepeatAt >= 0) return;  // (no repeat to fill)
      (p == Prop::GridAutoRows ? s.gridAutoRows : s.gridAutoColumns) = t;
      return;
    }
    case Prop::GridAutoFlow: {
      bool column = false, dense = false;
      for (const CssToken& x : v) {
        // Only row, column and dense are accepted; any other token leaves both flags unchanged.
        // "row" alone clears both.
        if (x.type != TokType::Ident) return;
        if (x.text == "column")
          column = true;
        else if (x.text == "dense")
          dense = true;
        else if (x.text != "row")
          return;
      }
      s.gridFlowColumn = column;
      s.gridDense = dense;
      return;
    }
    case Prop::JustifyItems:
    case Prop::JustifySelf:
      // The codes are 0 for stretch, normal or legacy, 1 for start and any other word, 2 for
      // center, and 3 for end. auto is kept only for justify-self.
      if (ident)
        (p == Prop::JustifyItems ? s.justifyItems : s.justifySelf) =
            (p == Prop::JustifySelf && k == "auto")                              ? ComputedStyle::kAlignAuto
            : (k == "center")                                                    ? 2
            : (k == "end" || k == "flex-end" || k == "self-end" || k == "right") ? 3
            : (k == "stretch" || k == "normal" || k == "legacy")                 ? 0
                                                                                 : 1;
      return;
    case Prop::GridTemplateAreas:
      // none clears the areas. A value ParseGridAreas rejects leaves them unchanged.
      if (ident && k == "none")
        s.gridAreas = nullptr;
      else if (auto areas = ParseGridAreas(v))
        s.gridAreas = areas;
      return;
    case Prop::GridRowStart:
    case Prop::GridColumnStart:
    case Prop::GridRowEnd:
    case Prop::GridColumnEnd:
      // The index relies on RowStart, ColumnStart, RowEnd and ColumnEnd being consecutive in Prop,
      // matching the order of gridLine.
      ParseGridLine(v, &s.gridLine[int(p) - int(Prop::GridRowStart)]);
      return;
    case Prop::ColumnGap:
    case Prop::RowGap: {
      Length& dst = p == Prop::ColumnGap ? s.columnGap : s.rowGap;
      // normal means 0. Percentages are accepted; unitless numbers only when 0; negatives are
      // rejected.
      if (ident && k == "normal")
        dst = Length::px(0);
      else if (ToLength(t, em, &len, true, false) && len.value >= 0)
        dst = len;
      return;
    }
    default:
      return;
  }
}

// Flex containers and their items.
void Computing::ApplyFlex(Prop p) {
  Length len;
  switch (p) {
    case Prop::FlexDirection:
      if (ident) {
        s.flexColumn = k == "column" || k == "column-reverse";
        s.flexReverse = k == "row-reverse" || k == "column-reverse";
      }
      return;
    case Prop::FlexWrap:
      if (ident) {
        s.flexWrap = k == "wrap" || k == "wrap-reverse";
        s.flexWrapReverse = k == "wrap-reverse";
      }
      return;
    case Prop::FlexGrow:
    case Prop::FlexShrink:
      // Negative values are ignored, and larger ones are capped at 1e6.
      if (t.type == TokType::Number && t.num >= 0)
        (p == Prop::FlexGrow ? s.flexGrow : s.flexShrink) = float(std::min(t.num, 1e6));
      return;
    case Prop::FlexBasis:
      // content is treated like auto.
      if (ident && (k == "auto" || k == "content"))
        s.flexBasis = Length::AutoLen();
      else if (ToLength(t, em, &len, true, true) && len.value >= 0)
        s.flexBasis = len;
      return;
    case Prop::AlignItems:
    case Prop::AlignSelf:
      // Uses the same codes as justify-items, plus 4 for baseline and for "first baseline" (two
      // tokens). auto is kept only for align-self.
      if (ident)
        (p == Prop::AlignItems ? s.alignItems : s.alignSelf) =
            (p == Prop::AlignSelf && k == "auto")                  ? ComputedStyle::kAlignAuto
            : (k == "center")                                      ? 2
            : (k == "flex-end" || k == "end" || k == "self-end")   ? 3
            : (k == "stretch" || k == "normal")                    ? 0
            : (k == "baseline" || (k == "first" && v.size() == 2)) ? 4
                                                                   : 1;
      return;
    case Prop::Order:
      // Only whole numbers pass, clamped to ±1e6.
      if (t.type == TokType::Number && t.num == std::floor(t.num))
        s.order = int(std::max(-1e6, std::min(t.num, 1e6)));
      return;
    case Prop::JustifyContent:
    case Prop::AlignContent:
      // The codes are 0 for start and any other word, 1 for end, 2 for center, 3 space-between, 4
      // space-around, 5 space-evenly, and 6 for normal or stretch.
      if (ident)
        (p == Prop::JustifyContent ? s.justifyContent : s.alignContent) =
            (k == "flex-end" || k == "end" || k == "right") ? 1
            : k == "center"                                 ? 2
            : k == "space-between"                          ? 3
            : k == "space-around"                           ? 4
            : k == "space-evenly"                           ? 5
            : (k == "normal" || k == "stretch")             ? 6
                                                            : 0;
      return;
    default:
      return;
  }
}

// What reads a property's value, by its kind in the table.
enum class PropKind : uint8_t {
  Layout,
  Size,
  Border,
  Font,
  Text,
  Background,
  List,
  Paging,
  Table,
  Generated,
  Grid,
  Flex
};
// Built from the same property list as Prop, so it is indexed by a Prop value and routes each
// property to its apply function.
const PropKind kPropKinds[] = {
#define TW_PROP_KIND(Name, cssName, inherits, kind, fields) PropKind::kind,
    TW_CSS_LONGHANDS(TW_PROP_KIND)
#undef TW_PROP_KIND
};

}  // namespace

// Applies one declaration's value (already known to be the winner).
void ApplyValue(Prop p, const std::vector<CssToken>& v, Ctx& c) {
  // An empty value or an out-of-range property is ignored. The struct below reads v[0], so v must
  // not be empty.
  if (v.empty() || p >= Prop::Count) return;
  // em is the font size this element already holds, set by its font-size declaration if that was
  // applied first.
  Computing in{*c.s, *c.parent, c.element, v, v[0], v[0].type == TokType::Ident, v[0].text, c.s->fontSize};
  switch (kPropKinds[size_t(p)]) {
    case PropKind::Layout:
      return in.ApplyLayout(p);
    case PropKind::Size:
      return in.ApplySize(p);
    case PropKind::Border:
      return in.ApplyBorder(p);
    case PropKind::Font:
      return in.ApplyFont(p);
    case PropKind::Text:
      return in.ApplyText(p);
    case PropKind::Background:
      return in.ApplyBackground(p);
    case PropKind::List:
      return in.ApplyList(p);
    case PropKind::Paging:
      return in.ApplyPaging(p);
    case PropKind::Table:
      return in.ApplyTable(p);
    case PropKind::Generated:
      return in.ApplyGenerated(p);
    case PropKind::Grid:
      return in.ApplyGrid(p);
    case PropKind::Flex:
      return in.ApplyFlex(p);
  }
}

// win is indexed by Prop and must hold Prop::Count entries; a null entry means the property keeps
// its inherited or initial value.
void ApplyWinners(const Declaration* const win[], Ctx& c) {
  ComputedStyle* s = c.s;
  auto apply = [&](Prop p) {
    const Declaration* d = win[size_t(p)];
    if (!d) return;
    // inherit counts only as the whole value; inherit together with other tokens goes to
    // ApplyValue.
    if (d->value.size() == 1 && d->value[0].type == TokType::Ident && std::string_view(d->value[0].text) == "inherit")
      InheritValue(p, c);
    else
      ApplyValue(p, d->value, c);
  };
  // font-size first: em lengths of every other property depend on it;
  // color before border colours (currentColor).
  apply(Prop::FontSize);
  // An inherited unitless line-height is rescaled to this element's font size. Factor 1.5 with a
  // font size of 20 gives 30px.
  if (s->lineHeightFactor > 0) s->lineHeight = s->lineHeightFactor * s->fontSize;
  apply(Prop::Color);
  // Border colours are reset to the final colour, so any border with no colour of its own follows
  // this element's color.
  for (auto& bc : s->borderColor) bc = s->color;
  // font-size and color were applied above, so they are skipped here to avoid applying them twice.
  for (size_t p = 0; p < size_t(Prop::Count); ++p)
    if (Prop(p) != Prop::FontSize && Prop(p) != Prop::Color) apply(Prop(p));
}

namespace {

enum class Inherits : uint8_t { Reset, Inherited };
// Built from the same property list, so it is indexed by Prop.
const Inherits kPropInherits[] = {
#define TW_PROP_INHERITS(Name, cssName, inherits, kind, fields) Inherits::inherits,
    TW_CSS_LONGHANDS(TW_PROP_INHERITS)
#undef TW_PROP_INHERITS
};

// The members of a style that hold a property's computed value.
#define TW_PROP_FIELDS(fields) [](auto& x) { return std::tie fields; }

// Copies the computed value of property p.
void CopyValue(Prop p, ComputedStyle& to, const ComputedStyle& from) {
  // Each case assigns a tuple of references to all the members one property's field list names, so
  // a property held in several members is copied as a whole.
  switch (p) {
#define TW_PROP_COPY(Name, cssName, inherits, kind, fields)    \
  case Prop::Name:                                             \
    TW_PROP_FIELDS(fields)(to) = TW_PROP_FIELDS(fields)(from); \
    return;
    TW_CSS_LONGHANDS(TW_PROP_COPY)
#undef TW_PROP_COPY
    case Prop::Count:
      return;
  }
}

}  // namespace

// Out-of-range values count as not inherited.
bool PropInherited(Prop p) { return p < Prop::Count && kPropInherits[size_t(p)] == Inherits::Inherited; }

// `inherit`: copy the parent's value of that property; inherited properties
// already hold it.
void InheritValue(Prop p, Ctx& c) {
  // Inherited properties already hold the parent's value from InheritFrom, because an inherit
  // winner means no other value was applied.
  if (p < Prop::Count && !PropInherited(p)) CopyValue(p, *c.s, *c.parent);
}

// Starts an element's style: inherited properties from the parent, the
// rest at their initial values.
ComputedStyle InheritFrom(const ComputedStyle& p) {
  // Starts from a default ComputedStyle, which holds the initial values. It then copies the
  // members of each property marked inherited.
  ComputedStyle s;
#define TW_PROP_INHERIT(Name, cssName, inherits, kind, fields) \
  if (Inherits::inherits == Inherits::Inherited) TW_PROP_FIELDS(fields)(s) = TW_PROP_FIELDS(fields)(p);
  TW_CSS_LONGHANDS(TW_PROP_INHERIT)
#undef TW_PROP_INHERIT
  // What no property holds: the alignment of child blocks from <center> and
  // align=, and the decorations drawn over the descendants' text.
  s.blockAlign = p.blockAlign;
  s.decorationsInEffect = p.decorationsInEffect;
  // Border colours start as the inherited text colour. ApplyWinners resets them again once this
  // element's own colour is known.
  for (auto& c : s.borderColor) c = s.color;
  return s;
}

#undef TW_PROP_FIELDS

}  // namespace layout
}  // namespace tw
