// Hostile input lays out something sensible, in bounded time and memory:
// absurd nesting, a 10 MB line, absurd sizes and spans, float chains,
// broken CSS, images that do not decode.
#include <gtest/gtest.h>

#include <cmath>

#include "fixed_host.h"
#include "layout/html_layout.h"
#include "parser.h"

using namespace tw;

namespace {

// Parses the page, lays it out at the given width and paints it, all in the constructor, so each
// test only reads the finished display list d. Members are destroyed in reverse order, so the
// layout l goes before the host it was built on.
struct Laid {
  std::unique_ptr<html::Document> doc;
  layout::FixedHost host;
  std::unique_ptr<layout::HtmlLayout> l;
  layout::DisplayList d;
  explicit Laid(const std::string& page, float width = 400) {
    doc = html::ParseHtmlUtf8(page);
    l = std::make_unique<layout::HtmlLayout>(host);
    l->Load(*doc, "file:///C:/t/page.htm");
    l->Layout(width);
    d = l->Paint();
  }
  // Finds a substring within one Text item only. Text in other kinds of items is never seen.
  bool hasText(const std::u16string& s) const {
    for (auto& it : d.items)
      if (it.kind == layout::ItemKind::Text && d.TextOf(it).find(s) != std::u16string::npos) return true;
    return false;
  }
};

// Reserving size times n first keeps the n appends from reallocating. For example, 100000 copies
// of "<blockquote>" (12 bytes) need 1.2 MB.
std::string repeat(const std::string& s, int n) {
  std::string o;
  o.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) o += s;
  return o;
}

TEST(BadInput, HundredThousandLevelsOfNesting) {
  // Each tag is opened 100000 times before any close. The text inside and the paragraph after the
  // closes must both survive, and the height must stay bounded.
  for (const char* tag : {"div", "span", "b", "blockquote"}) {
    std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
    Laid r(repeat(open, 100000) + "deep text" + repeat(close, 100000) + "<p>after</p>");
    EXPECT_TRUE(r.hasText(u"deep")) << tag;
    EXPECT_TRUE(r.hasText(u"after")) << tag;
    EXPECT_LT(r.l->Height(), 1e6f) << tag;
  }
  // tables nested deeply (each level several boxes)
  Laid t(repeat("<table><tr><td>", 5000) + "cell" + repeat("</td></tr></table>", 5000));
  EXPECT_TRUE(t.hasText(u"cell"));
}

TEST(BadInput, TenMegabyteSingleLine) {
  // The phrase is 27 bytes, so 10485760 / 27 = 388361 copies, 13 bytes short of 10 MB, all on one
  // line.
  std::string words = repeat("lorem ipsum dolor sit amet ", 10 * 1024 * 1024 / 27);
  Laid r("<p>" + words + "</p><pre>" + std::string(200000, 'x') + "</pre>");
  EXPECT_GT(r.l->Height(), 10000);
  // With pages 1000 high, a height above 10000 needs more than 10 pages.
  auto pages = r.l->Paginate(1000);
  EXPECT_GT(pages.size(), 10u);
  EXPECT_TRUE(r.hasText(u"lorem"));
}

// Thousands of rules that look at every earlier sibling (and every
// ancestor), over thousands of paragraphs: matching would take cubic time
// (minutes). It is bounded per document, and the plain rules still apply.
TEST(BadInput, SelectorsThatWalkEverySibling) {
  // All 3000 red rules come before the final blue rule, which applies to every p. As the later
  // rule of equal specificity, it wins for "last".
  Laid r(repeat("<style>q ~ p, q p, q ~ p ~ p {color:red}</style><p>x</p>", 3000) +
         "<style>p {color:#0000ff}</style><p>last</p>");
  bool blue = false;
  for (auto& it : r.d.items)
    if (it.kind == layout::ItemKind::Text && r.d.TextOf(it) == u"last") blue = it.color.b == 255 && it.color.r == 0;
  EXPECT_TRUE(blue);
  EXPECT_TRUE(r.hasText(u"x"));
}

TEST(BadInput, AbsurdSizesAreClamped) {
  Laid r(R"(<table width=99999999 height=99999999 cellpadding=99999999 cellspacing=99999999>
      <tr><td colspan=99999 rowspan=99999 width=99999999>x</td><td>y</td></tr></table>
      <img src=a.gif width=99999999 height=99999999>
      <div style="margin-left:-1e30px;width:1e30px;font-size:1e9px;line-height:1e9;border:1e30px solid;
        padding:1e30px;text-indent:1e30px;letter-spacing:1e30px">big</div>
      <hr size=99999999 width=99999999><font size=99999999>f</font>)");
  EXPECT_LE(r.l->Width(), 1e7f);
  EXPECT_LE(r.l->Height(), 1e8f);
  EXPECT_TRUE(r.hasText(u"big"));
  // Values such as 1e30px for the border, padding and indent, added or multiplied together, could
  // leave infinities. Every rect must stay finite.
  for (auto& it : r.d.items) {
    EXPECT_TRUE(std::isfinite(it.rect.x) && std::isfinite(it.rect.y) && std::isfinite(it.rect.w) &&
                std::isfinite(it.rect.h));
  }
  auto pages = r.l->Paginate(1000);
  // With pages 1000 high, this bound matches a height limit of about 2e8.
  EXPECT_LT(pages.size(), 200000u);
}

TEST(BadInput, FloatChainsAndClears) {
  std::string s;
  // Every third float (i = 0, 3, 6, ...) goes right and the rest go left. Widths run 10 to 59px
  // and heights 5 to 11px. Every eleventh float is followed by a clearing break and a word.
  for (int i = 0; i < 3000; ++i)
    s += std::string("<div style='float:") + (i % 3 ? "left" : "right") + ";width:" + std::to_string(10 + i % 50) +
         "px;height:" + std::to_string(5 + i % 7) + "px'>f</div>" + (i % 11 == 0 ? "<br clear=all>text " : "");
  s += "<p style='clear:both'>end</p>";
  Laid r(s);
  EXPECT_TRUE(r.hasText(u"end"));
  EXPECT_LT(r.l->Height(), 1e6f);
  // a long chain of floats all starting on one line: placed in linear time
  Laid chain(repeat("<div style='float:left;width:7px;height:9px'></div>", 100000) + "<p>after the chain</p>" +
             repeat("<img src=x align=right width=3 height=3>word ", 20000));
  EXPECT_TRUE(chain.hasText(u"after"));
  EXPECT_GT(chain.l->Height(), 1000);
  // The 5000px float is wider than the 400px layout, yet the paragraph's text must still be
  // placed.
  Laid wide("<div style='float:left;width:5000px;height:10px'></div><p>text next to a float wider than the page</p>");
  EXPECT_TRUE(wide.hasText(u"text"));
}

TEST(BadInput, BrokenCssAndPositionedBoxes) {
  Laid r(R"(<style>@media { { { p { color: red } ;;; } @import; @@@ }}}} /* unterminated
      )" + repeat("div{", 20000) + R"(</style><div style="position:absolute;top:-999999px;left:1e9px">
      abs</div><div style="position:fixed;float:left;display:table-cell">cell</div><p style="{{{;color:">p</p>)");
  // top:-999999px puts the box above the page, so no Text item for it is expected.
  EXPECT_FALSE(r.hasText(u"abs"));  // far above the page: off the canvas
  EXPECT_TRUE(r.hasText(u"cell"));
  EXPECT_TRUE(r.hasText(u"p"));
}

// Grid lines, spans and areas past every limit, broken area maps and
// extreme z-indexes lay out within bounds, every item shown.
TEST(BadInput, GridPlacementsAndStackingOutOfRange) {
  std::string items;
  for (int i = 0; i < 300; ++i) items += "<div style='grid-column:" + std::to_string(i % 7 ? -9999 : 9999) +
                                         "/ span 9999'>g" + std::to_string(i) + "</div>";
  Laid r(
      R"(<div style="display:grid;grid-template-columns:repeat(3,1fr);grid-template-areas:'a a' 'a b' 'c a';
      grid-template-rows:minmax(1e9px, 1fr) 2fr">)" +
      items + R"(<div style="grid-area:a">area</div>
      <div style="grid-row:span -4 / 0;grid-column:x / y">named</div>
      <div style="grid-area:1/2/3/4/5/6">extra</div></div>
      <div style="display:flex;flex-flow:column-reverse wrap;height:-5px;order:99999999999">
      <div style="order:-1e300;flex:1e300">flex</div></div>
      <div style="position:relative;z-index:99999999999">
      <i style="position:absolute;z-index:-99999999999">under</i></div>)");
  for (const char16_t* t : {u"g0", u"g299", u"area", u"named", u"extra", u"flex", u"under"})
    EXPECT_TRUE(r.hasText(t)) << std::string(t, t + 3).c_str();
  EXPECT_LT(r.l->Height(), 2.0f * layout::kMaxLength * 100);
  EXPECT_LT(r.l->Width(), 3.0f * layout::kMaxLength);
}

TEST(BadInput, UndecodableImagesShowAFrame) {
  // These are a sized image, an empty src, an image with no src at all, a background image and a
  // list bullet image. None of them decodes.
  Laid r("<body style='margin:0'><img src='broken.gif' width=30 height=20><img src=''><img>"
        "<div style='background-image:url(nothing.png)'>bg</div><ul style='list-style-image:url(none.gif)'><li>li");
  for (auto& it : r.d.items) EXPECT_NE(it.kind, layout::ItemKind::Image);
  // the sized one keeps its size: a frame of 30x20
  bool frame = false;
  for (auto& it : r.d.items)
    if (it.kind == layout::ItemKind::Fill && it.rect.x == 0 && it.rect.w == 30 && it.rect.h == 1) frame = true;
  EXPECT_TRUE(frame);
  EXPECT_TRUE(r.hasText(u"bg"));
  // A failed decode must leave no image open on the host.
  EXPECT_EQ(r.host.openImages, 0);
}

TEST(BadInput, HostResourcesAreReleased) {
  layout::FixedHost host;
  // The 4x4 image is registered under the resolved URL that a.gif maps to from the page.
  host.images["file:///C:/t/a.gif"] = {4, 4};
  {
    auto doc = html::ParseHtmlUtf8("<img src=a.gif><div style='background:url(a.gif)'>x</div><b>y</b>");
    layout::HtmlLayout l(host);
    l.Load(*doc, "file:///C:/t/page.htm");
    l.Layout(300);
    l.Paint();
    // A second Load on the same document replaces the first set of resources.
    l.Load(*doc, "file:///C:/t/page.htm");  // a reload releases the first set
    l.Layout(300);
    l.Paint();
  }
  // The layout has been destroyed at the end of the scope, so every image and font it opened must
  // be closed.
  EXPECT_EQ(host.openImages, 0);
  EXPECT_EQ(host.openFonts, 0);
}

}  // namespace
