// Painting into a display list (text runs, markers, links, anchors) and
// pagination: breaks fall between lines, blocks and table rows, forced
// breaks start a page, page-break-inside: avoid keeps a block together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

#include "fixed_host.h"
#include "layout/html_layout.h"
#include "layout/layout_internal.h"
#include "parser.h"

using namespace tw;
using layout::DisplayList;
using layout::ItemKind;

namespace {

struct Laid {
  std::unique_ptr<html::Document> doc;
  layout::FixedHost host;
  std::unique_ptr<layout::HtmlLayout> l;
  Laid(const std::string& page, float width) {
    doc = html::ParseHtmlUtf8(page);
    host.images["file:///C:/t/a.gif"] = {40, 30};
    l = std::make_unique<layout::HtmlLayout>(host);
    l->Load(*doc, "file:///C:/t/page.htm");
    l->Layout(width);
  }
};

std::string utf8(std::u16string_view s) {
  std::string o;
  for (char16_t c : s) o += c < 0x80 ? char(c) : '?';
  return o;
}

std::vector<const layout::DisplayItem*> texts(const DisplayList& d) {
  std::vector<const layout::DisplayItem*> out;
  for (auto& it : d.items)
    if (it.kind == ItemKind::Text) out.push_back(&it);
  return out;
}

// The place in d of the last fill of colour c; -1 when there is none.
int FillOf(const DisplayList& d, layout::Color c) {
  int at = -1;
  for (size_t i = 0; i < d.items.size(); ++i)
    if (d.items[i].kind == ItemKind::Fill && d.items[i].color == c) at = int(i);
  return at;
}

// An inline box inside another paints its background over its parent's
// (a linked line number in a source listing).
TEST(Paint, NestedInlineBackgroundsPaintOuterFirst) {
  Laid p(R"(<body style="margin:0"><span style="background:#e8e8e8;padding-right:4px">  <a href="#l1"
      style="background:#d8d8d8">1</a></span> code</body>)", 400);
  DisplayList d = p.l->Paint();
  const int outer = FillOf(d, layout::Color::Rgb(0xe8, 0xe8, 0xe8));
  const int inner = FillOf(d, layout::Color::Rgb(0xd8, 0xd8, 0xd8));
  ASSERT_GE(outer, 0);
  ASSERT_GE(inner, 0);
  EXPECT_LT(outer, inner);
}

// A page whose only layer is a flex item with a z-index, or an absolute box
// in a line of text, paints it over what follows it in the flow (the pages
// without any positioned box or z-index are not searched for layers).
TEST(Paint, TheOnlyLayerOfAPageIsPaintedOverTheFlow) {
  const char* pages[] = {
      "<body style='margin:0'><div style='display:flex'><div style='z-index:1;background:#111111;"
      "margin-right:-20px'>one</div><div style='background:#222222'>two</div></div>",
      "<body style='margin:0'><p>a <span style='position:absolute;left:0;top:0;background:#111111'>one</span>"
      "</p><div style='background:#222222;height:20px'>two</div>",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    Laid p(page, 300);
    DisplayList d = p.l->Paint();
    const int layer = FillOf(d, layout::Color::Rgb(0x11, 0x11, 0x11));
    const int flow = FillOf(d, layout::Color::Rgb(0x22, 0x22, 0x22));
    ASSERT_GE(layer, 0);
    ASSERT_GE(flow, 0);
    EXPECT_GT(layer, flow);
  }
}

// box-shadow: the first outer shadow is painted outside the border box, in
// its colour mixed over white; inset shadows and none paint nothing.
TEST(Paint, BoxShadowOutsideTheBox) {
  Laid p(R"(<body style="margin:0"><div style="width:100px;height:20px;box-shadow:4px 4px 0 rgba(0,0,0,0.5), 9px 9px red"></div>
      <div style="height:10px;box-shadow:inset 2px 2px red"></div><div style="height:10px;box-shadow:none"></div></body>)",
         400);
  DisplayList d = p.l->Paint();
  float area = 0;
  for (const auto& it : d.items) {
    if (it.kind != ItemKind::Fill) continue;
    EXPECT_EQ(it.color, layout::Color::Rgb(128, 128, 128));
    EXPECT_TRUE(it.rect.x >= 100 || it.rect.y >= 20) << it.rect.x << "," << it.rect.y;  // never under the box
    EXPECT_LE(it.rect.Right(), 104);
    EXPECT_LE(it.rect.Bottom(), 24);
    area += it.rect.w * it.rect.h;
  }
  EXPECT_FLOAT_EQ(area, 4 * 20 + 96 * 4);  // the L the 4px offset leaves outside the box
}

// border-radius: backgrounds and one-colour solid borders are drawn as
// rounded fills, radii too large for the box shrink together; borders of
// different sides fall back to square bands.
TEST(Paint, BorderRadiusRoundsBackgroundsAndBorders) {
  Laid p(R"(<body style="margin:0">
      <div style="width:100px;height:20px;background:#eee;border:2px solid blue;border-radius:6px 4px / 2px"></div>
      <div style="width:40px;height:40px;background:#8c8;border-radius:50%"></div>
      <div style="width:40px;height:10px;background:red;border-radius:30px"></div>
      <div style="width:40px;height:10px;border-top:1px solid red;border-bottom:1px dashed red;border-radius:3px"></div>
      <div style="width:40px;height:10px;background:#ccc;border-radius:0 -2px"></div></body>)",
         400);
  const DisplayList d = p.l->Paint();
  std::vector<const layout::DisplayItem*> round;
  int squareFills = 0;
  for (const auto& it : d.items) {
    if (it.kind == ItemKind::RoundFill) round.push_back(&it);
    if (it.kind == ItemKind::Fill) ++squareFills;
  }
  ASSERT_EQ(round.size(), 4u);
  // the first box: its background, then its border as one band around a hole
  EXPECT_EQ(round[0]->color, layout::Color::Rgb(0xee, 0xee, 0xee));
  EXPECT_TRUE(round[0]->hole.empty());
  EXPECT_EQ(round[1]->color, layout::Color::Rgb(0, 0, 255));
  const float first[4] = {6, 4, 6, 4};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(round[1]->radii[i], first[i]);
  EXPECT_FLOAT_EQ(round[1]->hole.x, 2);
  EXPECT_FLOAT_EQ(round[1]->hole.w, 100);
  EXPECT_FLOAT_EQ(round[1]->hole.h, 20);
  // 50% of a 40 px square: a circle; 30 px on a 10 px high box: 5 px
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(round[2]->radii[i], 20);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(round[3]->radii[i], 5);
  // dashed and solid sides: square bands (a fill and a dashed border); a
  // negative radius is invalid and the last box stays square
  EXPECT_EQ(squareFills, 2);
}

// Collapsed borders between cells: the wider one is drawn, in the style and
// colour of the cell it belongs to, also when the neighbour has none there
// (doxygen's class list draws its column line so).
TEST(Paint, CollapsedBordersKeepTheirCellsColour) {
  Laid p(R"(<body style="margin:0"><table style="border-collapse:collapse" cellpadding="0"><tr>
      <td>entry</td><td style="border-left:3px solid blue">desc</td></tr><tr>
      <td style="border-top:1px solid red;border-bottom:2px solid green">x</td><td>y</td></tr></table></body>)",
         400);
  const DisplayList d = p.l->Paint();
  std::map<std::string, layout::RectF> fills;
  for (const auto& it : d.items)
    if (it.kind == ItemKind::Fill) {
      const layout::Color& c = it.color;
      fills[c == layout::Color::Rgb(0, 0, 255) ? "blue" : c == layout::Color::Rgb(255, 0, 0) ? "red"
                                                         : c == layout::Color::Rgb(0, 128, 0) ? "green" : "other"] = it.rect;
    }
  ASSERT_EQ(fills.count("blue"), 1u);
  EXPECT_FLOAT_EQ(fills["blue"].w, 3);
  EXPECT_FLOAT_EQ(fills["blue"].x, 40);  // right of "entry"
  ASSERT_EQ(fills.count("red"), 1u);     // above "x", from its own cell
  EXPECT_FLOAT_EQ(fills["red"].h, 1);
  ASSERT_EQ(fills.count("green"), 1u);
  EXPECT_EQ(fills.count("other"), 0u);
}

TEST(Paint, TextsOfSiblingsWithTheSameStyleStayRunsOfTheirOwn) {
  Laid p("<p><b>ab</b><b>cd</b></p>", 400);
  const DisplayList d = p.l->Paint();  // (texts() points into it)
  auto t = texts(d);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(utf8(d.TextOf(*t[0])), "ab");
  EXPECT_EQ(utf8(d.TextOf(*t[1])), "cd");
}

TEST(Paint, TextRunsFontsLinksAnchorsAndMarkers) {
  Laid p(R"(<body style="margin:0"><p style="margin:0">plain <b>bold</b> <a href="other.htm#x" name=top>go
      there</a></p><ol><li>one</li></ol><h2 id=sec>Sec</h2><a href="#sec"><img src="a.gif"></a></body>)", 400);
  DisplayList d = p.l->Paint();
  auto t = texts(d);
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(utf8(d.TextOf(*t[0])), "plain");
  EXPECT_EQ(t[0]->rect.x, 0);
  EXPECT_EQ(t[0]->rect.w, 40);
  EXPECT_FLOAT_EQ(t[0]->baseline, 13);  // a whole-pixel ascent
  EXPECT_EQ(d.fonts[t[0]->font].weight, 400);
  EXPECT_EQ(utf8(d.TextOf(*t[1])), "bold");
  EXPECT_EQ(d.fonts[t[1]->font].weight, 700);
  EXPECT_EQ(t[1]->rect.x, 48);
  EXPECT_EQ(d.fonts[t[1]->font].face, "serif");
  bool marker = false;
  for (auto* x : t)
    if (utf8(d.TextOf(*x)) == "1.") {
      marker = true;
      // outside: the number and a space end where the item's content starts
      EXPECT_FLOAT_EQ(x->rect.Right(), 40 - 8);
    }
  EXPECT_TRUE(marker);
  ASSERT_GE(d.links.size(), 2u);
  EXPECT_EQ(d.links[0].Href(), "other.htm#x");
  EXPECT_EQ(d.links[0].Url(), "file:///C:/t/other.htm#x");
  EXPECT_EQ(d.links[0].rect.x, 88);
  EXPECT_EQ(d.links.back().Url(), "file:///C:/t/page.htm#sec");
  EXPECT_EQ(d.links.back().rect.w, 40);  // the image inside the link
  ASSERT_TRUE(d.FindAnchor("top"));
  EXPECT_EQ(d.FindAnchor("top")->x, 88);
  float ax, ay;
  ASSERT_TRUE(p.l->AnchorPosition("sec", &ax, &ay));
  EXPECT_GT(ay, 30);
  EXPECT_FALSE(p.l->AnchorPosition("nothing", &ax, &ay));
  // underline of the link: a fill under its text
  bool underline = false;
  for (auto& it : d.items)
    if (it.kind == ItemKind::Fill && it.rect.x == 88 && it.rect.h <= 2) underline = true;
  EXPECT_TRUE(underline);
  EXPECT_NE(d.LinkAt(100, 5), nullptr);
  EXPECT_EQ(d.LinkAt(5, 5), nullptr);
}

// Every link to one href, a link broken over lines and the same href linked
// again, shares one target; another href has its own.
TEST(Paint, LinksToOneHrefShareTheirTarget) {
  Laid p(R"(<body style="margin:0"><p style="margin:0"><a href="a.htm#x">one two three four five six</a>
      <a href="b.htm">b</a> <a href="a.htm#x">again</a></p></body>)", 60);
  const DisplayList d = p.l->Paint();
  ASSERT_FALSE(d.links.empty());
  const layout::LinkTarget* a = d.links[0].target.get();
  size_t toA = 0, toB = 0;
  for (const layout::DisplayLink& l : d.links) {
    if (l.Href() == "a.htm#x") {
      EXPECT_EQ(l.target.get(), a);
      EXPECT_EQ(l.Url(), "file:///C:/t/a.htm#x");
      ++toA;
    } else {
      EXPECT_EQ(l.Href(), "b.htm");
      EXPECT_EQ(l.Destination(), "file:///C:/t/b.htm");
      EXPECT_NE(l.target.get(), a);
      ++toB;
    }
  }
  EXPECT_GE(toA, 3u);  // broken over lines, and linked again
  EXPECT_EQ(toB, 1u);
}

// A long page handed on as it is painted: the painter lets go of the
// targets whose links are all gone, and keeps those a link still holds (a
// later link to the same href shares it), over more targets than it keeps
// before its first sweep.
TEST(Paint, HandedOnPagesKeepTheTargetsTheirLinksHold) {
  std::string page = "<body style='margin:0'><p style='margin:0'><a href='same.htm'>first</a></p>";
  for (int i = 0; i < 3000; ++i)
    page += "<p style='margin:0'><a href='p" + std::to_string(i) + ".htm'>" + std::to_string(i) + "</a></p>";
  page += "<p style='margin:0'><a href='same.htm'>last</a></p></body>";
  Laid p(page, 300);
  const auto slices = p.l->Paginate(250);
  ASSERT_GT(slices.size(), 20u);
  for (bool keep : {true, false}) {
    std::vector<DisplayList> kept;
    std::vector<const layout::LinkTarget*> same;
    size_t links = 0;
    p.l->PaintPages(slices, [&](size_t, DisplayList&& list) {
      for (const layout::DisplayLink& l : list.links) {
        ++links;
        EXPECT_EQ(l.Url(), "file:///C:/t/" + l.Href());
        if (l.Href() == "same.htm") same.push_back(l.target.get());
      }
      if (keep) kept.push_back(std::move(list));
    });
    EXPECT_EQ(links, 3002u);
    ASSERT_EQ(same.size(), 2u);
    if (keep) {
      EXPECT_EQ(same[0], same[1]);  // held by the first page all along
    }
  }
}

// Disc, circle and square markers are shapes left of the item's content,
// a little above its baseline, never text: a bullet in the text layer
// splits the words a reader copies or searches.
TEST(Paint, SymbolMarkersAreShapes) {
  Laid p(R"(<body style="margin:0"><ul style="margin:0;padding-left:40px;color:#f00"><li>disc</li>
      <li style="list-style-type:circle">circle</li><li style="list-style-type:square">square</li></ul></body>)",
         400);
  DisplayList d = p.l->Paint();
  for (auto* x : texts(d)) EXPECT_NE(x->rect.Right(), 40) << utf8(d.TextOf(*x));
  EXPECT_EQ(texts(d).size(), 3u);
  std::vector<const layout::DisplayItem*> shapes;
  for (auto& it : d.items)
    if ((it.kind == ItemKind::RoundFill || it.kind == ItemKind::Fill) && it.color.r == 255 && it.rect.x < 40)
      shapes.push_back(&it);
  ASSERT_EQ(shapes.size(), 3u);
  const layout::DisplayItem *disc = shapes[0], *circle = shapes[1], *square = shapes[2];
  EXPECT_EQ(disc->kind, ItemKind::RoundFill);
  EXPECT_TRUE(disc->hole.empty());
  EXPECT_EQ(circle->kind, ItemKind::RoundFill);
  EXPECT_FALSE(circle->hole.empty());  // a ring
  EXPECT_EQ(square->kind, ItemKind::Fill);
  auto t = texts(d);
  for (int i = 0; i < 3; ++i) {
    // where a browser draws it: with an ascent of 13 px, its box starts
    // floor(2/3 x 13) + 8 px before the content at 40, the shape 1 px into
    // it and (2/3 x 13 + 1) / 2 wide
    EXPECT_FLOAT_EQ(shapes[i]->rect.x, 40 - 16 + 1);
    EXPECT_NEAR(shapes[i]->rect.w, (26.0f / 3 + 1) / 2, 0.01);
    EXPECT_NEAR(shapes[i]->rect.w, shapes[i]->rect.h, 0.01);
    EXPECT_LT(shapes[i]->rect.Bottom(), t[i]->baseline);  // above the baseline
    EXPECT_GT(shapes[i]->rect.y, t[i]->rect.y);            // below the ascent
  }
}

TEST(Paint, BackgroundsBordersAndCanvas) {
  Laid p(R"(<body bgcolor=yellow style="margin:0"><div style="background:red;border:2px dotted blue;height:10px"></div>
      <table cellspacing=0><tr bgcolor=lime><td>x</td></tr></table></body>)", 200);
  DisplayList d = p.l->Paint();
  EXPECT_TRUE(d.background == layout::Color::Rgb(255, 255, 0));
  int red = 0, dotted = 0, lime = 0;
  for (auto& it : d.items) {
    if (it.kind == ItemKind::Fill && it.color == layout::Color::Rgb(255, 0, 0)) {
      ++red;
      EXPECT_EQ(it.rect.h, 14);
    }
    if (it.kind == ItemKind::Border && it.dash == layout::BorderDash::Dotted) ++dotted;
    if (it.kind == ItemKind::Fill && it.color == layout::Color::Rgb(0, 255, 0)) ++lime;
  }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(dotted, 4);
  EXPECT_EQ(lime, 1);  // the row colour shows through its cell
}

std::string longPage(int paragraphs) {
  std::string s = "<body style='margin:0'>";
  for (int i = 0; i < paragraphs; ++i)
    s += "<p style='margin:0 0 5px'>paragraph " + std::to_string(i) +
         " with some words that wrap over a few lines of the narrow column</p>";
  return s;
}

// No text line may be cut by a page break.
void expectBreaksBetweenLines(const DisplayList& d, const std::vector<layout::PageSlice>& pages) {
  for (size_t i = 0; i + 1 < pages.size(); ++i) {
    float b = pages[i].bottom;
    for (auto* t : texts(d)) EXPECT_FALSE(t->rect.y < b - 0.01f && t->rect.Bottom() > b + 0.01f) << "break at " << b;
  }
}

TEST(Paginate, LongPageBreaksBetweenLinesAndCoversEverything) {
  Laid p(longPage(120), 200);
  auto pages = p.l->Paginate(300);
  ASSERT_GT(pages.size(), 20u);
  EXPECT_EQ(pages.front().top, 0);
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_LE(pages[i].bottom - pages[i].top, 300.01f);
    EXPECT_GT(pages[i].bottom - pages[i].top, 200);  // no page wasted
    if (i) {
      EXPECT_EQ(pages[i].top, pages[i - 1].bottom);
    }
  }
  EXPECT_GE(pages.back().bottom, p.l->Height());
  DisplayList d = p.l->Paint();
  expectBreaksBetweenLines(d, pages);
  // every text run lands on exactly one page
  auto pageLists = p.l->PaintPages(300);
  ASSERT_EQ(pageLists.size(), pages.size());
  size_t runs = 0;
  for (auto& pl : pageLists) {
    runs += texts(pl).size();
    for (auto* t : texts(pl)) {
      EXPECT_GE(t->rect.y, -0.01f);
      EXPECT_LE(t->rect.Bottom(), 300.01f);
    }
  }
  EXPECT_EQ(runs, texts(d).size());
}

// Items one line each at a fractional line height: their bands touch, and
// where rounding lays one a hair into the next the point between them is
// still a place to break, so every page is filled to its last whole line.
TEST(Paginate, PagesFillToTheirLastLineAtFractionalLineHeights) {
  // (laid out as a theme lays out its pages: in a float of the page's width)
  std::string s = "<body style='margin:0;font-size:17px'><div style='float:left;width:100%'>"
                  "<div style='height:9.49px'></div><ul style='margin:0;line-height:1.4em'><li>x"
                  "<ul style='margin:3.3px 0'>";
  for (int i = 0; i < 300; ++i) s += "<li><code style='font-size:0.9em'>item " + std::to_string(i) + "</code></li>";
  s += "</ul></li></ul></div>";
  Laid p(s, 300);
  const float H = 777.3f;
  auto pages = p.l->Paginate(H);
  ASSERT_GE(pages.size(), 5u);
  for (size_t i = 0; i + 1 < pages.size(); ++i)
    EXPECT_GT(pages[i].bottom - pages[i].top, H - 24.8f) << "page " << i << " ends a line early";
}

// A fixed bar is printed at its place on every page; an off-canvas menu is
// on none, and none of its words reach the pages' text; an absolute box
// neither moves the flow nor holds a page break back.
TEST(Paginate, FixedOnEveryPageOffCanvasNowhere) {
  std::string s = "<body style='margin:0'><div style='position:fixed;top:0;left:0'>bar</div>";
  s += "<div style='position:absolute;left:-310px;top:0;width:300px'>hidden menu</div>";
  s += "<div style='position:absolute;left:0;top:0;height:1000px'>tall</div>";
  for (int i = 0; i < 40; ++i) s += "<p style='margin:0'>line " + std::to_string(i) + "</p>";
  Laid p(s, 300);
  auto pages = p.l->Paginate(200);
  ASSERT_GE(pages.size(), 3u);
  for (auto& pg : pages) EXPECT_GT(pg.bottom - pg.top, 150);  // the tall box holds no break back
  auto lists = p.l->PaintPages(pages);
  ASSERT_EQ(lists.size(), pages.size());
  size_t lines = 0;
  for (auto& pl : lists) {
    int bars = 0;
    for (auto* t : texts(pl)) {
      std::string w = utf8(pl.TextOf(*t));
      EXPECT_NE(w, "hidden") << "off-canvas text on a page";
      EXPECT_NE(w, "menu");
      if (w == "bar") {
        ++bars;
        EXPECT_NEAR(t->rect.y, 0, 1);
      }
      if (w.rfind("line", 0) == 0) ++lines;
    }
    EXPECT_EQ(bars, 1);
  }
  EXPECT_EQ(lines, 40u);
  // the flow starts at the top: the positioned boxes took no room
  DisplayList d = p.l->Paint();
  for (auto* t : texts(d))
    if (utf8(d.TextOf(*t)).rfind("line", 0) == 0) {
      EXPECT_NEAR(t->rect.y, 0, 1);
      break;
    }
}

// A box ending at a page's foot keeps its shadow on that page: the band
// below it must not start the next page grey.
TEST(Paginate, ShadowSlicedWithItsBox) {
  Laid p("<body style='margin:0'><div style='height:200px;box-shadow:0 6px 0 #888'></div>"
         "<p style='margin:0'>next</p>", 300);
  std::vector<layout::PageSlice> pages = {{0, 200}, {200, 400}};
  auto lists = p.l->PaintPages(pages);
  ASSERT_EQ(lists.size(), 2u);
  for (auto& it : lists[1].items)
    EXPECT_FALSE(it.kind == ItemKind::Fill && it.color == layout::Color::Rgb(0x88, 0x88, 0x88))
        << "shadow on the next page at " << it.rect.y;
  // on screen (one long page) the whole shadow is drawn
  DisplayList d = p.l->Paint();
  bool band = false;
  for (auto& it : d.items)
    if (it.kind == ItemKind::Fill && it.color == layout::Color::Rgb(0x88, 0x88, 0x88) && it.rect.y >= 200) band = true;
  EXPECT_TRUE(band);
}

// A table's header rows are printed again at the top of every page it
// goes on to, and never stand alone at a page's foot; every body row is on
// one page only; the page after the table repeats nothing.
TEST(Paginate, TableHeaderRowsRepeatOnEveryPage) {
  std::string s = "<body style='margin:0'><p style='margin:0;height:150px'>before</p><table cellspacing=0>"
                  "<thead><tr><th>Head</th></tr></thead><tbody>";
  for (int i = 0; i < 40; ++i) s += "<tr><td>row" + std::to_string(i) + "</td></tr>";
  s += "</tbody></table><p style='margin:0;page-break-before:always'>after</p>";
  Laid p(s, 300);
  auto pages = p.l->Paginate(200);
  ASSERT_GE(pages.size(), 5u);
  auto lists = p.l->PaintPages(pages);
  std::map<std::string, int> seen;
  for (size_t i = 0; i < lists.size(); ++i) {
    EXPECT_LE(lists[i].height, 200.01f);
    int heads = 0;
    float headY = -1, firstRowY = 1e9f;
    for (auto* t : texts(lists[i])) {
      std::string w = utf8(lists[i].TextOf(*t));
      ++seen[w];
      if (w == "Head") ++heads, headY = t->rect.y;
      if (w.rfind("row", 0) == 0) {
        firstRowY = std::min(firstRowY, t->rect.y);
        EXPECT_LE(t->rect.Bottom(), lists[i].height + 0.01f);
      }
    }
    bool hasRows = firstRowY < 1e9f;
    if (i == 0) {
      EXPECT_FALSE(hasRows && heads == 0);
      EXPECT_TRUE(heads == 0 || hasRows) << "the header alone at the foot of the first page";
    } else if (hasRows) {
      EXPECT_EQ(heads, 1) << "page " << i;
      EXPECT_NEAR(headY, 0, 2);
      EXPECT_GT(firstRowY, headY);
    } else {
      EXPECT_EQ(heads, 0) << "page " << i << " after the table";
    }
  }
  for (int i = 0; i < 40; ++i) EXPECT_EQ(seen["row" + std::to_string(i)], 1) << i;
  EXPECT_GE(seen["Head"], 3);
  EXPECT_EQ(seen["after"], 1);
}

// A fixed bar on a page that begins with a table's repeated header rows is
// printed at the page's top, over those rows (as a browser prints it), not
// below them over the page's first row; on the other pages it is where it
// always is, and it is on each page once.
TEST(Paginate, FixedBarStaysAtThePageTopOverRepeatedHeaderRows) {
  std::string s = "<body style='margin:0'><div style='position:fixed;top:0;left:0;width:100px;height:30px;"
                  "background:#ddd;z-index:1'>bar</div><table cellspacing=0 style='margin-top:40px'>"
                  "<thead><tr><th>Head</th></tr></thead><tbody>";
  for (int i = 0; i < 40; ++i) s += "<tr><td>row" + std::to_string(i) + "</td></tr>";
  s += "</tbody></table>";
  Laid p(s, 300);
  auto pages = p.l->Paginate(200);
  ASSERT_GE(pages.size(), 3u);
  auto lists = p.l->PaintPages(pages);
  for (size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(i);
    int bars = 0;
    size_t barAt = 0, headAt = 0;
    for (size_t k = 0; k < lists[i].items.size(); ++k) {
      const layout::DisplayItem& it = lists[i].items[k];
      if (it.kind == ItemKind::Fill && it.color == layout::Color::Rgb(0xdd, 0xdd, 0xdd)) {
        ++bars;
        barAt = k;
        EXPECT_NEAR(it.rect.y, 0, 0.01);
        EXPECT_NEAR(it.rect.h, 30, 0.01);
      }
      if (it.kind == ItemKind::Text && utf8(lists[i].TextOf(it)) == "bar") {
        EXPECT_NEAR(it.rect.y, 0, 0.01);
      }
      if (it.kind == ItemKind::Text && utf8(lists[i].TextOf(it)) == "Head") headAt = k;
    }
    EXPECT_EQ(bars, 1);
    if (i > 0 && pages[i].header > 0) {
      EXPECT_GT(barAt, headAt) << "the bar is painted over the repeated header rows";
    }
  }
  EXPECT_GT(pages[1].header, 0);
}

// A page that starts after a break nothing forced drops the margins before
// its first box, and an anchor that stood in them (an empty <span id>
// before a section's heading) is at the top of that page, so that links to
// it still lead there.
TEST(Paginate, AnchorInADroppedMarginIsAtTheNextPagesTop) {
  Laid p("<body style='margin:0'><p style='margin:0 0 10px'>a<br>a<br>a<br>a<br>a</p>"
         "<div><span id='sec'></span><h2 style='margin:30px 0 0;font-size:16px'>Section</h2><p>b</p></div>",
         300);
  auto pages = p.l->Paginate(100);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_NEAR(pages[0].bottom, 80, 0.01);
  EXPECT_NEAR(pages[1].top, 110, 0.01);  // the heading's top, past both margins
  auto lists = p.l->PaintPages(pages);
  const layout::DisplayAnchor* a = lists[1].FindAnchor("sec");
  ASSERT_TRUE(a);
  EXPECT_NEAR(a->y, 0, 0.01);
  EXPECT_FALSE(lists[0].FindAnchor("sec"));
  auto heading = texts(lists[1]);
  ASSERT_FALSE(heading.empty());
  EXPECT_EQ(utf8(lists[1].TextOf(*heading[0])), "Section");
  EXPECT_NEAR(heading[0]->rect.y, 0, 1);
}

// A table's footer rows are printed again at the foot of every page it
// goes on from, right below the page's last row, with or without header
// rows; its own footer ends the table on its last page.
TEST(Paginate, TableFooterRowsRepeatBelowEachPagesRows) {
  for (const char* head : {"<thead><tr><td>Head</td></tr></thead>", ""}) {
    std::string s = std::string("<body style='margin:0'><p style='margin:0;height:150px'>before</p>") +
                    "<table cellspacing=0>" + head + "<tfoot><tr><td>Foot</td></tr></tfoot><tbody>";
    for (int i = 0; i < 40; ++i) s += "<tr><td>row" + std::to_string(i) + "</td></tr>";
    s += "</tbody></table><p style='margin:0'>after</p>";
    Laid p(s, 300);
    auto pages = p.l->Paginate(200);
    ASSERT_GE(pages.size(), 5u);
    auto lists = p.l->PaintPages(pages);
    std::map<std::string, int> seen;
    int lastRow = -1;
    for (size_t i = 0; i < lists.size(); ++i) {
      EXPECT_LE(lists[i].height, 200.01f);
      int feet = 0;
      float footY = -1, rowsBottom = -1;
      for (auto* t : texts(lists[i])) {
        std::string w = utf8(lists[i].TextOf(*t));
        ++seen[w];
        if (w == "Foot") ++feet, footY = t->rect.y;
        if (w.rfind("row", 0) == 0) {
          rowsBottom = std::max(rowsBottom, t->rect.Bottom());
          lastRow = std::stoi(w.substr(3));
        }
        EXPECT_LE(t->rect.Bottom(), lists[i].height + 0.01f) << w;
      }
      if (rowsBottom < 0) continue;
      EXPECT_EQ(feet, 1) << "page " << i << " " << head;
      EXPECT_GE(footY, rowsBottom - 0.01f) << "page " << i;
      EXPECT_LT(footY, rowsBottom + 4) << "page " << i;
    }
    EXPECT_EQ(lastRow, 39);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(seen["row" + std::to_string(i)], 1) << i;
    EXPECT_GE(seen["Foot"], 4);
    EXPECT_EQ(seen["after"], 1);
  }
}

// A table's header rows stay with the first lines of its first row, not
// with the whole row: a tall first row breaks below them as a browser
// breaks it; where not two of its lines fit, the table starts the next page.
TEST(Paginate, TableHeaderKeptWithTheFirstRowsFirstLines) {
  struct Case {
    int before;
    float firstPageEnd;
  } cases[] = {{120, 200}, {160, 160}};  // head 16 px, then 16 px lines
  for (const Case& c : cases) {
    std::string s = "<body style='margin:0'><div style='height:" + std::to_string(c.before) +
                    "px'></div><table cellspacing=0><thead><tr><td style='padding:0'>Head</td></tr></thead>"
                    "<tbody><tr><td style='padding:0'>";
    for (int i = 0; i < 8; ++i) s += "line" + std::to_string(i) + "<br>";
    s += "</td></tr><tr><td>next</td></tr></tbody></table>";
    Laid p(s, 300);
    auto pages = p.l->Paginate(200);
    ASSERT_GE(pages.size(), 2u) << c.before;
    EXPECT_NEAR(pages[0].bottom, c.firstPageEnd, 0.5f) << c.before;
  }
}

// A short blank rest after the last line (a box's bottom padding) starts
// no page of its own; a rest holding text, or a long blank one, does.
TEST(Paginate, ABlankTailStartsNoPage) {
  struct Case {
    const char* page;
    size_t pages;
  } cases[] = {
      {"<body style='margin:0'><div style='padding-bottom:30px'><p style='margin:0;height:190px'>text</p></div>", 1},
      {"<body style='margin:0'><div style='padding-bottom:30px'><p style='margin:0;height:190px'>text</p>"
       "<p style='margin:0'>more</p></div>", 2},
      {"<body style='margin:0'><div style='padding-bottom:150px'><p style='margin:0;height:190px'>text</p></div>", 2},
  };
  for (const Case& c : cases) {
    Laid p(c.page, 300);
    auto pages = p.l->Paginate(200);
    EXPECT_EQ(pages.size(), c.pages) << c.page;
    EXPECT_GE(pages.back().bottom, p.l->Height() - 0.5f);
  }
}

TEST(Paginate, ForcedBreaksAvoidAndTableRows) {
  std::string s = "<body style='margin:0'><p>first</p><h1 style='page-break-before:always'>Chapter</h1>";
  s += "<div style='page-break-inside:avoid'>";
  for (int i = 0; i < 8; ++i) s += "kept line " + std::to_string(i) + "<br>";
  s += "</div><table cellspacing=0>";
  for (int i = 0; i < 60; ++i) s += "<tr><td>row " + std::to_string(i) + "<br>second line</td><td>x</td></tr>";
  s += "</table><p style='page-break-after:always'>end</p><p>last</p>";
  Laid p(s, 300);
  auto pages = p.l->Paginate(200);
  DisplayList d = p.l->Paint();
  float chapterTop = -1, keptTop = -1, keptBottom = -1, lastTop = -1;
  for (auto* t : texts(d)) {
    std::string x = utf8(d.TextOf(*t));
    if (x == "Chapter") chapterTop = t->rect.y;
    if (x.rfind("kept line 0", 0) == 0) keptTop = t->rect.y;
    if (x.rfind("kept line 7", 0) == 0) keptBottom = t->rect.Bottom();
    if (x == "last") lastTop = t->rect.y;
  }
  ASSERT_GE(pages.size(), 5u);
  // the heading starts the second page
  EXPECT_LE(pages[1].top, chapterTop);
  EXPECT_GT(pages[0].bottom, 16);
  EXPECT_LT(pages[0].bottom, 60);
  // the avoid block lies on one page
  bool together = false;
  for (auto& pg : pages)
    if (pg.top <= keptTop + 0.01f && pg.bottom >= keptBottom - 0.01f) together = true;
  EXPECT_TRUE(together);
  // "last" begins a page of its own
  bool starts = false;
  for (auto& pg : pages)
    if (std::fabs(pg.top - lastTop) < 40 && pg.top <= lastTop) starts = true;
  EXPECT_TRUE(starts);
  expectBreaksBetweenLines(d, pages);
}

// A table row that does not fit the rest of a page is broken between the
// lines of its cells, as a block is (a browser does not move it whole to
// the next page); one that asks not to be broken moves.
TEST(Paginate, TableRowsBreakBetweenTheirLines) {
  struct Case {
    const char* row;
    float firstPageEnd;
  } cases[] = {
      {"<tr>", 198},                                   // 3 of the 8 lines fit below the 150 px block
      {"<tr style='page-break-inside:avoid'>", 150},   // kept whole: the row starts the next page
      {"<tr style='break-inside:avoid'>", 150},
  };
  for (const Case& c : cases) {
    std::string s = "<body style='margin:0'><div style='height:150px'></div><table cellspacing=0>";
    s += std::string(c.row) + "<td style='padding:0'>";
    for (int i = 0; i < 8; ++i) s += "line" + std::to_string(i) + "<br>";
    s += "</td><td style='padding:0'>x</td></tr><tr><td>next</td></tr></table>";
    Laid p(s, 300);
    auto pages = p.l->Paginate(200);
    ASSERT_GE(pages.size(), 2u) << c.row;
    EXPECT_NEAR(pages[0].bottom, c.firstPageEnd, 0.5f) << c.row;
    expectBreaksBetweenLines(p.l->Paint(), pages);
  }
}

// A box asking not to be broken moves whole to the next page wherever it
// starts, as a browser moves it, even leaving most of a page blank; one
// taller than a page is broken all the same.
TEST(Paginate, AvoidBoxesMoveWholeWhereTheyFitAPage) {
  struct Case {
    int before, lines;
    float firstPageEnd;
  } cases[] = {{30, 11, 30}, {150, 6, 150}, {30, 16, 190}};
  for (const Case& c : cases) {
    std::string s = "<body style='margin:0'><div style='height:" + std::to_string(c.before) +
                    "px'></div><div style='break-inside:avoid'>";
    for (int i = 0; i < c.lines; ++i) s += "kept" + std::to_string(i) + "<br>";
    s += "</div><p style='margin:0'>after</p>";
    Laid p(s, 300);
    auto pages = p.l->Paginate(200);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NEAR(pages[0].bottom, c.firstPageEnd, 0.5f) << c.before << " " << c.lines;
  }
}

// A rounded border on a later page: its hole moves up with it (else the
// whole box is filled in the border's colour), its corners stay as they
// were (they share their place with an image's tiles, which move up).
TEST(Paginate, RoundedBorderKeepsItsHoleOnLaterPages) {
  Laid p(R"(<body style="margin:0"><div style="height:250px"></div>
      <div style="height:20px;border:1px solid blue;border-bottom:0;border-radius:4px 4px 0 0"></div></body>)",
         200);
  auto lists = p.l->PaintPages(200);
  ASSERT_EQ(lists.size(), 2u);
  const layout::DisplayItem* band = nullptr;
  for (auto& it : lists[1].items)
    if (it.kind == ItemKind::RoundFill) band = &it;
  ASSERT_NE(band, nullptr);
  EXPECT_FLOAT_EQ(band->rect.y, 50);
  EXPECT_FLOAT_EQ(band->hole.y, 51);
  EXPECT_FLOAT_EQ(band->hole.Bottom(), band->rect.Bottom());
  const float corners[4] = {4, 4, 0, 0};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(band->radii[i], corners[i]) << i;
}

// A block taller than its content is cut at the page's bottom, its
// background going on over the next page, as a browser cuts it; not just
// below its last line, leaving the rest of the page blank.
TEST(Paginate, TallBlockIsCutAtThePageBottom) {
  struct Case {
    const char* body;
    float firstPageEnd;
  } cases[] = {
      {"<div style='width:60%;height:500px;background:#c03030'>&nbsp;</div>", 200},
      {"<div style='height:120px'>a</div><div style='height:150px;background:#c03030'>b</div>", 200},
      {"<div style='height:300px;padding:10px 0 90px;background:#c03030'>a</div>", 200},
      {"<div style='height:150px;padding-bottom:60px;border-bottom:40px solid'>a</div><p>b</p>", 200},
      // the room ends above the page's bottom: lines after it break as lines do
      {"<div style='height:150px'>a</div><p style='margin:0'>1<br>2<br>3<br>4<br>5<br>6</p>", 198},
      // a box asking to be kept whole still moves
      {"<div style='height:120px'>a</div><div style='height:150px;break-inside:avoid'>b</div>", 120},
  };
  for (const Case& c : cases) {
    Laid p(std::string("<body style='margin:0'>") + c.body, 300);
    auto pages = p.l->Paginate(200);
    ASSERT_GE(pages.size(), 2u) << c.body;
    EXPECT_NEAR(pages[0].bottom, c.firstPageEnd, 0.5f) << c.body;
    expectBreaksBetweenLines(p.l->Paint(), pages);
  }
  // the colour fills the first page to its bottom and the second from its top
  Laid p("<body style='margin:0'><div style='height:500px;background:#c03030'>&nbsp;</div>", 300);
  auto lists = p.l->PaintPages(200);
  ASSERT_EQ(lists.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    bool filled = false;
    for (auto& it : lists[i].items)
      if (it.kind == ItemKind::Fill && it.color == layout::Color::Rgb(0xc0, 0x30, 0x30))
        filled = filled || (it.rect.y <= 0.5f && it.rect.Bottom() >= 199.5f);
    EXPECT_TRUE(filled) << "page " << i;
  }
}

// Boxes of a page with backgrounds of different pictures, one repeated,
// each tile their own picture.
TEST(Paint, BackgroundImagesEachShowTheirOwnPicture) {
  layout::FixedHost host;
  host.images["file:///C:/t/img/a.gif"] = {4, 4};
  host.images["file:///C:/t/img/b.gif"] = {6, 2};
  auto doc = html::ParseHtmlUtf8(
      "<div style='background:url(img/a.gif);height:8px'></div><div style='background:url(img/b.gif);height:8px'></div>"
      "<div style='background:url(img/a.gif);height:8px'></div><div style='background:url(missing.gif);height:8px'>"
      "</div>");
  layout::HtmlLayout l(host);
  l.Load(*doc, "file:///C:/t/page.htm");
  l.Layout(300);
  const DisplayList d = l.Paint();
  std::vector<std::pair<float, float>> tiles;
  for (auto& it : d.items)
    if (it.kind == ItemKind::Image && it.tiled) tiles.emplace_back(it.tileW, it.tileH);
  EXPECT_EQ(tiles, (std::vector<std::pair<float, float>>{{4, 4}, {6, 2}, {4, 4}}));
}

TEST(Paginate, ContentTallerThanAPageIsCut) {
  Laid p("<body style='margin:0'><img src=a.gif width=100 height=1000></body>", 300);
  auto pages = p.l->Paginate(300);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[1].top, 300);
  auto lists = p.l->PaintPages(300);
  int images = 0;
  for (auto& l : lists)
    for (auto& it : l.items)
      if (it.kind == ItemKind::Image) ++images;
  EXPECT_EQ(images, 4);  // the image shows on each page it crosses
}

}  // namespace

namespace {

TEST(Extent, DocumentWidthCoversOverflowingContent) {
  Laid narrow("<body style='margin:0'><p>short</p></body>", 300);
  EXPECT_EQ(narrow.l->Width(), 300);
  Laid wide("<body style='margin:0'><table><tr><td nowrap>" + std::string(100, 'w') + "</td></tr></table></body>", 300);
  EXPECT_GE(wide.l->Width(), 800);  // 100 characters of 8 px
  Laid clipped("<div style='overflow:hidden;width:100px'><pre>" + std::string(100, 'x') + "</pre></div>", 300);
  EXPECT_EQ(clipped.l->Width(), 300);
}

}  // namespace

namespace {

TEST(Extent, QuirksModeDropsEdgeMarginsOfCellsAndBody) {
  const std::string body = "<body style='margin:0'><table cellspacing=0 cellpadding=0><tr><td><p>x</p><p>y</p></td>"
                           "</tr></table></body>";
  Laid quirks(body, 300);
  EXPECT_EQ(quirks.l->Height(), 48);  // 16 + 16 between the paragraphs + 16
  Laid standards("<!DOCTYPE html>" + body, 300);
  EXPECT_EQ(standards.l->Height(), 80);  // the paragraphs' outer margins stay in the cell
  Laid heading("<body style='margin:8px'><h1>t</h1></body>", 300);
  EXPECT_EQ(heading.l->Height(), 8 + 32 + 8);  // the heading's margins are dropped at the body's edges
}

}  // namespace

namespace {

// Printing a page wider than the paper: it is laid out again as wide as its
// content, but never more than 1.5 times the paper, and scaled down to it;
// over-long preformatted lines are cut rather than shrinking all the text.
TEST(Extent, PrintScalesWideContentDownOnlySoFar) {
  struct Case {
    const char* name;
    std::string body;
    float scale;
    float paragraphLine;  // width of the paragraph's first line after the print layout
  };
  std::string words = "<p>";
  for (int i = 0; i < 40; ++i) words += "word ";
  words += "</p>";
  const Case cases[] = {
      {"fits", "<p>short</p>" + words, 1, 392},
      {"fixed width", "<div style='width:500px'>w</div>" + words, 0.8f, 472},
      {"long pre line", "<pre>" + std::string(300, 'x') + "</pre>" + words, 400.0f / 600, 592},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Laid p("<body style='margin:0'>" + c.body + "</body>", 400);
    EXPECT_FLOAT_EQ(p.l->LayoutForPrint(400), c.scale);
    const DisplayList d = p.l->Paint();
    float line = 0;
    for (const layout::DisplayItem* t : texts(d))
      if (utf8(d.TextOf(*t)).rfind("word", 0) == 0) {
        line = t->rect.w;
        break;
      }
    EXPECT_FLOAT_EQ(line, c.paragraphLine);
  }
}

}  // namespace

// All pages cut in one pass hold what each page shows of the whole list:
// the same items (clips only where something inside them shows), fonts,
// images, links and anchors, in the same order; cut one by one, or painted
// straight into the pages, they are the same again.
TEST(Paginate, AllPagesInOnePassMatchOnePageAtATime) {
  std::string s = "<body style='margin:0'>";
  for (int i = 0; i < 30; ++i) {
    s += "<h2 id='h" + std::to_string(i) + "'>Part " + std::to_string(i) + "</h2>";
    s += "<div style='overflow:hidden;height:120px;border:1px solid red;border-radius:3px'><p>clipped " +
         std::to_string(i) + "<br>more<br>and more</p></div>";
    s += "<p style='background:#eee'>text <a href='#h" + std::to_string((i + 3) % 30) +
         "'>link</a> <img src=a.gif> <b>bold</b> <i>italic</i></p>";
    if (i % 7 == 0) s += "<table border=1><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>";
  }
  // A row whose two cells each run over several pages: the second cell's
  // text comes back to pages the first one has already filled.
  s += "<table><tr>";
  for (const char* cell : {"left", "right"}) {
    s += "<td>";
    for (int i = 0; i < 40; ++i) s += std::string(cell) + " " + std::to_string(i) + "<br>";
    s += "</td>";
  }
  s += "</tr></table></body>";
  Laid p(s, 300);
  const auto slices = p.l->Paginate(250);
  ASSERT_GT(slices.size(), 10u);
  const DisplayList whole = p.l->Paint();
  const std::vector<DisplayList> all = layout::SliceDisplayListPages(whole, slices, p.l->Width());
  ASSERT_EQ(all.size(), slices.size());
  const std::vector<DisplayList> streamed = p.l->PaintPages(slices);
  ASSERT_EQ(streamed.size(), slices.size());
  auto key = [](const DisplayList& l, const layout::DisplayItem& it) {
    std::string k = std::to_string(int(it.kind)) + ":" + std::to_string(it.rect.x) + "," +
                    std::to_string(it.rect.y) + "," + std::to_string(it.rect.w) + "," +
                    std::to_string(it.rect.h) + ":" + std::to_string(it.hole.y) + ":" + utf8(l.TextOf(it));
    if (it.font >= 0) k += ":" + l.fonts[size_t(it.font)].face + std::to_string(l.fonts[size_t(it.font)].weight);
    if (it.image >= 0) k += ":" + l.images[size_t(it.image)].url;
    return k;
  };
  // The rule written out: a page shows each item that meets its band (a run
  // of text: whose baseline is in it), moved up by the band's top; the
  // links that meet it and the anchors in it.
  size_t clipsSaved = 0, rounded = 0;
  size_t clipsInWhole = 0;
  for (const layout::DisplayItem& it : whole.items) clipsInWhole += it.kind == ItemKind::ClipBegin;
  for (size_t i = 0; i < slices.size(); ++i) {
    SCOPED_TRACE(i);
    const float top = slices[i].top, bottom = slices[i].bottom;
    const layout::RectF band{-1e9f, top, 2e9f, bottom - top};
    std::vector<std::string> a, b;
    for (const layout::DisplayItem& it : whole.items) {
      if (it.kind == ItemKind::ClipBegin || it.kind == ItemKind::ClipEnd) continue;
      if (it.kind == ItemKind::Text ? !(it.baseline >= top && it.baseline < bottom) : !it.rect.Intersects(band))
        continue;
      layout::DisplayItem c = it;
      c.rect.y -= top;
      c.hole.y -= top;
      a.push_back(key(whole, c));
      rounded += i > 0 && c.kind == ItemKind::RoundFill && !c.hole.empty();
    }
    int depth = 0;
    size_t clips = 0;
    for (const layout::DisplayItem& it : all[i].items) {
      if (it.kind == ItemKind::ClipBegin) ++depth, ++clips;
      else if (it.kind == ItemKind::ClipEnd) EXPECT_GE(--depth, 0);
      else b.push_back(key(all[i], it));
    }
    EXPECT_EQ(depth, 0);  // clips balanced
    EXPECT_EQ(a, b);
    clipsSaved += clipsInWhole + 1 - clips;  // + 1: the page's own clip
    EXPECT_EQ(all[i].height, bottom - top);
    std::vector<std::string> links, anchors;
    for (const layout::DisplayLink& l : whole.links)
      if (l.rect.Intersects(band)) links.push_back(l.Href() + "@" + std::to_string(l.rect.y - top));
    for (const layout::DisplayAnchor& an : whole.anchors)
      if (an.y >= top && an.y < bottom) anchors.push_back(an.name);
    std::vector<std::string> gotLinks, gotAnchors;
    for (const layout::DisplayLink& l : all[i].links) gotLinks.push_back(l.Href() + "@" + std::to_string(l.rect.y));
    for (const layout::DisplayAnchor& an : all[i].anchors) gotAnchors.push_back(an.name);
    EXPECT_EQ(gotLinks, links);
    EXPECT_EQ(gotAnchors, anchors);
    // One page cut alone, and the pages painted straight into their lists,
    // are the same again, clips and all.
    const DisplayList one = layout::SliceDisplayList(whole, slices[i], p.l->Width());
    std::vector<std::string> c, d, e;
    for (const layout::DisplayItem& it : all[i].items) c.push_back(key(all[i], it));
    for (const layout::DisplayItem& it : streamed[i].items) d.push_back(key(streamed[i], it));
    for (const layout::DisplayItem& it : one.items) e.push_back(key(one, it));
    EXPECT_EQ(c, d);
    EXPECT_EQ(c, e);
    EXPECT_EQ(streamed[i].fonts.size(), all[i].fonts.size());
    EXPECT_EQ(streamed[i].height, all[i].height);
    ASSERT_EQ(streamed[i].links.size(), all[i].links.size());
    ASSERT_EQ(streamed[i].anchors.size(), all[i].anchors.size());
  }
  EXPECT_GT(clipsSaved, 0u);  // the clips of other pages are left out
  EXPECT_GT(rounded, 0u);
}

namespace {

// Everything a page's lists show, as text, to compare two layouts of it.
std::string describe(const DisplayList& d) {
  std::string o = std::to_string(d.width) + "x" + std::to_string(d.height) + "\n";
  for (const layout::DisplayItem& it : d.items) {
    o += std::to_string(int(it.kind)) + " " + std::to_string(it.rect.x) + "," + std::to_string(it.rect.y) + " " +
         std::to_string(it.rect.w) + "x" + std::to_string(it.rect.h) + " #" + std::to_string(it.color.r) + "." +
         std::to_string(it.color.g) + "." + std::to_string(it.color.b) + " \"" + utf8(d.TextOf(it)) + "\"";
    if (it.font >= 0) o += " " + d.fonts[size_t(it.font)].face + std::to_string(d.fonts[size_t(it.font)].weight);
    if (it.image >= 0) o += " " + d.images[size_t(it.image)].url;
    o += "\n";
  }
  for (const layout::DisplayLink& l : d.links)
    o += "link " + l.Href() + " " + l.Url() + " " + std::to_string(l.rect.x) + "," + std::to_string(l.rect.y) + " " +
         std::to_string(l.rect.w) + "x" + std::to_string(l.rect.h) + "\n";
  for (const layout::DisplayAnchor& a : d.anchors)
    o += "anchor " + a.name + " " + std::to_string(a.x) + "," + std::to_string(a.y) + "\n";
  return o;
}

// A page in quirks mode whose lists rest on what the boxes keep of its
// elements: texts of sibling elements of one style, inline boxes nested in
// boxes of the same style, generated text, links (with an empty href, around
// an image, around a block), anchors from id= and <a name>, column widths
// from <col> and <colgroup>, an element of no known tag.
const char kKeptPage[] = R"(<html><head><style>
    q::after { content: "!" }  x-note { display: block; border: 1px solid red }
    .bg { background: #eee; padding: 0 2px }</style></head>
  <body style="margin:0">
  <p>plain <b>bold</b><b>again</b> <a href="other.htm#x">go <i>there</i></a> <a href="">here</a>
    <span class=bg>one <span class=bg>two</span> three</span> <q>quoted</q> <span id=inl>marked</span></p>
  <h2 id=sec>Sec</h2><a name=top></a><a name="">unnamed</a>
  <a href="#sec"><img src="a.gif"></a>
  <a href="pics/b.htm"><div>block link</div></a>
  <x-note id=note>of no known tag</x-note>
  <table cellspacing=0 cellpadding=0><col width=120><colgroup span=2 width=40></colgroup>
    <colgroup><col width=30><col width="50%"></colgroup>
    <tr><td>a</td><td>b</td><td>c</td><td>d</td><td>e</td></tr></table>
  </body></html>)";

struct KeptResult {
  std::string boxes, pages, positions;
  DisplayList whole;
};

// What becomes of the document when the page is loaded.
enum class Doc { Alive, DroppedAfterLoad, DroppedWhileBuilt };

// kKeptPage with a long numbered list, comments and a table with stray
// text after it: a document of several chunks, made out of order.
std::string keptPageWithTail() {
  std::string page = kKeptPage, tail = "<ol start=3>";
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    tail += "<li" + std::string(i == 150 ? " value=20" : "") + ">item <a href=\"#sec\">" + n +
            "</a><!-- note " + n + " -->";
  }
  tail += "</ol><table>";
  for (int i = 0; i < 100; ++i)
    tail += "<tr><td>cell " + std::to_string(i) + "</td></tr>stray " + std::to_string(i);
  tail += "</table>";
  page.insert(page.rfind("</body>"), tail);
  return page;
}

// Lays the kept page out; unless Alive, its document is destroyed right
// after Load() (or gives up its memory while the boxes are built, and is
// destroyed after) and another page takes the memory it had.
KeptResult layOutKeptPage(Doc keep) {
  layout::FixedHost host;
  host.images["file:///C:/t/a.gif"] = {40, 30};
  const std::string page = keptPageWithTail();
  auto doc = html::ParseHtmlUtf8(page);
  layout::HtmlLayout l(host);
  if (keep == Doc::DroppedWhileBuilt)
    l.LoadAndDrop(*doc, "file:///C:/t/page.htm");
  else
    l.Load(*doc, "file:///C:/t/page.htm");
  std::unique_ptr<html::Document> other;
  if (keep != Doc::Alive) {
    doc.reset();
    std::string elsewhere = page;
    for (char& c : elsewhere)
      if (c >= 'a' && c <= 'z') c = char('a' + 'z' - c);
    other = html::ParseHtmlUtf8(elsewhere);
  }
  l.Layout(600);
  KeptResult r;
  r.boxes = l.DumpBoxes();
  r.whole = l.Paint();
  for (const DisplayList& page : l.PaintPages(120)) r.pages += describe(page) + "--\n";
  for (const char* name : {"sec", "top", "inl", "note", "x", ""}) {
    float x = -1, y = -1;
    const bool found = l.AnchorPosition(name, &x, &y);
    r.positions += std::string(name) + (found ? " at " + std::to_string(x) + "," + std::to_string(y) : " none") + "\n";
  }
  return r;
}

// The lines of a layout's dump (DumpBoxes).
size_t lineCount(const std::string& dump) {
  size_t n = 0;
  for (size_t at = 0; at < dump.size();) {
    const size_t end = std::min(dump.find('\n', at), dump.size());
    const size_t first = dump.find_first_not_of(' ', at);
    if (first < end && dump.compare(first, 5, "line ") == 0) ++n;
    at = end + 1;
  }
  return n;
}

// Pages handed on as soon as they are complete are the pages cut at the end,
// given in page order, each once: with boxes painted after the flow (an
// absolute box at the top, a fixed bar), clips and rows that come back to
// pages already filled, repeated header rows, links and anchors (one in a
// dropped margin).
TEST(Paginate, PagesHandedOnAreThePagesCutAtTheEnd) {
  std::string flow = "<body style='margin:0'>";
  for (int i = 0; i < 24; ++i) {
    flow += "<h2 id='h" + std::to_string(i) + "'>Part " + std::to_string(i) + "</h2>";
    flow += "<div style='overflow:hidden;height:120px;border:1px solid red'><p>clipped<br>more</p></div>";
    flow += "<p style='background:#eee'>text <a href='#h" + std::to_string((i + 3) % 24) +
            "'>link</a> <img src=a.gif> <b>bold</b></p>";
  }
  flow += "<table><tr>";
  for (const char* cell : {"left", "right"}) {
    flow += "<td>";
    for (int i = 0; i < 40; ++i) flow += std::string(cell) + " " + std::to_string(i) + "<br>";
    flow += "</td>";
  }
  flow += "</tr></table></body>";
  std::string table = "<body style='margin:0'>";
  for (int i = 0; i < 30; ++i) table += "<p style='margin:0'><a href='#t'>line</a> " + std::to_string(i) + "</p>";
  table += "<table cellspacing=0><thead><tr><th>Head</th></tr></thead><tbody>";
  for (int i = 0; i < 40; ++i) table += "<tr><td>row" + std::to_string(i) + "</td></tr>";
  table += "</tbody></table><p style='margin:0 0 10px'>a<br>a<br>a</p><div><span id='t'></span>"
           "<h2 style='margin:30px 0 0'>Section</h2><p>b</p></div>";
  // painted once the flow is done: an absolute box on the first page, a
  // fixed bar on every page
  const std::string absolute = table + "<div style='position:absolute;top:5px;left:150px'>late</div>";
  const std::string fixed = table + "<div style='position:fixed;top:0;left:0;width:60px;background:#ddd'>bar</div>";
  for (const std::string& page : {flow, table, absolute, fixed}) {
    Laid p(page, 300);
    const auto slices = p.l->Paginate(250);
    ASSERT_GT(slices.size(), 5u);
    const std::vector<DisplayList> cut = p.l->PaintPages(slices);
    std::vector<std::string> given;
    p.l->PaintPages(slices, [&](size_t i, DisplayList&& list) {
      EXPECT_EQ(i, given.size());
      given.push_back(describe(list));
    });
    ASSERT_EQ(given.size(), cut.size());
    for (size_t i = 0; i < cut.size(); ++i) EXPECT_EQ(given[i], describe(cut[i])) << "page " << i;
    // The same pages from a layout that lets each line container's
    // content go once painted: none is read again, and none is left but
    // the fixed bar's, painted for every page.
    Laid dropping(page, 300);
    EXPECT_GT(lineCount(dropping.l->DumpBoxes()), 10u);
    std::vector<std::string> droppingGiven;
    dropping.l->PaintPagesDroppingLines(slices, [&](size_t i, DisplayList&& list) {
      EXPECT_EQ(i, droppingGiven.size());
      droppingGiven.push_back(describe(list));
    });
    EXPECT_EQ(droppingGiven, given);
    EXPECT_EQ(lineCount(dropping.l->DumpBoxes()), page == fixed ? 1u : 0u) << dropping.l->DumpBoxes();
  }
}

// A page is handed on once nothing more comes to it and the pages before it
// are given: an item painted late, or a link, holds it back.
TEST(Paginate, APageIsHandedOnOnceNothingMoreComesToIt) {
  const std::vector<layout::PageSlice> slices = {{0, 100}, {100, 200}, {200, 300}};
  auto fill = [](float y) {
    layout::DisplayItem it;
    it.kind = ItemKind::Fill;
    it.rect = layout::RectF{0, y, 10, 10};
    return it;
  };
  // page 0, page 1, page 2, a link on page 0, page 1 again
  auto walk = [&](layout::PageCutter& cutter, DisplayList& whole, size_t* added) {
    for (float y : {10.0f, 110.0f, 210.0f, 150.0f}) {
      if (y == 150.0f) {
        layout::DisplayLink link;
        link.rect = layout::RectF{0, 20, 10, 10};
        whole.links.push_back(link);
      }
      cutter.Add(fill(y), std::u16string_view(), whole);
      ++*added;
    }
  };
  size_t added = 0;
  DisplayList counted;
  layout::PageCutter counter(slices, 300, layout::Color::Rgb(255, 255, 255));
  counter.Count(&counted);
  walk(counter, counted, &added);
  counter.Finish(counted);

  DisplayList whole;
  layout::PageCutter cutter(slices, 300, layout::Color::Rgb(255, 255, 255));
  std::vector<std::pair<size_t, size_t>> given;  // page, items added when it came
  std::vector<size_t> links(3);
  cutter.HandOn(counter.Completions(), &whole, [&](size_t p, DisplayList&& list) {
    given.emplace_back(p, added);
    links[p] = list.links.size();
  });
  added = 0;
  walk(cutter, whole, &added);
  EXPECT_TRUE(cutter.Finish(std::move(whole)).empty());
  const std::vector<std::pair<size_t, size_t>> expected = {{0, 3}, {1, 4}, {2, 4}};
  EXPECT_EQ(given, expected);
  EXPECT_EQ(links, (std::vector<size_t>{1, 0, 0}));
}

TEST(Paint, SameListsOnceTheDocumentIsGone) {
  const KeptResult alive = layOutKeptPage(Doc::Alive);
  // what the page shows with its document alive
  const std::string whole = describe(alive.whole);
  for (const char* shown : {"link other.htm#x file:///C:/t/other.htm#x ", "link  file:///C:/t/page.htm ",
                            "link #sec file:///C:/t/page.htm#sec ", "link pics/b.htm file:///C:/t/pics/b.htm ",
                            "\"quoted\"", "\"!\""})
    EXPECT_NE(whole.find(shown), std::string::npos) << shown;
  EXPECT_EQ(whole.find("anchor  "), std::string::npos);  // <a name=""> names nothing
  EXPECT_EQ(alive.positions, "sec at 0.000000,35.919998\ntop at 0.000000,79.839996\ninl at 424.000000,0.000000\n"
                             "note at 0.000000,128.839996\nx none\n none\n");
  EXPECT_NE(alive.boxes.find("    block x-note 0,128.84 "), std::string::npos) << alive.boxes;
  // the columns: 120 px, two of 40 from the colgroup's span, then 30
  std::map<std::string, float> cellX;
  for (const layout::DisplayItem* t : texts(alive.whole)) cellX[utf8(alive.whole.TextOf(*t))] = t->rect.x;
  EXPECT_EQ(cellX["b"], 120);
  EXPECT_EQ(cellX["c"], 160);
  EXPECT_EQ(cellX["d"], 200);
  EXPECT_EQ(cellX["e"], 230);

  // the list's numbers: from start=, then from value=
  for (const char* marker : {"\"3.\"", "\"152.\"", "\"20.\"", "\"168.\""})
    EXPECT_NE(whole.find(marker), std::string::npos) << marker;

  for (Doc keep : {Doc::DroppedAfterLoad, Doc::DroppedWhileBuilt}) {
    const KeptResult dropped = layOutKeptPage(keep);
    EXPECT_EQ(dropped.boxes, alive.boxes);
    EXPECT_EQ(describe(dropped.whole), whole);
    EXPECT_EQ(dropped.pages, alive.pages);
    EXPECT_EQ(dropped.positions, alive.positions);
  }
}

}  // namespace

// The break candidates are sorted as std::sort sorts them by (y, forced
// first), element for element: which of the candidates at one y comes
// first (a top or a bottom) decides where a page starts. Many ties, both
// zeros, long and short lists (insertion sort, introsort, its heap sort).
TEST(Paginate, BreakCandidatesSortAsStdSortDoes) {
  std::mt19937 rng(7);
  const float ys[] = {-0.0f, 0.0f, 0.5f, 1.0f, 12.25f, 12.25f, -3.0f, 1e6f, 7.0f, 250.0f};
  for (size_t n : {0, 1, 2, 16, 17, 100, 3000, 40000}) {
    for (int spread : {4, 10, 1000}) {
      std::vector<layout::BreakCandidate> v(n);
      for (size_t i = 0; i < n; ++i) {
        v[i].y = spread <= 10 ? ys[rng() % spread] : float(rng() % 1000) / 4 - 20;
        // (runs going up and down, as the walk makes them)
        if (spread > 10 && i % 7 == 3) v[i].y = v[i - 1].y;
        v[i].forced = rng() % 5 == 0;
        v[i].top = rng() % 2 == 0;
      }
      std::vector<layout::BreakCandidate> expected = v;
      std::sort(expected.begin(), expected.end(), [](const layout::BreakCandidate& a, const layout::BreakCandidate& b) {
        return a.y < b.y || (a.y == b.y && a.forced > b.forced);
      });
      layout::SortBreakCandidates(&v);
      ASSERT_EQ(v.size(), expected.size());
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::memcmp(&v[i].y, &expected[i].y, sizeof(float)), 0) << n << " " << spread << " at " << i;
        ASSERT_EQ(v[i].forced, expected[i].forced) << n << " " << spread << " at " << i;
        ASSERT_EQ(v[i].top, expected[i].top) << n << " " << spread << " at " << i;
      }
    }
  }
  // A y that is not a number: still what std::sort gives.
  std::vector<layout::BreakCandidate> v = {{3, false, true}, {NAN, false, false}, {1, true, false}, {1, false, true}};
  std::vector<layout::BreakCandidate> expected = v;
  std::sort(expected.begin(), expected.end(), [](const layout::BreakCandidate& a, const layout::BreakCandidate& b) {
    return a.y < b.y || (a.y == b.y && a.forced > b.forced);
  });
  layout::SortBreakCandidates(&v);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(std::memcmp(&v[i].y, &expected[i].y, sizeof(float)), 0) << i;
    EXPECT_EQ(v[i].top, expected[i].top) << i;
  }
}

// Bands come out as std::sort orders pairs (a zero's sign aside), sorted
// ones as they were.
TEST(Paginate, BandsSortAsStdSortDoes) {
  std::mt19937 rng(11);
  for (size_t n : {0, 1, 5, 17, 500, 20000}) {
    for (bool presorted : {false, true}) {
      std::vector<std::pair<float, float>> v(n);
      for (auto& b : v) {
        b.first = float(int(rng() % 400) - 100) / 2;
        b.second = b.first + float(rng() % 3) * 1.5f;
        if (rng() % 50 == 0) b = {-0.0f, 0.0f};
      }
      if (presorted) std::sort(v.begin(), v.end());
      std::vector<std::pair<float, float>> expected = v;
      std::sort(expected.begin(), expected.end());
      EXPECT_TRUE(layout::SortBands(&v));
      EXPECT_EQ(v, expected) << n;
    }
  }
  std::vector<std::pair<float, float>> withNan = {{2, 3}, {NAN, 1}, {0, 1}};
  EXPECT_FALSE(layout::SortBands(&withNan));
  EXPECT_EQ(withNan.size(), 3u);
}
