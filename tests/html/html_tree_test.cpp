// The tree the parser builds from well-formed and malformed pages.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "heap_hooks.h"
#include "internal.h"
#include "parser.h"

using namespace tw::html;

namespace {

// Dump of the body's children, indented from the body's level.
std::string bodyDump(const std::string& html) {
  auto doc = ParseHtmlUtf8(html);
  std::string out;
  Element* body = doc->body();
  if (!body) return "(no body)";
  for (Node* n = body->FirstChild(); n; n = n->NextSibling()) out += DumpTree(*n);
  return out;
}

struct TreeCase {
  const char* name;
  const char* html;
  const char* body;  // expected dump of the body's children
};

const TreeCase kCases[] = {
    {"p closes p and is closed by a block", "<p>a<p>b<div>c</div>d",
     "<p>\n  \"a\"\n<p>\n  \"b\"\n<div>\n  \"c\"\n\"d\"\n"},
    {"li closes li but not across a nested list", "<ul><li>a<li>b<ul><li>c</ul><li>d</ul>",
     "<ul>\n  <li>\n    \"a\"\n  <li>\n    \"b\"\n    <ul>\n      <li>\n        \"c\"\n  <li>\n    \"d\"\n"},
    {"li closes li through a div", "<ul><li><div>a<li>b</ul>",
     "<ul>\n  <li>\n    <div>\n      \"a\"\n  <li>\n    \"b\"\n"},
    {"dt and dd close each other", "<dl><dt>a<dd>b<dt>c</dl>",
     "<dl>\n  <dt>\n    \"a\"\n  <dd>\n    \"b\"\n  <dt>\n    \"c\"\n"},
    {"option and optgroup", "<select><option>a<option>b<optgroup><option>c</select>x",
     "<select>\n  <option>\n    \"a\"\n  <option>\n    \"b\"\n  <optgroup>\n    <option>\n      \"c\"\n\"x\"\n"},
    {"rows and cells close each other, tbody implied",
     "<table><tr><td>a<td>b<tr><th>c</table>after",
     "<table>\n  <tbody>\n    <tr>\n      <td>\n        \"a\"\n      <td>\n        \"b\"\n    <tr>\n"
     "      <th>\n        \"c\"\n\"after\"\n"},
    {"sections close each other",
     "<table><thead><tr><th>h<tbody><tr><td>d<tfoot><tr><td>f</table>",
     "<table>\n  <thead>\n    <tr>\n      <th>\n        \"h\"\n  <tbody>\n    <tr>\n      <td>\n"
     "        \"d\"\n  <tfoot>\n    <tr>\n      <td>\n        \"f\"\n"},
    {"cell without row", "<table><td>y</table>",
     "<table>\n  <tbody>\n    <tr>\n      <td>\n        \"y\"\n"},
    {"text in a table goes in front of it", "<table>x<tr><td>y</table>",
     "\"x\"\n<table>\n  <tbody>\n    <tr>\n      <td>\n        \"y\"\n"},
    {"table parts outside a table are dropped", "<tr><td>h</td></tr>", "\"h\"\n"},
    {"nested table in a cell", "<table><tr><td><table><tr><td>i</table>o</table>",
     "<table>\n  <tbody>\n    <tr>\n      <td>\n        <table>\n          <tbody>\n            <tr>\n"
     "              <td>\n                \"i\"\n        \"o\"\n"},
    {"unclosed elements end with the page", "<p>unclosed <b>bold",
     "<p>\n  \"unclosed \"\n  <b>\n    \"bold\"\n"},
    {"stray end tags are dropped", "</span></div>text</td></table>", "\"text\"\n"},
    {"stray </p> is an empty paragraph", "a</p>b", "\"a\"\n<p>\n\"b\"\n"},
    {"misnested inline closes up to its start and reopens the inner one", "<b><i>x</b>y</i>z",
     "<b>\n  <i>\n    \"x\"\n<i>\n  \"y\"\n\"z\"\n"},
    {"formatting left open carries on into the next paragraph", "<p><font size=2>a<p>b</font>c",
     "<p>\n  <font size=\"2\">\n    \"a\"\n<p>\n  <font size=\"2\">\n    \"b\"\n  \"c\"\n"},
    {"formatting does not reach into table cells", "<b>1<table><tr><td>x</table>2",
     "<b>\n  \"1\"\n  <table>\n    <tbody>\n      <tr>\n        <td>\n          \"x\"\n  \"2\"\n"},
    {"formatting opened in a cell ends with the cell", "<table><tr><td><b>x<td>y</table>z",
     "<table>\n  <tbody>\n    <tr>\n      <td>\n        <b>\n          \"x\"\n      <td>\n"
     "        \"y\"\n\"z\"\n"},
    {"end tag does not cross a block", "<font><p>x</font>y</p>z",
     "<font>\n  <p>\n    \"xy\"\n  \"z\"\n"},
    {"headings close headings", "<h1>a<h2>b</h1>c",
     "<h1>\n  \"a\"\n<h2>\n  \"b\"\n\"c\"\n"},
    {"links do not nest", "<a name=x>1<a href=y>2</a>3",
     "<a name=\"x\">\n  \"1\"\n<a href=\"y\">\n  \"2\"\n\"3\"\n"},
    {"attributes: unquoted, no value, quotes, duplicates, case",
     "<IMG SRC=a.gif ALT='it''s' Border=0 ismap src=\"b.gif\" data-x=\"a>b\">",
     "<img src=\"a.gif\" alt=\"it\" 's'=\"\" border=\"0\" ismap=\"\" data-x=\"a>b\">\n"},
    {"attributes of one tag leave nothing in the next", "<img src=long-name.gif alt=x alt=y><img alt><img src>",
     "<img src=\"long-name.gif\" alt=\"x\">\n<img alt=\"\">\n<img src=\"\">\n"},
    {"void elements take no content", "<br>a<hr>b<input>c<param name=n>d<br/>e",
     "<br>\n\"a\"\n<hr>\n\"b\"\n<input>\n\"c\"\n<param name=\"n\">\n\"d\"\n<br>\n\"e\"\n"},
    {"self-closing syntax on a normal element is ignored", "<div/>a</div>b",
     "<div>\n  \"a\"\n\"b\"\n"},
    {"inside an svg, self-closing elements close", "<svg><path d=\"M0 0\"/><circle r=\"1\"/><g><rect/></g></svg>a<foo/>b",
     "<svg>\n  <path d=\"M0 0\">\n  <circle r=\"1\">\n  <g>\n    <rect>\n\"a\"\n<foo>\n  \"b\"\n"},
    {"script and style are raw text",
     "-<script>if (a<b && c) document.write(\"</p>&amp;\")</script><style>p>a{}</style>x",
     "\"-\"\n<script>\n  \"if (a<b && c) document.write(\\\"</p>&amp;\\\")\"\n<style>\n  \"p>a{}\"\n\"x\"\n"},
    {"unterminated script runs to the end", "-<script>a<b", "\"-\"\n<script>\n  \"a<b\"\n"},
    {"title and textarea decode references but hold no tags",
     "<textarea>\ny&amp;<b></textarea>", "<textarea>\n  \"y&<b>\"\n"},
    {"pre drops its first line break", "<pre>\nx\n</pre>", "<pre>\n  \"x\\n\"\n"},
    {"comments", "a<!-- c -- d -->b<!-->c<!--->d<!bogus>e<?pi x?>f<!-- open",
     "\"a\"\n<!-- c -- d -->\n\"b\"\n<!---->\n\"c\"\n<!---->\n\"d\"\n<!--bogus-->\n\"e\"\n"
     "<!--?pi x?-->\n\"f\"\n<!-- open-->\n"},
    {"unfinished tag at the end is dropped", "a<p class", "\"a\"\n"},
    {"unterminated quoted value drops the tag", "a<a href=\"x>b</a>", "\"a\"\n"},
    {"lone < and </> are text or nothing", "a < b <3 </> c</ d>e",
     "\"a < b <3  c\"\n<!-- d-->\n\"e\"\n"},
    {"unknown elements nest and close by name", "<foo x=1><bar>a</foo>b",
     "<foo x=\"1\">\n  <bar>\n    \"a\"\n\"b\"\n"},
    {"object with params, as contents files have",
     "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
     "<param name=\"Local\" value=\"a.htm\"></object><ul><li>x</ul></ul>",
     "<ul>\n  <li>\n    <object type=\"text/sitemap\">\n      <param name=\"Name\" value=\"A\">\n"
     "      <param name=\"Local\" value=\"a.htm\">\n    <ul>\n      <li>\n        \"x\"\n"},
    {"line ends normalised, NUL replaced", "a\r\nb\rc\0d", "\"a\\nb\\nc\xEF\xBF\xBD" "d\"\n"},
};

class TreeTable : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeTable, BodyMatches) {
  const TreeCase& c = GetParam();
  std::string html(c.html);
  if (std::string(c.name).find("NUL") != std::string::npos) html = std::string("a\r\nb\rc\0d", 8);
  EXPECT_EQ(bodyDump(html), c.body) << c.name << "\ninput: " << c.html;
}

INSTANTIATE_TEST_SUITE_P(Html, TreeTable, ::testing::ValuesIn(kCases));

TEST(HtmlDocument, ImpliedStructureAndHeadContent) {
  auto doc = ParseHtmlUtf8(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
      "<title>T &amp; U</title><meta charset=x><link rel=stylesheet href=s.css>Body text"
      "<meta name=late><body bgcolor=red><body text=blue bgcolor=green>");
  EXPECT_EQ(DumpTree(*doc),
            "<!DOCTYPE html>\n"
            "<html>\n"
            "  <head>\n"
            "    <title>\n"
            "      \"T & U\"\n"
            "    <meta charset=\"x\">\n"
            "    <link rel=\"stylesheet\" href=\"s.css\">\n"
            "  <body bgcolor=\"red\" text=\"blue\">\n"
            "    \"Body text\"\n"
            "    <meta name=\"late\">\n");
  ASSERT_NE(doc->doctype(), nullptr);
  EXPECT_EQ(doc->doctype()->PublicId(), "-//W3C//DTD HTML 4.01 Transitional//EN");
  // A second <body> adds the attributes the first lacked.
  EXPECT_EQ(doc->body()->getAttribute("text"), "blue");
  EXPECT_EQ(doc->body()->getAttribute("bgcolor"), "red");
}

TEST(HtmlDocument, EmptyAndWhitespaceInputsStillHaveHtmlHeadBody) {
  for (const char* in : {"", "   \n", "<!-- only -->", "</html>", "<html>"}) {
    auto doc = ParseHtmlUtf8(in);
    ASSERT_NE(doc->DocumentElement(), nullptr) << in;
    EXPECT_NE(doc->head(), nullptr) << in;
    EXPECT_NE(doc->body(), nullptr) << in;
  }
}

TEST(HtmlDocument, ContentAfterEndOfHtmlStaysInBody) {
  auto doc = ParseHtmlUtf8("<html><body>a</body></html><p>b");
  EXPECT_EQ(DumpTree(*doc->body()), "<body>\n  \"a\"\n  <p>\n    \"b\"\n");
}

TEST(HtmlDocument, FramesetDocumentHasNoBody) {
  auto doc = ParseHtmlUtf8("<html><head></head><frameset cols=*,*><frame src=a><frame src=b></frameset>");
  EXPECT_EQ(doc->body(), nullptr);
  ASSERT_NE(doc->frameset(), nullptr);
  EXPECT_EQ(doc->frameset()->getElementsByTagName("FRAME").size(), 2u);
}

TEST(HtmlDom, NamesAreCaseInsensitiveAndLowerCase) {
  auto doc = ParseHtmlUtf8("<DIV ID=Top CLASS=c><OBJECT><PARAM NAME=Name VALUE=V></OBJECT></DIV>");
  auto objects = doc->getElementsByTagName("OBJECT");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->TagName(), "object");
  EXPECT_EQ(objects[0]->tag(), Tag::Object);
  auto params = objects[0]->getElementsByTagName("Param");
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0]->attributes()[0].name(), "name");
  EXPECT_EQ(params[0]->getAttribute("NAME"), "Name");
  EXPECT_EQ(params[0]->getAttribute("vAlUe"), "V");
  EXPECT_EQ(params[0]->FindAttribute("missing"), nullptr);
  EXPECT_EQ(doc->GetElementById("Top"), objects[0]->ParentElement());
  EXPECT_EQ(doc->GetElementById("top"), nullptr);  // ids are case-sensitive
}

TEST(HtmlDom, AttributeNamesKeepTheirOwnTextAndShareIt) {
  // Names of one length, first and last letter (remembered in one place)
  // in turns, with tag names and new names between them.
  std::string html;
  const char* names[] = {"xay", "xby", "title", "xay", "xcy", "data-k", "xby", "style", "xcy", "data-q"};
  for (int i = 0; i < 4; ++i) {
    html += "<p";
    for (int k = 0; k < 10; ++k) html += std::string(" ") + names[(k + i) % 10] + "=" + std::to_string(k);
    html += ">x</p>";
  }
  auto doc = ParseHtmlUtf8(html);
  std::vector<Element*> ps = doc->getElementsByTagName("p");
  ASSERT_EQ(ps.size(), 4u);
  std::map<std::string, const char*> shared;
  for (int i = 0; i < 4; ++i) {
    // (a repeated name keeps its first value only)
    std::vector<std::string> want;
    for (int k = 0; k < 10; ++k)
      if (std::find(want.begin(), want.end(), names[(k + i) % 10]) == want.end()) want.push_back(names[(k + i) % 10]);
    ASSERT_EQ(ps[i]->attributes().size(), want.size()) << i;
    for (size_t k = 0; k < want.size(); ++k) {
      const std::string_view name = ps[i]->attributes()[k].name();
      EXPECT_EQ(name, want[k]) << i << " " << k;
      auto at = shared.emplace(want[k], name.data()).first;
      EXPECT_EQ(at->second, name.data()) << want[k];
    }
  }
}

TEST(HtmlDom, EveryKnownTagByItsNameInAnyCaseAndNothingElse) {
  for (int i = 1; i < static_cast<int>(Tag::Count_); ++i) {
    const Tag tag = static_cast<Tag>(i);
    std::string name(TagNameOf(tag));
    EXPECT_EQ(TagFromName(name), tag) << name;
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(c - 32 * (c >= 'a')); });
    EXPECT_EQ(TagFromName(name), tag) << name;
    // One letter more or less, or another last letter, names no known tag
    // unless it names that other one.
    for (const std::string& other : {name + "x", name.substr(0, name.size() - 1), name.substr(0, name.size() - 1) + "7"})
      if (TagFromName(other) != Tag::Unknown) {
        EXPECT_EQ(TagNameOf(TagFromName(other)).size(), other.size()) << other;
      }
  }
  for (const char* unknown : {"", "h7", "hx", "abbrx", "blockquotes", "1a", "-", "custom-element", "\xC3\xA9"})
    EXPECT_EQ(TagFromName(unknown), Tag::Unknown) << unknown;
  auto doc = ParseHtmlUtf8("<Blockquote><H6>x</H6><Figcaption>y</Figcaption><my-tag>z</my-tag></Blockquote>");
  auto all = doc->body()->getElementsByTagName("*");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]->tag(), Tag::Blockquote);
  EXPECT_EQ(all[1]->tag(), Tag::H6);
  EXPECT_EQ(all[2]->tag(), Tag::Figcaption);
  EXPECT_EQ(all[3]->tag(), Tag::Unknown);
  EXPECT_EQ(all[3]->TagName(), "my-tag");
}

TEST(HtmlDom, AnchorsByIdOrName) {
  auto doc = ParseHtmlUtf8("<a name=one>1</a><h2 id=two>2</h2><a name=two>x</a><p id=three>"
                           "<a name=four></a>");
  EXPECT_EQ(doc->FindAnchor("one")->tag(), Tag::A);
  EXPECT_EQ(doc->FindAnchor("two")->tag(), Tag::H2);  // an id wins over a name
  EXPECT_EQ(doc->FindAnchor("four")->ParentElement()->Id(), "three");
  EXPECT_EQ(doc->FindAnchor("five"), nullptr);
  EXPECT_EQ(doc->FindAnchor(""), nullptr);
  EXPECT_EQ(doc->GetElementsByName("two").size(), 1u);
  // The id index follows changes.
  doc->FindAnchor("one")->SetAttribute("ID", "new");
  EXPECT_EQ(doc->GetElementById("new"), doc->FindAnchor("one"));
}

TEST(HtmlDom, AttributeValuesSurviveEditsAndGrowth) {
  auto doc = ParseHtmlUtf8("<p a=1 b=two>x</p><p c=3>y</p>");
  Element* p = doc->body()->FirstChild()->AsElement();
  Element* q = p->NextSibling()->AsElement();
  const std::string longValue(5000, 'v');
  p->SetAttribute("B", longValue);          // replaces, keeps its place
  p->SetAttribute("a", p->getAttribute("a"));  // its own value
  for (int i = 0; i < 20; ++i) p->SetAttribute("n" + std::to_string(i), std::to_string(i * i));
  q->SetAttribute("c", p->getAttribute("b"));  // another element's value
  ASSERT_EQ(p->attributes().size(), 22u);
  EXPECT_EQ(p->attributes()[1].name(), "b");
  EXPECT_EQ(p->getAttribute("a"), "1");
  EXPECT_EQ(p->getAttribute("b"), longValue);
  EXPECT_EQ(p->getAttribute("n19"), "361");
  EXPECT_EQ(q->getAttribute("c"), longValue);
  p->SetAttribute("b", "");
  EXPECT_TRUE(p->hasAttribute("b"));
  EXPECT_EQ(q->getAttribute("c"), longValue);
}

TEST(HtmlDom, TreeWalkAndEdits) {
  auto doc = ParseHtmlUtf8("<div><p>a<b>b</b></p>c</div><span>d</span>");
  Element* body = doc->body();
  std::string order;
  for (Node* n = body->FirstChild(); n; n = n->NextInTree(body))
    order += n->IsText() ? std::string(n->AsText()->data()) : std::string(n->AsElement()->TagName()) + ",";
  EXPECT_EQ(order, "div,p,ab,bcspan,d");
  EXPECT_EQ(body->TextContent(), "abcd");
  Element* div = body->FirstChild()->AsElement();
  Element* span = div->NextSibling()->AsElement();
  EXPECT_EQ(div->FirstChild()->NextSkippingChildren(body), div->LastChild());
  // Moving a node, and refusing a cycle.
  body->InsertBefore(span, div);
  EXPECT_EQ(body->FirstChild(), span);
  EXPECT_EQ(span->NextSibling(), div);
  div->FirstChild()->AppendChild(div);  // would put div inside itself: ignored
  EXPECT_EQ(div->Parent(), body);
  body->RemoveChild(span);
  EXPECT_EQ(span->Parent(), nullptr);
  EXPECT_EQ(body->FirstChild(), div);
  EXPECT_EQ(div->PreviousSibling(), nullptr);
}

// Deep nesting and long runs of tags must neither overflow the stack nor
// take quadratic time, in parsing, walking and destruction. The tree stops
// growing deeper at 512 elements: what opens deeper goes beside the element
// opened before it, while text and void elements stay in the element left
// open last.
TEST(HtmlDom, DeepNestingIsSafe) {
  const int kDepth = 100000;
  std::string html;
  for (int i = 0; i < kDepth; ++i) html += "<div>";
  html += "x<br>";
  for (int i = 0; i < kDepth; ++i) html += "</span>";  // stray
  html += "<b><table>";
  for (int i = 0; i < kDepth; ++i) html += "<i>";
  for (int i = 0; i < kDepth; ++i) html += "</b>";  // b is outside the table's scope
  auto doc = ParseHtmlUtf8(html);
  size_t deepest = 0;
  Node* text = nullptr;
  for (Node* n = doc->body(); n; n = n->NextInTree(doc->body())) {
    size_t depth = 0;
    for (Node* p = n; p != doc.get(); p = p->Parent()) ++depth;
    deepest = std::max(deepest, depth);
    if (n->IsText() && n->AsText()->data() == "x") text = n;
  }
  EXPECT_EQ(deepest, size_t(512 + 1));  // html, body, 510 divs, then a leaf
  ASSERT_NE(text, nullptr);
  Element* last = text->Parent()->AsElement();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->TagName(), "div");
  ASSERT_NE(last->LastChild()->AsElement(), nullptr);
  EXPECT_EQ(last->LastChild()->AsElement()->TagName(), "br");
  size_t sideBySide = 0;
  for (Node* c = last->Parent()->FirstChild(); c; c = c->NextSibling())
    sideBySide += c->AsElement() && c->AsElement()->TagName() == "div";
  EXPECT_EQ(sideBySide, size_t(kDepth - 509));  // the 510th div and every one after it
  EXPECT_EQ(doc->body()->TextContent(), "x");
  EXPECT_EQ(doc->getElementsByTagName("i").size(), size_t(kDepth));
  size_t count = 0;
  for (Node* n = doc.get(); n; n = n->NextInTree(doc.get())) ++count;
  EXPECT_EQ(count, doc->NodeCount());
  doc.reset();  // destruction is flat
}

// Formatting elements carried on from paragraph to paragraph are copied;
// a page made to copy a long list at every few bytes must not make the
// tree grow far beyond the page's own size.
TEST(HtmlDom, ReopenedFormattingIsBounded) {
  std::string html = "<p>";
  for (int i = 0; i < 20000; ++i) html += "<font color=c" + std::to_string(i) + ">";
  for (int i = 0; i < 100000; ++i) html += "<p>x";
  auto doc = ParseHtmlUtf8(html);
  EXPECT_LT(doc->NodeCount(), size_t(100000) * 2 + 20000 + 100000 + html.size() / 8 + 100);
  // Ordinary reopening still happens.
  auto small = ParseHtmlUtf8("<p><font color=red>a<p>b");
  EXPECT_EQ(small->getElementsByTagName("font").size(), 2u);
  // A closed <b> reopened paragraph after paragraph above thousands of open
  // ones: whether it is open was a search through all of them at every
  // token (quadratic; this page took seconds).
  std::string many(20000 * 3, ' ');
  for (int i = 0; i < 20000; ++i) many.replace(size_t(i) * 3, 3, "<b>");
  for (int i = 0; i < 40000; ++i) many += "<p><b>x<p>y";
  auto reopened = ParseHtmlUtf8(many);
  Element* first = nullptr;
  for (Node* n = reopened->body(); n && !first; n = n->NextInTree(reopened->body()))
    if (n->IsText() && n->AsText()->data() == "y") first = n->Parent()->AsElement();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TagName(), "b");  // carried on into the next paragraph
}

// A walk that gives the document up frees the memory of what it passed,
// and nothing it may still read: the node it is at, its ancestors, and
// every node after it in document order, with their attributes and texts,
// whatever order the nodes were made in (stray text in a table goes before
// the table, misnested tags are moved, a node moved by hand, a text grown
// late).
TEST(HtmlDom, TreeWalkReleaseFreesOnlyWhatTheWalkPassed) {
  std::string html = "<!DOCTYPE html><body><div id=top class=c>";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    html += "<table class=t><tr><td title=\"cell " + n + "\">text of cell " + n + "</td></tr>stray " + n +
            "</table>";
    if (i % 7 == 0) html += "<!-- a comment long enough to keep its text on the heap, number " + n + " -->";
    if (i % 11 == 0) html += "<b>x<p>y</b>z</p>";
  }
  html += "</div>";
  auto doc = ParseHtmlUtf8(html);
  Element* body = doc->body();
  Element* div = body->FirstChild()->AsElement();
  ASSERT_TRUE(div && div->FirstChild() && div->FirstChild()->IsText());
  div->FirstChild()->AsText()->AppendData(std::string(3000, 'g'));  // "stray 0", grown in the newest chunk
  body->AppendChild(div->FirstChild()->NextSibling());              // the first table, made early, goes last
  ASSERT_TRUE(body->LastChild()->AsElement() && body->LastChild()->AsElement()->is(Tag::Table));

  auto held = [&](const Node* m) {
    if (!doc->HoldsMemory(m)) return false;
    if (const Element* e = m->AsElement()) {
      if (!e->attributes().empty() && !doc->HoldsMemory(e->attributes().begin())) return false;
      for (const Attribute& a : e->attributes())
        if (!a.value().empty() && !doc->HoldsMemory(a.value().data())) return false;
    } else if (const Text* t = m->AsText()) {
      if (!t->data().empty() && !doc->HoldsMemory(t->data().data())) return false;
    }
    return true;
  };
  std::vector<const Node*> order;  // the tree in document order
  for (const Node* n = doc->FirstChild(); n; n = n->NextInTree(doc.get())) order.push_back(n);

  TreeWalkRelease release(*doc);
  size_t at = 0, checks = 0;
  for (const Node* n = doc->FirstChild(); n;) {
    release.Reached(n);
    while (order[at] != n) ++at;
    if (at % 97 == 0 || at + 1 == order.size()) {
      ++checks;
      for (const Node* a = n; a != doc.get(); a = a->Parent())
        ASSERT_TRUE(held(a)) << "an ancestor, at " << at;
      for (size_t m = at; m < order.size(); ++m) ASSERT_TRUE(held(order[m])) << "node " << m << ", at " << at;
    }
    // A table in five is skipped whole, as a reader skips what is not shown.
    const Element* e = n->AsElement();
    n = e && e->is(Tag::Table) && at % 5 == 0 ? n->NextSkippingChildren(doc.get()) : n->NextInTree(doc.get());
  }
  EXPECT_GT(checks, 100u);
  // Held at the end: the ancestors, the table moved last, the newest chunk.
  size_t stillHeld = 0;
  for (const Node* n : order) stillHeld += doc->HoldsMemory(n);
  EXPECT_LT(stillHeld, order.size() / 10);
  EXPECT_GT(release.ReleasedBytes(), size_t(500000));
}

// The chunks a long document's walk gives up go back to the system as it
// walks, not into the heap's keeping for blocks of their size: nothing
// made meanwhile would take them all. A shorter one's stay kept.
TEST(HtmlDom, TreeWalkReleaseGivesALongDocumentsChunksBackToTheSystem) {
  const std::string text(200, 'w');
  for (int paragraphs : {8000, 50000}) {
    std::string html = "<body>";
    for (int i = 0; i < paragraphs; ++i) html += "<p title=\"p" + std::to_string(i) + "\">" + text + "</p>";
    auto doc = ParseHtmlUtf8(html);
    tw::heap::ReleaseKeptBlocks();  // (what was kept before)
    size_t released = 0;
    {
      TreeWalkRelease release(*doc);
      for (const Node* n = doc->FirstChild(); n; n = n->NextInTree(doc.get())) release.Reached(n);
      released = release.ReleasedBytes();
    }
    const unsigned long long kept = tw::heap::ReleaseKeptBlocks();
    if (paragraphs > 10000) {
      EXPECT_GT(released, size_t(10) << 20);
      // what the walk gave since its last give-back, and its own list
      EXPECT_LT(kept, 3u << 20);
    } else {
      EXPECT_GT(released, size_t(1) << 20);
      EXPECT_LT(released, size_t(8) << 20);
      EXPECT_GT(kept, released / 2);
    }
  }
}

size_t WorkingSet() {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return pmc.WorkingSetSize;
}

// A long input's memory goes, in whole pages, as the parse reads it: the
// part read leaves the working set, the rest stays as it was; a short
// input keeps its memory.
TEST(HtmlParse, ReadInputGoesAsALongPageIsParsed) {
  std::string input(8u << 20, 'x');
  for (size_t i = 0; i < input.size(); i += 4096) input[i] = char('a' + i / 4096 % 26);
  detail::ReadInputRelease release(input);
  const size_t before = WorkingSet();
  release.Reached(1000);  // less than a step: nothing yet
  EXPECT_EQ(release.ReleasedBytes(), 0u);
  release.Reached(6u << 20);
  EXPECT_GT(release.ReleasedBytes(), (6u << 20) - 8192);
  EXPECT_LE(release.ReleasedBytes(), 6u << 20);
  EXPECT_LT(WorkingSet() + (4u << 20), before);
  const size_t kept = (6u << 20) + 4096;  // past the last page given
  for (size_t i = kept - kept % 4096; i < input.size(); i += 4096) ASSERT_EQ(input[i], char('a' + i / 4096 % 26));
  EXPECT_EQ(input.back(), 'x');

  std::string shortInput(900u << 10, 'y');
  detail::ReadInputRelease none(shortInput);
  none.Reached(shortInput.size());
  EXPECT_EQ(none.ReleasedBytes(), 0u);

  // A long page parsed so reads whole to its end.
  std::string html = "<body>";
  for (int i = 0; i < 20000; ++i)
    html += "<p title=\"t" + std::to_string(i) + "\">text " + std::to_string(i) + std::string(60, '.') + "</p>";
  auto doc = ParseHtmlUtf8(html);
  int i = 0;
  for (Node* n = doc->body()->FirstChild(); n; n = n->NextSibling(), ++i) {
    const Element* p = n->AsElement();
    ASSERT_TRUE(p && p->is(Tag::P)) << i;
    ASSERT_EQ(p->getAttribute("title"), "t" + std::to_string(i));
    ASSERT_EQ(p->FirstChild()->AsText()->data(), "text " + std::to_string(i) + std::string(60, '.'));
  }
  EXPECT_EQ(i, 20000);
}

}  // namespace
