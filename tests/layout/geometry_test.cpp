// Reference tests: every fixtures/<name>.htm is laid out with the fixed
// metric host and its box tree dump must equal fixtures/<name>.txt.
// "<!-- width: N -->" in the page sets the layout width (default 400);
// "<!-- print: WxH -->" lays it out for print on a page box of W x H px
// (default: screen and print sheets both apply, no size for media queries);
// "<!-- page height: N -->" adds the page bands for pages of N px;
// "<!-- paint order -->" adds the fills, texts and clips in the order they
// are painted.
// Set TW_UPDATE_EXPECTED=1 to rewrite the expected dumps after a deliberate
// change (and review the diff).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fixed_host.h"
#include "layout/box.h"
#include "layout/html_layout.h"
#include "layout/layout_internal.h"
#include "layout/style.h"
#include "parser.h"

namespace fs = std::filesystem;
using namespace tw;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> fixtureNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(TW_LAYOUT_FIXTURES, ec))
    if (e.path().extension() == ".htm") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A page's boxes, built with the fixed metric host (not laid out).
struct BuiltBoxes {
  explicit BuiltBoxes(const std::string& page)
      : doc(html::ParseHtmlUtf8(page)), styles(&host, "file:///C:/t/page.htm") {
    styles.ComputeStyles(*doc, 100);
    root = layout::BuildBoxes(*doc, styles, arena, host, 100, nullptr);
  }
  // Lays the boxes out at `width`; returns the box tree's dump.
  std::string LayOut(float width) {
    layout::FontCache fonts(&host);
    layout::LayoutContext ctx;
    ctx.fonts = &fonts;
    ctx.host = &host;
    layout::LayoutDocument(root, width, ctx);
    return layout::DumpBoxTree(root);
  }
  layout::FixedHost host;
  std::unique_ptr<html::Document> doc;
  layout::StyleEngine styles;
  layout::BoxArena arena;
  layout::Box* root = nullptr;
};

// Calls visit with every box under root and root itself, in document order.
template <class Visit>
void EachBox(const layout::Box* root, Visit visit) {
  std::vector<const layout::Box*> todo{root};
  while (!todo.empty()) {
    const layout::Box* b = todo.back();
    todo.pop_back();
    visit(b);
    for (size_t k = b->children.size(); k-- > 0;) todo.push_back(b->children[k]);
  }
}

std::string layoutDump(const std::string& html) {
  float width = 400;
  size_t w = html.find("<!-- width: ");
  if (w != std::string::npos) width = float(atof(html.c_str() + w + 12));
  auto doc = html::ParseHtmlUtf8(html);
  layout::FixedHost host;
  host.images["file:///C:/t/a.gif"] = {40, 30};
  layout::LayoutOptions options;
  size_t p = html.find("<!-- print: ");
  if (p != std::string::npos) {
    options.media.type = layout::MediaContext::Type::Print;
    options.media.width = float(atof(html.c_str() + p + 12));
    size_t x = html.find('x', p + 12);
    if (x != std::string::npos) options.media.height = float(atof(html.c_str() + x + 1));
  }
  layout::HtmlLayout l(host, options);
  l.Load(*doc, "file:///C:/t/page.htm");
  l.Layout(width);
  std::string dump = l.DumpBoxes();
  if (html.find("<!-- paint order -->") != std::string::npos) {
    layout::DisplayList d = l.Paint();
    for (const layout::DisplayItem& it : d.items) {
      char line[128];
      if (it.kind == layout::ItemKind::Fill) {
        snprintf(line, sizeof line, "paint fill %g,%g %gx%g #%02x%02x%02x\n", it.rect.x, it.rect.y, it.rect.w,
                 it.rect.h, it.color.r, it.color.g, it.color.b);
      } else if (it.kind == layout::ItemKind::Text) {
        std::string text;
        for (char16_t c : d.TextOf(it)) text += c < 128 ? char(c) : '?';
        snprintf(line, sizeof line, "paint text %g,%g \"%s\"\n", it.rect.x, it.rect.y, text.c_str());
      } else if (it.kind == layout::ItemKind::ClipBegin) {
        snprintf(line, sizeof line, "paint clip %g,%g %gx%g\n", it.rect.x, it.rect.y, it.rect.w, it.rect.h);
      } else if (it.kind == layout::ItemKind::ClipEnd) {
        snprintf(line, sizeof line, "paint clip end\n");
      } else {
        continue;
      }
      dump += line;
    }
  }
  size_t ph = html.find("<!-- page height: ");
  if (ph != std::string::npos)
    for (const layout::PageSlice& s : l.Paginate(float(atof(html.c_str() + ph + 18)))) {
      char line[64];
      snprintf(line, sizeof line, "page %g-%g\n", s.top, s.bottom);
      dump += line;
    }
  return dump;
}

class Geometry : public ::testing::TestWithParam<std::string> {};

TEST_P(Geometry, MatchesExpectedDump) {
  fs::path dir(TW_LAYOUT_FIXTURES);
  std::string html = readFile(dir / (GetParam() + ".htm"));
  ASSERT_FALSE(html.empty());
  std::string got = layoutDump(html);
  fs::path expectedPath = dir / (GetParam() + ".txt");
  const char* update = getenv("TW_UPDATE_EXPECTED");
  if (update && *update == '1') {
    std::ofstream(expectedPath, std::ios::binary) << got;
    return;
  }
  std::string expected = readFile(expectedPath);
  EXPECT_EQ(expected, got) << "layout of " << GetParam() << ".htm changed";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Geometry, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(Geometry, FixturesArePresent) { EXPECT_GE(fixtureNames().size(), 8u); }

// White space between blocks that collapses away makes no boxes: a long
// page has a run of it between every two blocks. Where white space shows
// (pre) it still makes lines.
TEST(Geometry, CollapsedWhiteSpaceBetweenBlocksMakesNoBoxes) {
  const struct {
    const char* spaced;
    const char* compact;
    bool same;
  } cases[] = {
      {"<div>\n  <p>a</p>\n  <p>b</p>\n</div>\n", "<div><p>a</p><p>b</p></div>", true},
      {"<ul>\n <li>one</li>\n <li>two</li>\n</ul>\n<div>\t\r\n</div>", "<ul><li>one</li><li>two</li></ul><div></div>",
       true},
      {"<div style=\"white-space:nowrap\"> <p>a</p> </div>", "<div style=\"white-space:nowrap\"><p>a</p></div>", true},
      {"<div style=\"white-space:pre\"><p>a</p>\n<p>b</p></div>", "<div style=\"white-space:pre\"><p>a</p><p>b</p></div>",
       false},
      {"<span style=\"border:1px solid\">x<p>a</p> </span>", "<span style=\"border:1px solid\">x<p>a</p></span>", true},
  };
  auto laidOut = [](const std::string& body, size_t* boxes) {
    auto doc = html::ParseHtmlUtf8("<!DOCTYPE html><html><body>" + body + "</body></html>");
    layout::FixedHost host;
    layout::HtmlLayout l(host);
    l.Load(*doc, "file:///C:/t/page.htm");
    l.Layout(400);
    *boxes = l.BoxCount();
    return l.DumpBoxes();
  };
  for (const auto& c : cases) {
    size_t spacedBoxes = 0, compactBoxes = 0;
    const std::string spaced = laidOut(c.spaced, &spacedBoxes);
    const std::string compact = laidOut(c.compact, &compactBoxes);
    if (c.same) {
      EXPECT_EQ(spacedBoxes, compactBoxes) << c.spaced;
      EXPECT_EQ(spaced, compact) << c.spaced;
    } else {
      EXPECT_GT(spacedBoxes, compactBoxes) << c.spaced;
    }
  }
}

}  // namespace

// The boxes' vector keeps its elements through growth and trimming: lines
// with vectors of their own move to the new room, and an element pushed
// from the vector itself while it grows is copied before the old room goes.
TEST(Boxes, PackedVectorKeepsItsElementsThroughGrowth) {
  // (elements with vectors of their own)
  struct Line {
    float y = 0;
    layout::PackedVector<layout::Fragment> frags;
  };
  layout::PackedVector<Line> lines;
  auto check = [&lines](size_t n) {
    ASSERT_EQ(lines.size(), n);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(lines[i].y, float(i));
      ASSERT_EQ(lines[i].frags.size(), i % 3 + 1);
      EXPECT_EQ(lines[i].frags.back().item, uint32_t(i));
    }
  };
  for (size_t i = 0; i < 100; ++i) {
    Line l;
    l.y = float(i);
    layout::Fragment f;
    f.item = uint32_t(i);
    for (size_t k = 0; k <= i % 3; ++k) l.frags.push_back(f);
    lines.push_back(std::move(l));
  }
  check(100);
  lines.shrink_to_fit();
  EXPECT_EQ(lines.capacity(), 100u);
  check(100);
  Line more;
  more.y = 100;
  layout::Fragment f;
  f.item = 100;
  more.frags.push_back(f);
  more.frags.push_back(f);
  lines.push_back(std::move(more));
  check(101);
  lines.clear();
  EXPECT_TRUE(lines.empty());

  layout::PackedVector<std::string> words;
  words.push_back(std::string(40, 'w'));
  for (int i = 0; i < 20; ++i) words.push_back(words[0]);
  ASSERT_EQ(words.size(), 21u);
  for (const std::string& w : words) EXPECT_EQ(w, std::string(40, 'w'));
}

// A page laid out again at other widths comes out as a fresh layout at
// each: its lines and their pieces, the parts of inline boxes on them
// (links, backgrounds) and the lines of an inline-block inside a line
// (laid out while its line container is), narrower, wider and back.
TEST(Boxes, LinesLaidOutAgainMatchAFreshLayout) {
  const std::string html =
      "<p>Some <a href=x.htm>linked <span style='background:#ff0'>words that wrap</span> here</a> and "
      "<span style='display:inline-block;width:90px;background:#0f0'>a block <a href=y.htm>with a link</a> "
      "inside</span> more text to wrap over several lines <b>bold <i>and more</i></b>.<br>After a "
      "break.</p><p><a href=z.htm>second</a></p>";
  auto doc = html::ParseHtmlUtf8(html);
  layout::FixedHost host;
  auto summary = [](const layout::HtmlLayout& l) {
    std::string s = l.DumpBoxes();
    const layout::DisplayList d = l.Paint();
    char line[128];
    for (const layout::DisplayItem& it : d.items)
      if (it.kind == layout::ItemKind::Fill) {
        snprintf(line, sizeof line, "fill %g,%g %gx%g\n", it.rect.x, it.rect.y, it.rect.w, it.rect.h);
        s += line;
      }
    for (const layout::DisplayLink& k : d.links) {
      snprintf(line, sizeof line, "link %g,%g %gx%g ", k.rect.x, k.rect.y, k.rect.w, k.rect.h);
      s += line + k.Href() + "\n";
    }
    return s;
  };
  layout::HtmlLayout again(host);
  again.Load(*doc, "file:///C:/t/page.htm");
  for (float width : {120.0f, 600.0f, 120.0f, 50.0f, 300.0f}) {
    again.Layout(width);
    layout::HtmlLayout fresh(host);
    fresh.Load(*doc, "file:///C:/t/page.htm");
    fresh.Layout(width);
    const std::string want = summary(fresh);
    EXPECT_EQ(summary(again), want) << width;
    EXPECT_NE(want.find("link "), std::string::npos);
  }
}

// Links with nothing but an href share one record of it (a long page links
// to each target several times); a link that is also an anchor keeps its
// own, and every link keeps its own element record.
TEST(Boxes, LinksToOneHrefShareOneRecordOfIt) {
  // (then 300 links to 100 more hrefs, each linked thrice)
  std::string page =
      "<p><a href='a.htm#x'>1</a> <a href='b.htm'>2</a> <a href='a.htm#x'>3</a> <a id=n href='a.htm#x'>4</a>"
      " <a href='a.htm#x'>5</a> <a href=''>6</a></p><p>";
  for (int i = 0; i < 300; ++i) page += "<a href='p" + std::to_string(i % 100) + ".htm'>l</a> ";
  BuiltBoxes built(page);
  std::vector<const layout::ElementInfo*> links;  // of the texts, in document order
  EachBox(built.root, [&](const layout::Box* b) {
    for (const layout::InlineItem& it : b->Items())
      if (it.kind == layout::InlineItem::Text && it.link && (links.empty() || links.back() != it.link))
        links.push_back(it.link);
  });
  ASSERT_EQ(links.size(), 306u);
  for (size_t i = 6; i < 306; ++i) {
    EXPECT_EQ(links[i]->Href(), "p" + std::to_string((i - 6) % 100) + ".htm") << i;
    EXPECT_EQ(links[i]->extras, links[6 + (i - 6) % 100]->extras) << i;
    if (i < 106 && i > 6) {
      EXPECT_NE(links[i]->extras, links[i - 1]->extras) << i;
    }
  }
  const char* hrefs[] = {"a.htm#x", "b.htm", "a.htm#x", "a.htm#x", "a.htm#x", ""};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(links[i]->Href(), hrefs[i]) << i;
    EXPECT_TRUE(links[i]->link) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(links[i], links[j]) << "each link is an element of its own";
  }
  EXPECT_EQ(links[3]->Anchor(), "n");
  EXPECT_EQ(links[0]->extras, links[2]->extras) << "one record of a.htm#x";
  EXPECT_EQ(links[0]->extras, links[4]->extras);
  EXPECT_NE(links[0]->extras, links[1]->extras);
  EXPECT_NE(links[0]->extras, links[3]->extras) << "an anchor's record is its own";
  EXPECT_EQ(links[5]->extras, nullptr);
}

// The pairs told without the rules are pairs the rules never break, and
// the rules still break where a letter or digit is not the first.
TEST(Boxes, PairsThatNeverBreakAgreeWithTheBreakRules) {
  int told = 0;
  for (char16_t a = 0; a < 0x3100; ++a)
    for (char16_t b : {u' ', u'!', u'(', u'-', u'0', u'?', u'A', u'z', u'~', u'\u00E9', u'\u3042', u'\u4E00'}) {
      if (!layout::NeverBreaksBetween(a, b)) continue;
      ++told;
      for (char16_t before : {u'\0', u'a', u'1', u'-', u'('})
        EXPECT_FALSE(layout::BreakBetween(before, a, b)) << int(a) << " " << int(b);
    }
  EXPECT_EQ(told, 62 * 8);  // the letters and digits, before the printable ones of the list
  EXPECT_FALSE(layout::NeverBreaksBetween(u'a', u'\u4E00'));
  EXPECT_TRUE(layout::BreakBetween(u'a', u'a', u'\u4E00'));
  EXPECT_TRUE(layout::BreakBetween(u'a', u'-', u'b'));
  EXPECT_TRUE(layout::BreakBetween(u'a', u')', u'('));
}

// A text's characters go into its line container's text as the white-space
// and text-transform rules say; the texts of one element and style make one
// item, however long.
TEST(Boxes, TextItemsKeepEveryCharacterAsTheirStyleSays) {
  struct Case {
    std::string page;
    std::u16string text;
    std::vector<uint32_t> lengths;
  } cases[] = {
      {"<p>" + std::string(70000, 'a') + "</p>", std::u16string(70000, u'a'), {70000}},
      {"<pre>\tx" + std::string(70000, 'b') + "</pre>", std::u16string(8, u' ') + u'x' + std::u16string(70000, u'b'),
       {70009}},
      {"<p> ab  cd</p>", u"ab cd", {5}},
      {"<p>a\xC3\xA9" "b \n\t c~d</p>", u"a\u00E9b c~d", {7}},
      {"<p style='text-transform:uppercase'>ab <b>cd</b></p>", u"AB CD", {3, 2}},
      {"<p style='text-transform:capitalize'>ab cd<b>ef</b> gh</p>", u"Ab Cdef Gh", {5, 2, 3}},
  };
  for (const Case& c : cases) {
    BuiltBoxes built(c.page);
    std::u16string text;
    std::vector<uint32_t> lengths;
    EachBox(built.root, [&](const layout::Box* b) {
      for (const layout::InlineItem& it : b->Items())
        if (it.kind == layout::InlineItem::Text) {
          text += b->TextOf(it);
          lengths.push_back(it.textLen);
        }
    });
    EXPECT_TRUE(text == c.text) << c.page.substr(0, 60);
    EXPECT_EQ(lengths, c.lengths) << c.page.substr(0, 60);
  }
}

// A vector of pointers holds its one element in its own place: the element
// stays through growing out of it, trimming back into it, moves and pushes
// of the element itself.
TEST(Boxes, PackedVectorOfPointersKeepsOneElementInPlace) {
  int a = 1, b = 2;
  layout::PackedVector<int*> v;
  v.push_back(&a);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v.front(), &a);
  EXPECT_EQ(v.data(), reinterpret_cast<int* const*>(&v)) << "the one element is kept in the vector itself";
  v.push_back(v[0]);  // grows out of its place while the element pushed is in it
  v.push_back(&b);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], &a);
  EXPECT_EQ(v[1], &a);
  EXPECT_EQ(v[2], &b);
  v.pop_back();
  v.pop_back();
  v.shrink_to_fit();  // back into its place
  ASSERT_EQ(v.capacity(), 1u);
  EXPECT_EQ(v.back(), &a);
  layout::PackedVector<int*> moved(std::move(v));
  EXPECT_TRUE(v.empty());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(*moved.begin(), &a);
  layout::PackedVector<int*> assigned;
  assigned.push_back(&b);
  assigned.push_back(&b);
  assigned = std::move(moved);
  ASSERT_EQ(assigned.size(), 1u);
  EXPECT_EQ(assigned[0], &a);
  int n = 0;
  for (int* p : assigned) n += *p;
  EXPECT_EQ(n, 1);
}

// The boxes of a layout share one record of each value of their margins,
// borders and padding and their link, kept bit for bit (-0 is not 0)
// through the table's growth.
TEST(Boxes, SharedPartsKeepOneRecordOfEachValue) {
  layout::SharedParts table;
  const layout::ElementInfo links[2];
  EXPECT_EQ(table.Find(layout::BoxEdges(), nullptr), table.None());
  std::vector<const layout::SharedPart*> records;
  for (int i = 0; i < 500; ++i) {
    layout::BoxEdges e;
    e.margin[i % 4] = float(i / 2) / 7;
    e.border[2] = float(i % 3);
    e.padding[3] = i < 2 ? -0.0f : float(i % 5);
    const layout::ElementInfo* link = i % 2 ? &links[i % 4 / 2] : nullptr;
    const layout::SharedPart* r = table.Find(e, link);
    ASSERT_NE(r, table.None()) << i;
    EXPECT_TRUE(r->edges.Same(e)) << i;
    EXPECT_EQ(r->link, link) << i;
    EXPECT_EQ(r->table, &table);
    records.push_back(r);
  }
  EXPECT_EQ(table.size(), 500u);
  for (int i = 0; i < 500; ++i) {
    const layout::SharedPart* r = records[size_t(i)];
    EXPECT_EQ(table.Find(r->edges, r->link), r) << i;
    EXPECT_EQ(r->edges.margin[i % 4], float(i / 2) / 7) << i;
  }
  EXPECT_TRUE(std::signbit(records[0]->edges.padding[3]));
  EXPECT_NE(table.Find(layout::BoxEdges(), &links[0]), table.None()) << "a link alone is a part of its own";
  for (float v : table.None()->edges.margin) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(table.None()->link, nullptr);
}

// Margins a box gets while it is laid out (a block aligned by its parent,
// auto margins resolved, a cell's margins dropped) are its own: the boxes
// that had the same edges before, laid out earlier, keep theirs, and the
// box keeps its link.
TEST(Boxes, EdgesSetInLayoutAreTheBoxsOwn) {
  const char* page =
      "<body style='margin:0'>"
      "<div align=center><div id=b>B</div><div id=a style='width:100px'>A</div></div>"
      "<div id=d style='padding:4px'>D</div><div id=c style='width:100px;margin:0 auto;padding:4px'>C</div>"
      "<div id=h style='margin:7px;padding:4px'>H</div>"
      "<a href=x.htm><div id=k style='width:100px;margin:0 auto;padding:4px'>K</div></a>"
      "<table><tr><td id=g style='margin:7px;padding:4px'>G</td></tr></table>"
      "<div style='display:flex;flex-direction:column;align-items:flex-start;width:200px'>"
      "<div id=i style='margin:auto;width:50px;padding:4px'>I</div>"
      "<div id=j style='margin:0 5px 0 9px'>J</div></div>";
  const struct {
    const char* id;
    float left, right, top;
  } cases[] = {
      {"b", 0, 0, 0},     {"a", 150, 0, 0}, {"d", 0, 0, 0},   {"c", 146, 146, 0}, {"h", 7, 7, 7},
      {"k", 146, 146, 0}, {"g", 0, 0, 0},   {"i", 71, 71, 0}, {"j", 9, 5, 0},
  };
  BuiltBoxes built(page);
  built.LayOut(400);
  std::map<std::string, const layout::Box*> byId;
  EachBox(built.root, [&](const layout::Box* b) {
    if (b->element && !b->element->Anchor().empty()) byId[std::string(b->element->Anchor())] = b;
  });
  for (const auto& c : cases) {
    ASSERT_TRUE(byId.count(c.id)) << c.id;
    const layout::Box* b = byId[c.id];
    EXPECT_EQ(b->Margin(3), c.left) << c.id;
    EXPECT_EQ(b->Margin(1), c.right) << c.id;
    EXPECT_EQ(b->Margin(0), c.top) << c.id;
    EXPECT_EQ(b->Margin(2), c.top) << c.id;
  }
  for (const char* id : {"d", "c", "h", "g", "i"}) EXPECT_EQ(byId[id]->Padding(3), 4.0f) << id;
  EXPECT_EQ(byId["b"]->shared, byId["b"]->children[0]->shared) << "B and its line container have no edges";
  ASSERT_TRUE(byId["k"]->Link());
  EXPECT_EQ(byId["k"]->Link()->Href(), "x.htm") << "a box keeps its link through its margins' change";
  EXPECT_EQ(byId["k"]->children[0]->Link(), byId["k"]->Link());
  EXPECT_EQ(byId["d"]->Link(), nullptr);
}

// A layout at another width resolves percentages anew: the shared parts no
// box holds any more go once they outnumber those in use, and every box
// keeps its values through it.
TEST(Boxes, SharedPartsOfEarlierWidthsGo) {
  std::string page;
  for (int i = 0; i < 60; ++i) page += "<div style='padding:1%;margin:0 2%'>";
  page += "x";
  BuiltBoxes built(page);
  size_t most = 0;
  for (int width = 2000; width < 2100; ++width) {
    built.arena.DropUnusedParts();
    built.LayOut(float(width));
    most = std::max(most, built.arena.SharedPartCount());
  }
  EXPECT_GT(most, 1024u);
  EXPECT_LT(most, 1500u) << "60 boxes at 100 widths: the records of 6000 values";
  BuiltBoxes fresh(page);
  EXPECT_EQ(built.LayOut(2099), fresh.LayOut(2099));
}
