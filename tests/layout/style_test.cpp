// The cascade as computed values: selectors, specificity, origins,
// !important, inheritance, units, shorthands, presentational attributes,
// linked and imported sheets, and recovery from broken CSS.
#include <gtest/gtest.h>

#include "fixed_host.h"
#include "layout/css.h"
#include "layout/style.h"
#include "nsURLParser.h"
#include "parser.h"

using namespace tw;
using layout::Color;
using layout::ComputedStyle;

namespace {

struct Styled {
  std::unique_ptr<html::Document> doc;
  layout::FixedHost host;
  std::unique_ptr<layout::StyleEngine> engine;

  explicit Styled(const std::string& page, const std::string& url = "file:///C:/t/page.htm") {
    doc = html::ParseHtmlUtf8(page);
    engine = std::make_unique<layout::StyleEngine>(&host, url);
  }
  void compute() { engine->ComputeStyles(*doc, 200); }
  const ComputedStyle& of(const char* id) {
    html::Element* e = doc->GetElementById(id);
    EXPECT_TRUE(e) << id;
    return engine->StyleOf(e);
  }
};

bool same(Color a, uint8_t r, uint8_t g, uint8_t b) { return a == Color::Rgb(r, g, b); }

TEST(Cascade, SpecificityOrderImportanceAndStyleAttribute) {
  Styled s(R"(<style>
    p { color: blue }            .c { color: green }      #a { color: red }
    p.c { font-size: 20px }      p { font-size: 30px }
    p { margin-left: 5px }       p { margin-left: 7px }
    .imp { color: olive !important }
    .m { margin-right: 1px; margin-right: 2px; color: red !important; color: blue }
    </style>
    <p id=a class=c>x</p>
    <p id=b class="C">x</p>
    <p id=c class=imp style="color: maroon">x</p>
    <p id=d style="color: navy">x</p>
    <p id=e class=m>x</p>)");
  s.compute();
  EXPECT_TRUE(same(s.of("a").color, 255, 0, 0));  // id beats class beats type
  EXPECT_TRUE(same(s.of("b").color, 0, 128, 0));  // class names match in any case
  EXPECT_EQ(s.of("a").fontSize, 20);              // (0,1,1) beats a later (0,0,1)
  EXPECT_EQ(s.of("a").margin[3].value, 7);        // equal specificity: the later wins
  EXPECT_TRUE(same(s.of("c").color, 128, 128, 0));  // !important beats style=
  EXPECT_TRUE(same(s.of("d").color, 0, 0, 128));    // style= beats #id-less rules
  EXPECT_EQ(s.of("e").margin[1].value, 2);          // in one rule the later wins,
  EXPECT_TRUE(same(s.of("e").color, 255, 0, 0));    // unless the earlier is !important
}

TEST(Cascade, InheritanceAndInheritKeyword) {
  Styled s(R"(<div id=outer style="color:#0f0; font-size:20px; margin:9px; text-align:center; border:1px solid red">
      <span id=inner style="margin: inherit">x</span><p id=p>y</p></div>)");
  s.compute();
  const ComputedStyle& in = s.of("inner");
  EXPECT_TRUE(same(in.color, 0, 255, 0));
  EXPECT_EQ(in.fontSize, 20);
  EXPECT_EQ(in.textAlign, layout::TextAlign::Center);
  EXPECT_EQ(in.margin[0].value, 9);     // inherit keyword
  EXPECT_EQ(s.of("p").borderWidth[0], 0);  // borders are not inherited
  EXPECT_EQ(s.of("p").margin[3].value, 0);
}

TEST(Cascade, UnitsAndRelativeSizes) {
  Styled s(R"(<div style="font-size:20px"><p id=a style="margin-left:2em; margin-right:1in; padding-left:72pt;
      padding-right:2.54cm; padding-top:10mm; font-size:150%; text-indent:1ex; width:50%">x</p>
      <small id=s>x</small><span id=big style="font-size:larger">x</span></div>)");
  s.compute();
  const ComputedStyle& a = s.of("a");
  EXPECT_EQ(a.fontSize, 30);
  EXPECT_FLOAT_EQ(a.margin[3].value, 60);  // em is the element's own font size
  EXPECT_FLOAT_EQ(a.margin[1].value, 96);
  EXPECT_FLOAT_EQ(a.padding[3].value, 96);
  EXPECT_NEAR(a.padding[1].value, 96, 0.01);
  EXPECT_NEAR(a.padding[0].value, 37.8, 0.01);
  EXPECT_FLOAT_EQ(a.textIndent, 15);
  EXPECT_EQ(a.width.unit, layout::Length::Percent);
  EXPECT_NEAR(s.of("s").fontSize, 20 / 1.2, 0.01);
  EXPECT_NEAR(s.of("big").fontSize, 24, 0.01);
}

TEST(Cascade, Selectors) {
  Styled s(R"(<style>
    div > p { color: red }   div p { font-size: 10px }   h1 + p { font-weight: bold }
    li:first-child { margin-left: 3px }   a:link { font-size: 30px }   a:visited { font-size: 40px }
    [type=x] { margin-top: 4px }   input[type~=y] { margin-top: 6px }   p:hover { color: lime }
    h2, h3 { font-style: italic }   * { letter-spacing: 1px }   div.k#m p { margin-bottom: 2px }
    </style>
    <div class=k id=m><p id=child>x</p><section><p id=desc>y</p></section></div>
    <h1>t</h1><p id=next>z</p><p id=notnext>w</p>
    <ul><li id=l1>a</li><li id=l2>b</li></ul>
    <a id=link href="x.htm">l</a><a id=name name=q>n</a>
    <input id=ix type=x><input id=iy type="a y">
    <h3 id=h3>h</h3>)");
  s.compute();
  EXPECT_TRUE(same(s.of("child").color, 255, 0, 0));
  EXPECT_FALSE(same(s.of("desc").color, 255, 0, 0));  // not a child of the div
  EXPECT_EQ(s.of("desc").fontSize, 10);               // but a descendant
  EXPECT_EQ(s.of("desc").margin[2].value, 2);
  EXPECT_EQ(s.of("next").fontWeight, 700);
  EXPECT_EQ(s.of("notnext").fontWeight, 400);
  EXPECT_EQ(s.of("l1").margin[3].value, 3);
  EXPECT_EQ(s.of("l2").margin[3].value, 0);
  EXPECT_EQ(s.of("link").fontSize, 30);     // unvisited link
  EXPECT_EQ(s.of("name").fontSize, 16);     // no href: not a link
  EXPECT_EQ(s.of("ix").margin[0].value, 4);
  EXPECT_EQ(s.of("iy").margin[0].value, 6);
  EXPECT_TRUE(s.of("h3").italic);
  EXPECT_EQ(s.of("h3").letterSpacing, 1);
  EXPECT_FALSE(same(s.of("notnext").color, 0, 255, 0));  // :hover never applies
}

// Rules are matched against an element only when its ancestors have the
// tags, ids and classes their selectors ask of ancestors: they must be
// found in any case, through class lists split on any blank, past earlier
// siblings' subtrees, and not through siblings.
TEST(Cascade, ManyRulesFindTheirElementsByIdClassAndTag) {
  // Hundreds of ids and classes in one sheet, with names alike but for a
  // character or their case: each element takes its own rules only, through
  // a rule index that grows while the sheet is read.
  std::string css = "<style>", body;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    css += ".k" + n + " { margin-left: " + n + "px } #I" + n + " { margin-right: " + n + "px } ";
    if (i % 37 == 0) body += "<p id=i" + n + " class=\"x K" + n + "\">x</p>";
  }
  css += "p { padding-left: 3px } em { padding-left: 4px }</style>";
  Styled s(css + body + "<em id=em class=k3x>y</em>");
  s.compute();
  for (int i = 0; i < 300; i += 37) {
    const std::string id = "i" + std::to_string(i);
    const ComputedStyle& p = s.of(id.c_str());
    EXPECT_EQ(p.margin[3].value, i) << id;  // by class
    EXPECT_EQ(p.margin[1].value, i) << id;  // by id
    EXPECT_EQ(p.padding[3].value, 3) << id;  // by tag
  }
  EXPECT_EQ(s.of("em").margin[3].value, 0);  // "k3x" is none of them
  EXPECT_EQ(s.of("em").padding[3].value, 4);
}

TEST(Cascade, SelectorsOverAncestorsFindThemHoweverNamed) {
  Styled s("<style>"
           ".OUTER p { margin-left: 1px }   #Box p { margin-right: 2px }   .two em { margin-top: 3px }\n"
           "h1 + div p { margin-bottom: 4px }   .gone p { color: red }   ul > li b { font-size: 30px }\n"
           "div.k#m .n i { font-weight: bold }   .deep span i { letter-spacing: 5px }"
           "</style>"
           "<div class=outer id=BOX><div class=gone><span>g</span></div><p id=p1>x</p></div>"
           "<div class=\"one\ttwo\nthree\"><p><em id=e1>y</em></p></div>"
           "<h1>t</h1><div><section><p id=p2>z</p></section></div><p id=p3>w</p>"
           "<ul><li><span><b id=b1>b</b></span></li></ul><div class=gone></div><p id=p4>v</p>"
           "<div class=k id=m><div class=n><div><i id=i1>i</i></div></div></div>"
           "<div class=deep><span><span></span></span><i id=i2>i</i><span><i id=i3>i</i></span></div>");
  s.compute();
  EXPECT_EQ(s.of("p1").margin[3].value, 1);  // class asked in upper case
  EXPECT_EQ(s.of("p1").margin[1].value, 2);  // id given in upper case
  EXPECT_FALSE(same(s.of("p1").color, 255, 0, 0));  // .gone is a sibling's
  EXPECT_EQ(s.of("e1").margin[0].value, 3);  // classes split on tabs and line ends
  EXPECT_EQ(s.of("p2").margin[2].value, 4);  // the div is after the h1, the p in the div
  EXPECT_NE(s.of("p3").margin[2].value, 4);  // a sibling of the div, not in it
  EXPECT_EQ(s.of("b1").fontSize, 30);
  EXPECT_FALSE(same(s.of("p4").color, 255, 0, 0));
  EXPECT_EQ(s.of("i1").fontWeight, 700);
  EXPECT_EQ(s.of("i2").letterSpacing, 0);  // after a span's subtree, not in it
  EXPECT_EQ(s.of("i3").letterSpacing, 5);
}

TEST(Cascade, StructuralPseudoClassesCountFromEitherEnd) {
  Styled s(R"(<style>
    li:last-child { margin-left: 1px }   li:nth-child(-n+2) { margin-right: 2px }
    li:nth-child(0n+3) { margin-top: 3px }   li:nth-last-child(-n+1) { margin-bottom: 4px }
    li:nth-child(2n) { padding-left: 5px }   b:first-of-type { padding-right: 6px }
    b:nth-last-of-type(-n+1) { padding-top: 7px }   li:nth-child(-2n+0) { padding-bottom: 8px }
    </style>
    <ul><li id=a>a</li><li id=b><b id=b1>x</b><i>y</i><b id=b2>z</b></li><li id=c>c</li><li id=d>d</li></ul>)");
  s.compute();
  struct Case {
    const char* id;
    float marginLeft, marginRight, marginTop, marginBottom, paddingLeft, paddingBottom;
  };
  const Case cases[] = {
      {"a", 0, 2, 0, 0, 0, 0},
      {"b", 0, 2, 0, 0, 5, 0},
      {"c", 0, 0, 3, 0, 0, 0},
      {"d", 1, 0, 0, 4, 5, 0},  // -2n+0 matches no position (n >= 0)
  };
  for (const Case& c : cases) {
    const ComputedStyle& st = s.of(c.id);
    EXPECT_EQ(st.margin[3].value, c.marginLeft) << c.id;
    EXPECT_EQ(st.margin[1].value, c.marginRight) << c.id;
    EXPECT_EQ(st.margin[0].value, c.marginTop) << c.id;
    EXPECT_EQ(st.margin[2].value, c.marginBottom) << c.id;
    EXPECT_EQ(st.padding[3].value, c.paddingLeft) << c.id;
    EXPECT_EQ(st.padding[2].value, c.paddingBottom) << c.id;
  }
  EXPECT_EQ(s.of("b1").padding[1].value, 6);
  EXPECT_EQ(s.of("b2").padding[1].value, 0);
  EXPECT_EQ(s.of("b1").padding[0].value, 0);
  EXPECT_EQ(s.of("b2").padding[0].value, 7);
}

// Siblings alike in tag and attributes share one style, unless a rule that
// could match them looks at their siblings or children.
TEST(Cascade, AlikeSiblingsShareAStyleUnlessARuleLooksAtNeighbours) {
  Styled s(R"(<style>
    .a:first-child { color: red }   .b { color: blue }   .b::after { content: "x" }
    .c + .c { color: green }   .d:empty { color: olive }   .e:not(:last-child) { color: lime }
    .f { color: blue }   .f { margin-left: 1px }   .f:first-child { color: red }
    </style>
    <div><p class=a>1</p><p class=a>2</p></div> <div><p class=b>1</p><p class=b>2</p></div>
    <div><p class=c>1</p><p class=c>2</p></div> <div><p class=d></p><p class=d>x</p></div>
    <div><p class=e>1</p><p class=e>2</p></div> <div><p class=f>1</p><p class=f>2</p></div>)");
  s.compute();
  std::vector<html::Element*> p = s.doc->getElementsByTagName("p");
  ASSERT_EQ(p.size(), 12u);
  const layout::StyleEngine& e = *s.engine;
  struct Case {
    size_t first;
    Color colours[2];
  };
  const Color black = Color::Rgb(0, 0, 0);
  const Case cases[] = {
      {0, {Color::Rgb(255, 0, 0), black}},
      {2, {Color::Rgb(0, 0, 255), Color::Rgb(0, 0, 255)}},
      {4, {black, Color::Rgb(0, 128, 0)}},
      {6, {Color::Rgb(128, 128, 0), black}},
      {8, {Color::Rgb(0, 255, 0), black}},
      {10, {Color::Rgb(255, 0, 0), Color::Rgb(0, 0, 255)}},  // not the first rule of its class
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.StyleOf(p[c.first]).color, c.colours[0]) << c.first;
    EXPECT_EQ(e.StyleOf(p[c.first + 1]).color, c.colours[1]) << c.first + 1;
  }
  EXPECT_EQ(&e.StyleOf(p[2]), &e.StyleOf(p[3]));
  EXPECT_NE(e.PseudoStyle(p[2], layout::PseudoElement::After), nullptr);
  EXPECT_EQ(e.PseudoStyle(p[2], layout::PseudoElement::After), e.PseudoStyle(p[3], layout::PseudoElement::After));
}

// A sibling that takes its twin's style takes the twin's generated content,
// not that of the elements styled in between (inside the twin).
TEST(Cascade, AlikeSiblingsTakeTheirTwinsGeneratedContent) {
  Styled s(R"(<style>
    li.x::before { content: "*" }   span.x::after { content: "!" }   li.y::after { content: "+" }
    </style>
    <ul><li class=x><span class=x>a</span></li><li class=x>b</li><li class=y><span class=x>c</span></li>
    <li class=y>d</li></ul>)");
  s.compute();
  const std::vector<html::Element*> li = s.doc->getElementsByTagName("li");
  const std::vector<html::Element*> span = s.doc->getElementsByTagName("span");
  ASSERT_EQ(li.size(), 4u);
  ASSERT_EQ(span.size(), 2u);
  const layout::StyleEngine& e = *s.engine;
  const auto before = [&](const html::Element* el) { return e.PseudoStyle(el, layout::PseudoElement::Before); };
  const auto after = [&](const html::Element* el) { return e.PseudoStyle(el, layout::PseudoElement::After); };
  for (size_t i : {0, 1}) {
    ASSERT_NE(before(li[i]), nullptr) << i;
    EXPECT_EQ(before(li[i])->content, "*") << i;
    EXPECT_EQ(after(li[i]), nullptr) << i;
  }
  for (size_t i : {2, 3}) {
    EXPECT_EQ(before(li[i]), nullptr) << i;
    ASSERT_NE(after(li[i]), nullptr) << i;
    EXPECT_EQ(after(li[i])->content, "+") << i;
  }
  for (const html::Element* sp : span) {
    EXPECT_EQ(before(sp), nullptr);
    ASSERT_NE(after(sp), nullptr);
    EXPECT_EQ(after(sp)->content, "!");
  }
  // An element of another document has none.
  Styled other("<ul><li class=x>z</li></ul>");
  EXPECT_EQ(before(other.doc->getElementsByTagName("li")[0]), nullptr);
}

// More distinct style= texts than the engine keeps parsed: the styles of
// the elements styled before it lets them go stay theirs.
TEST(Cascade, StylesOutliveTheCacheOfStyleTexts) {
  std::string page = "<body>";
  const int n = 9000;
  for (int i = 0; i < n; ++i)
    page += "<p id=p" + std::to_string(i) + " style=\"margin-left:" + std::to_string(i) + "px\">x</p>";
  Styled s(page);
  s.compute();
  for (int i : {0, 1, 4095, 8191, 8192, n - 1}) {
    const std::string id = "p" + std::to_string(i);
    EXPECT_EQ(s.of(id.c_str()).margin[3].value, i) << id;
  }
}

// A host that hands out one parsed sheet, as the application's hosts do.
struct SharedSheetHost : layout::FixedHost {
  std::shared_ptr<const layout::StyleSheet> sheet;
  std::shared_ptr<const layout::StyleSheet> LoadStyleSheet(const std::string&) override { return sheet; }
};

TEST(Cascade, SheetSharedBetweenDocumentsFollowsEachOnesMedium) {
  auto sheet = std::make_shared<layout::StyleSheet>();
  layout::ParseStyleSheet(R"(p { font-size: 11px }
      @media print { p { color: red } .n::before { content: "P" } }
      @media screen { p { color: blue } }
      .n::after { content: "A" })", sheet.get());
  SharedSheetHost host;
  host.sheet = sheet;
  const char* page = R"(<link rel=stylesheet href="s.css"><p id=p class=n>x</p><p id=q>y</p>)";
  using Type = layout::MediaContext::Type;
  // Screen, print, then screen again: each engine gets the rules of its own medium.
  for (Type type : {Type::Screen, Type::Print, Type::Screen}) {
    auto doc = html::ParseHtmlUtf8(page);
    layout::MediaContext media;
    media.type = type;
    layout::StyleEngine engine(&host, "file:///C:/t/page.htm", media);
    engine.ComputeStyles(*doc, 200);
    const html::Element* p = doc->GetElementById("p");
    const html::Element* q = doc->GetElementById("q");
    EXPECT_EQ(engine.StyleOf(p).fontSize, 11);
    EXPECT_TRUE(type == Type::Print ? same(engine.StyleOf(p).color, 255, 0, 0)
                                    : same(engine.StyleOf(p).color, 0, 0, 255));
    EXPECT_EQ(engine.PseudoStyle(p, layout::PseudoElement::Before) != nullptr, type == Type::Print);
    EXPECT_NE(engine.PseudoStyle(p, layout::PseudoElement::After), nullptr);
    EXPECT_EQ(engine.PseudoStyle(q, layout::PseudoElement::After), nullptr);  // not of the class
  }
}

TEST(Cascade, Shorthands) {
  Styled s(R"(<p id=a style="border: 2px dashed #00f; margin: 1px 2px 3px; padding: 4px 5px;
      font: italic bold 12px/1.5 'Lucida Console', monospace; background: #ff0 url(bg.gif) no-repeat;
      list-style: square inside">x</p><p id=b style="border-top: thick double; border-color: red green">y</p>)");
  s.compute();
  const ComputedStyle& a = s.of("a");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.borderWidth[i], 2);
    EXPECT_EQ(a.borderStyle[i], layout::BorderStyle::Dashed);
    EXPECT_TRUE(same(a.borderColor[i], 0, 0, 255));
  }
  EXPECT_EQ(a.margin[0].value, 1);
  EXPECT_EQ(a.margin[1].value, 2);
  EXPECT_EQ(a.margin[2].value, 3);
  EXPECT_EQ(a.margin[3].value, 2);
  EXPECT_EQ(a.padding[2].value, 4);
  EXPECT_EQ(a.padding[3].value, 5);
  EXPECT_TRUE(a.italic);
  EXPECT_EQ(a.fontWeight, 700);
  EXPECT_EQ(a.fontSize, 12);
  EXPECT_FLOAT_EQ(a.lineHeight, 18);
  EXPECT_EQ(a.fontFamily, "Lucida Console,monospace");
  EXPECT_TRUE(same(a.backgroundColor, 255, 255, 0));
  EXPECT_EQ(a.backgroundImage, "bg.gif");
  EXPECT_EQ(a.backgroundRepeat, 0);
  EXPECT_EQ(a.listType, layout::ListType::Square);
  EXPECT_TRUE(a.listInside);
  const ComputedStyle& b = s.of("b");
  EXPECT_EQ(b.borderWidth[0], 5);
  EXPECT_EQ(b.borderStyle[0], layout::BorderStyle::Double);
  EXPECT_EQ(b.borderWidth[1], 0);  // style none: no width
  EXPECT_TRUE(same(b.borderColor[1], 0, 128, 0));

  // border-radius: one to four corners as margin's sides; the vertical
  // radii after "/" are not kept
  Styled r(R"(<p id=a style="border-radius: 4px">x</p><p id=b style="border-radius: 1px 2px 3px / 9px">y</p>
      <p id=c style="border-radius: 5px; border-top-right-radius: 10% 3px">z</p>)");
  r.compute();
  const float want[3][4] = {{4, 4, 4, 4}, {1, 2, 3, 2}, {5, 10, 5, 5}};
  const char* ids[3] = {"a", "b", "c"};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.of(ids[k]).borderRadius[i].value, want[k][i]) << ids[k] << i;
  EXPECT_EQ(r.of("c").borderRadius[1].unit, layout::Length::Percent);
}

TEST(Cascade, PresentationalAttributesAndTheirRank) {
  Styled s(R"(<style>p.left { text-align: left }</style>
    <body bgcolor="#102030" text="white" link=red>
    <font id=f color="ff0000" size="+2" face="Verdana, Arial">x</font>
    <p id=pc align=center>c</p><p id=pl class=left align=center>l</p>
    <table id=t border=2 cellspacing=5 cellpadding=4 width="80%"><tr><td id=td nowrap valign=top
      bgcolor=silver width=30>x</td><td id=plain class=c>y</td></tr></table>
    <img id=img src=a.gif width=10 height="20%" align=right hspace=3 border=1>
    <hr id=hr size=5 noshade>
    <ol id=ol type=I><li>x</li></ol>)");
  s.compute();
  const ComputedStyle& f = s.of("f");
  EXPECT_TRUE(same(f.color, 255, 0, 0));  // colour without '#'
  EXPECT_EQ(f.fontSize, 24);              // size +2 = 5 = x-large
  EXPECT_EQ(f.fontFamily, "verdana,arial");
  EXPECT_EQ(s.of("pc").textAlign, layout::TextAlign::Center);
  EXPECT_EQ(s.of("pl").textAlign, layout::TextAlign::Left);  // author CSS beats the attribute
  const ComputedStyle& t = s.of("t");
  EXPECT_EQ(t.borderWidth[0], 2);
  EXPECT_EQ(t.borderSpacingH, 5);
  EXPECT_EQ(t.width.unit, layout::Length::Percent);
  EXPECT_EQ(t.width.value, 80);
  const ComputedStyle& td = s.of("td");
  EXPECT_EQ(td.padding[0].value, 4);
  EXPECT_EQ(td.borderWidth[0], 1);  // table border=N gives cells a 1px border
  EXPECT_EQ(td.whiteSpace, layout::WhiteSpace::Nowrap);
  EXPECT_EQ(td.verticalAlign, layout::VAlign::Top);
  EXPECT_TRUE(same(td.backgroundColor, 192, 192, 192));
  EXPECT_EQ(td.width.value, 30);
  // a cell of no hint of its own still takes its table's
  EXPECT_EQ(s.of("plain").padding[0].value, 4);
  EXPECT_EQ(s.of("plain").borderWidth[0], 1);
  const ComputedStyle& img = s.of("img");
  EXPECT_EQ(img.floating, layout::FloatKind::Right);
  EXPECT_EQ(img.margin[3].value, 3);
  EXPECT_EQ(img.borderWidth[2], 1);
  EXPECT_EQ(img.height.unit, layout::Length::Percent);
  EXPECT_EQ(s.of("hr").height.value, 3);
  EXPECT_EQ(s.of("ol").listType, layout::ListType::UpperRoman);
  const ComputedStyle& body = s.engine->StyleOf(s.doc->body());
  EXPECT_TRUE(same(body.backgroundColor, 0x10, 0x20, 0x30));
  EXPECT_TRUE(same(body.color, 255, 255, 255));
}

TEST(Cascade, TablesInheritTheFontOnlyInStandardsMode) {
  const char* body = R"(<div style="font-size:30px; text-align:center"><table><tr><td id=c>x</td></tr></table></div>)";
  Styled quirks(body);
  quirks.compute();
  EXPECT_EQ(quirks.of("c").fontSize, 16);
  EXPECT_EQ(quirks.of("c").textAlign, layout::TextAlign::Left);
  Styled standards(std::string("<!DOCTYPE html>") + body);
  standards.compute();
  EXPECT_EQ(standards.of("c").fontSize, 30);
  Styled strict(std::string(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">)") + body);
  strict.compute();
  EXPECT_EQ(strict.of("c").fontSize, 30);
  Styled old(std::string(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)") + body);
  old.compute();
  EXPECT_EQ(old.of("c").fontSize, 16);
}

TEST(Cascade, LinkedAndImportedSheetsResolveAgainstTheirOwnUrl) {
  Styled s(R"(<link rel="stylesheet" href="css/main.css"><link rel="alternate stylesheet" href="alt.css">
    <p id=a>x</p><p id=b>y</p>)");
  s.host.texts["file:///C:/t/css/main.css"] = "@import url(\"more.css\"); #a { color: red }";
  s.host.texts["file:///C:/t/css/more.css"] = "#a { color: blue; font-size: 21px } #b { color: lime }";
  s.host.texts["file:///C:/t/alt.css"] = "#b { color: red }";
  s.compute();
  EXPECT_TRUE(same(s.of("a").color, 255, 0, 0));  // the importing sheet comes later
  EXPECT_EQ(s.of("a").fontSize, 21);
  EXPECT_TRUE(same(s.of("b").color, 0, 255, 0));  // the alternate sheet is not used
}

// The first <base href> sets the URL sheets resolve against; every element,
// those after it too, takes its style.
TEST(Cascade, BaseHrefResolvesSheetsAndLeavesElementsAfterItStyled) {
  Styled s(R"(<head><base href="css/"><base href="other/"><link rel="stylesheet" href="main.css">
    <style>p { font-size: 19px }</style></head><body><p id=a>x</p><div><p id=b>y</p></div></body>)");
  s.host.texts["file:///C:/t/css/main.css"] = "#a { color: red } #b { color: lime }";
  s.compute();
  EXPECT_TRUE(same(s.of("a").color, 255, 0, 0));
  EXPECT_TRUE(same(s.of("b").color, 0, 255, 0));
  EXPECT_EQ(s.of("a").fontSize, 19);
  EXPECT_EQ(s.of("b").fontSize, 19);
}

// Images a sheet names are found beside the sheet, not beside the page;
// a ::before or ::after keeps the display, position and size it is given.
TEST(Cascade, UrlsOfALinkedSheetAndGeneratedBoxes) {
  Styled s(R"(<link rel="stylesheet" href="css/main.css"><style>#c { background-image: url(img/c.png) }</style>
    <p id=a>x</p><p id=b>y</p><p id=c>z</p>)");
  s.host.texts["file:///C:/t/css/main.css"] =
      "#a { background-image: url(bg.png) } "
      "#a::after { content: url('../_static/caret.svg'); position: absolute; width: 15px; height: 15px } "
      "#b::before { content: ''; display: block; height: 2px; background: #444; float: left } "
      "#b::after { content: url(data:image/svg+xml,<svg/>) 'x'; display: table-cell }";
  s.compute();
  EXPECT_EQ(s.of("a").backgroundImage, "file:///C:/t/css/bg.png");
  EXPECT_EQ(s.of("c").backgroundImage, "file:///C:/t/img/c.png");  // the page's own sheet: against the page
  const html::Element* a = s.doc->GetElementById("a");
  const ComputedStyle* after = s.engine->PseudoStyle(a, layout::PseudoElement::After);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->contentImage, "file:///C:/t/_static/caret.svg");
  EXPECT_EQ(after->content, "");
  EXPECT_EQ(after->display, layout::Display::Block);  // absolute boxes are blocks
  EXPECT_EQ(after->width.value, 15);
  const ComputedStyle* before = s.engine->PseudoStyle(s.doc->GetElementById("b"), layout::PseudoElement::Before);
  ASSERT_TRUE(before);
  EXPECT_TRUE(before->hasContent);
  EXPECT_EQ(before->display, layout::Display::Block);
  EXPECT_EQ(before->floating, layout::FloatKind::Left);
  EXPECT_TRUE(same(before->backgroundColor, 0x44, 0x44, 0x44));
  after = s.engine->PseudoStyle(s.doc->GetElementById("b"), layout::PseudoElement::After);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->contentImage, "data:image/svg+xml,<svg/>");
  EXPECT_EQ(after->content, "x");
  EXPECT_EQ(after->display, layout::Display::Block);  // a table display lays out as a block
}

// The logical sides name the physical ones of left-to-right horizontal
// text: a theme's narrow layout that indents its lists by
// padding-inline-start lays them out so.
TEST(Cascade, LogicalSidesAreThePhysicalOnes) {
  Styled s("<style>ul { padding-inline-start: 1rem; padding-inline-end: 3px; margin-block-start: 5px;"
           " margin-block-end: 6px } blockquote { margin-inline-start: 7px; margin-inline-end: 0;"
           " padding-block-start: 2px; padding-block-end: 4px }</style><ul id=u></ul><blockquote id=q></blockquote>");
  s.compute();
  const ComputedStyle& u = s.of("u");
  EXPECT_EQ(u.padding[3].value, 16);
  EXPECT_EQ(u.padding[1].value, 3);
  EXPECT_EQ(u.margin[0].value, 5);
  EXPECT_EQ(u.margin[2].value, 6);
  const ComputedStyle& q = s.of("q");
  EXPECT_EQ(q.margin[3].value, 7);
  EXPECT_EQ(q.margin[1].value, 0);
  EXPECT_EQ(q.padding[0].value, 2);
  EXPECT_EQ(q.padding[2].value, 4);
}

TEST(Cascade, ImportCyclesAreBounded) {
  Styled s("<link rel=stylesheet href=a.css><p id=a>x</p>");
  s.host.texts["file:///C:/t/a.css"] = "@import 'a.css'; #a { color: red }";
  s.compute();
  EXPECT_TRUE(same(s.of("a").color, 255, 0, 0));
  EXPECT_LE(s.host.requested.size(), 40u);
}

// A host that parses sheets itself (once per conversion): the core takes the
// sheet as it is, without reading its text, and still follows its imports,
// resolved against the sheet's own url.
TEST(Cascade, HostSuppliedSheetsAreUsedAsGivenAndTheirImportsFollowed) {
  struct ParsingHost : layout::FixedHost {
    std::map<std::string, std::shared_ptr<const layout::StyleSheet>> sheets;
    std::vector<std::string> asked;
    std::shared_ptr<const layout::StyleSheet> LoadStyleSheet(const std::string& url) override {
      asked.push_back(url);
      auto it = sheets.find(url);
      return it == sheets.end() ? nullptr : it->second;
    }
  };
  auto sheet = std::make_shared<layout::StyleSheet>();
  const std::string mainCss = "@import url(\"more.css\"); @import 'gone.css' print; #a { color: red }";
  layout::ParseStyleSheet(mainCss, sheet.get());
  EXPECT_EQ(sheet->imports, (std::vector<std::string>{"more.css", "gone.css"}));
  EXPECT_EQ(sheet->sourceBytes, mainCss.size());

  for (int page = 0; page < 2; ++page) {  // one parsed sheet serves every page
    auto doc = html::ParseHtmlUtf8("<link rel=stylesheet href=css/main.css><p id=a>x</p><p id=b>y</p>");
    ParsingHost host;
    host.sheets["file:///C:/t/css/main.css"] = sheet;
    host.texts["file:///C:/t/css/main.css"] = "#a { color: blue }";  // must not be read
    host.texts["file:///C:/t/css/more.css"] = "#a { font-size: 21px } #b { color: lime }";
    layout::StyleEngine engine(&host, "file:///C:/t/page.htm");
    engine.ComputeStyles(*doc, 200);
    EXPECT_TRUE(same(engine.StyleOf(doc->GetElementById("a")).color, 255, 0, 0));
    EXPECT_EQ(engine.StyleOf(doc->GetElementById("a")).fontSize, 21);
    EXPECT_TRUE(same(engine.StyleOf(doc->GetElementById("b")).color, 0, 255, 0));
    EXPECT_EQ(host.asked, (std::vector<std::string>{"file:///C:/t/css/main.css", "file:///C:/t/css/more.css",
                                                    "file:///C:/t/css/gone.css"}));
    // Only the imports the host did not supply are read as text.
    EXPECT_EQ(host.requested, (std::vector<std::string>{"file:///C:/t/css/more.css", "file:///C:/t/css/gone.css"}));
  }
}

TEST(Cascade, ElementsThatWinTheSameDeclarationsShareOneStyleAndNoMore) {
  Styled s(R"(<style>.x { color: blue }</style>
    <div><p class=x id=a>1</p><p class=x id=b>2</p><p class=x id=c align=center>3</p>
         <p class=x id=d style="color: red">4</p><p id=f>6</p></div>
    <div style="font-size: 30px"><p class=x id=e>5</p></div>)");
  s.compute();
  EXPECT_EQ(&s.of("a"), &s.of("b"));
  // What the element adds after the cascade, a style attribute, other
  // rules, another parent: each a style of its own.
  EXPECT_NE(&s.of("c"), &s.of("a"));
  EXPECT_EQ(s.of("c").blockAlign, 1);
  EXPECT_EQ(s.of("a").blockAlign, 0);
  EXPECT_TRUE(same(s.of("d").color, 255, 0, 0));
  EXPECT_TRUE(same(s.of("a").color, 0, 0, 255));
  EXPECT_TRUE(same(s.of("f").color, 0, 0, 0));
  EXPECT_EQ(s.of("e").fontSize, 30);
  EXPECT_EQ(s.of("a").fontSize, 16);
}

TEST(Cascade, BrokenCssRecovers) {
  Styled s(R"(<style>
    p { color: ; font-size: 20px }
    p..bad { color: red }
    p { color: rgb(0, 0 }  p { margin-left: 3px; } }
    @media print { #m { margin-top: 8px } }  @media aural { #m { margin-top: 99px } }
    @font-face { font-family: x; src: url(x.ttf) }
    #q { color: "red"; width: -5px; border-width: 7px }
    div { color: green
    </style><p id=p>x</p><p id=m>y</p><p id=q>z</p><div id=d>w</div>)");
  s.compute();
  EXPECT_EQ(s.of("p").fontSize, 20);
  EXPECT_FALSE(same(s.of("p").color, 255, 0, 0));
  EXPECT_EQ(s.of("m").margin[0].value, 8);
  EXPECT_TRUE(s.of("q").width.IsAuto());
  EXPECT_TRUE(same(s.of("d").color, 0, 128, 0));  // an unclosed block still applies
}

TEST(Css, TokenizerEscapesCommentsAndStrings) {
  auto toks = layout::TokenizeCss("/* c */ .a\\31 b { content: \"q\\\"x\" } #x-1 12.5em 50% url( a b.png ) 'bad\n");
  std::vector<std::string> texts;
  for (auto& t : toks)
    if (t.type != layout::TokType::Whitespace) texts.push_back(t.text);
  ASSERT_GE(texts.size(), 8u);
  EXPECT_EQ(texts[1], "a1b");
  auto sheet = layout::StyleSheet();
  layout::ParseStyleSheet("h1 , .x > p#y[z], a:link {color:red}", &sheet);
  ASSERT_EQ(sheet.rules.size(), 3u);
  EXPECT_EQ(sheet.rules[1].selector.specificity, 0x010101u + 0x100u);  // id, class + attribute, type
  EXPECT_EQ(sheet.rules[2].selector.specificity, 0x000101u);
}

TEST(Css, Colours) {
  Color c;
  EXPECT_TRUE(layout::ParseColor("#abc", &c));
  EXPECT_TRUE(c == Color::Rgb(0xAA, 0xBB, 0xCC));
  EXPECT_TRUE(layout::ParseColor("ABCDEF", &c));
  EXPECT_TRUE(c == Color::Rgb(0xAB, 0xCD, 0xEF));
  EXPECT_TRUE(layout::ParseColor("LightSteelBlue", &c));
  EXPECT_TRUE(layout::ParseColor("rgb(100%, 0, 50%)", &c));
  EXPECT_TRUE(c == Color::Rgb(255, 0, 128));
  // partly transparent: as it shows over white paper
  EXPECT_TRUE(layout::ParseColor("rgba(0, 0, 0, 0.05)", &c));
  EXPECT_TRUE(c == Color::Rgb(242, 242, 242));
  EXPECT_TRUE(layout::ParseColor("rgba(255, 0, 0, 50%)", &c));
  EXPECT_TRUE(c == Color::Rgb(255, 128, 128));
  EXPECT_TRUE(layout::ParseColor("rgba(1, 2, 3, 0)", &c));
  EXPECT_TRUE(c.IsTransparent());
  EXPECT_FALSE(layout::ParseColor("notacolour", &c));
}

TEST(Urls, ResolveAgainstBase) {
  using layout::ResolveUrl;
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm", "img/x.gif"), "file:///C:/a/b/img/x.gif");
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm", "../up.htm#n"), "file:///C:/a/up.htm#n");
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm", "../../../../x.css"), "file:///C:/x.css");
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm#old", "#frag"), "file:///C:/a/b/page.htm#frag");
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm", "/root.htm"), "file:///C:/root.htm");
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm", "http://example.org/x"), "http://example.org/x");
  EXPECT_EQ(ResolveUrl("file:///C:/a/b/page.htm", "sub\\win.htm"), "file:///C:/a/b/sub/win.htm");
  // Deep paths: segments climbed out of, and into again, across many levels.
  std::string deep = "file:///C:", want = "file:///C:";
  for (int i = 0; i < 24; ++i) deep += "/d" + std::to_string(i);
  for (int i = 0; i < 19; ++i) want += "/d" + std::to_string(i);
  EXPECT_EQ(ResolveUrl(deep + "/page.htm", "../../../../../x/../y.htm"), want + "/y.htm");
  std::string up;
  for (int i = 0; i < 30; ++i) up += "../";
  EXPECT_EQ(ResolveUrl(deep + "/page.htm", up + "top.htm"), "file:///C:/top.htm");  // not above the drive
}

// A page's usual links (a file beside it, a place in it) are joined to the
// page's folder directly; links that only look like them take the whole
// parse and come out in the same normal form.
TEST(Urls, PlainLinksAndTheirLookAlikes) {
  struct Case {
    const char *base, *ref, *want;
  } cases[] = {
      {"file:///C:/a/b/page.htm?q#old", "x.htm#id", "file:///C:/a/b/x.htm#id"},
      {"file:///C:/a/b/page.htm?q#old", "#", "file:///C:/a/b/page.htm#"},
      {"file:///C:/a/b/page.htm?q#old", "x.htm#p/q", "file:///C:/a/b/x.htm#p/q"},
      {"file://Srv/share/page.htm", "x.htm", "file://srv/share/x.htm"},
      {"file:///C:/a/b/page.htm", "...", "file:///C:/a/b/..."},
      // look-alikes
      {"file:///C:/a/b/page.htm", "..#x", "file:///C:/a/#x"},
      {"file:///C:/a/b/page.htm", ".", "file:///C:/a/b/"},
      {"file:///C:/a/b/page.htm", "#a#b", "file:///C:/a/b/page.htm#a%23b"},
      {"file:///C:/a/b/page.htm", "#%41", "file:///C:/a/b/page.htm#A"},
      {"file:///C:/a/b/page.htm", "a%41.htm", "file:///C:/a/b/aA.htm"},
      {"file:///C:/a/b/page.htm", "x.htm?q#y", "file:///C:/a/b/x.htm#y"},
      {"file:///C:/a/b/page.htm", "x:y.htm", "x:y.htm"},
      {"file:///C:/a/b/page.htm", " x.htm\t", "file:///C:/a/b/x.htm"},
      {"http://h/a/page.htm", "x.htm#id", "http://h/a/x.htm#id"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout::ResolveUrl(c.base, c.ref), c.want) << c.base << " + " << c.ref;
    EXPECT_EQ(nsLinkResolver(c.base).Resolve(c.ref), c.want) << c.base << " + " << c.ref;
  }
}

}  // namespace
