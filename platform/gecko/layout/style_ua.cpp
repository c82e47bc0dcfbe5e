// style_ua.cpp - the user-agent style sheets and the quirks-mode test.
#include "layout/style_internal.h"

namespace tw {
namespace layout {

namespace {

// The user-agent sheet: HTML 4 rendering, with the quirks that help pages
// written for old browsers rely on (tables reset the font size).
const char kUserAgentSheet[] = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, listing, xmp, plaintext, article, aside, footer, header,
hgroup, main, nav, section, figure, figcaption, details, summary, legend { display: block }
li { display: list-item }
head, script, style, title, meta, link, base, param, noscript, noembed, area, map, frameset, frame, iframe,
object, applet, embed, datalist, template, bgsound, basefont, colgroup col { display: none }
/* A hidden field stays hidden whatever the page's sheets say of its form's fields. */
input[type=hidden] { display: none !important }
table { display: table; border-spacing: 2px; border-collapse: separate }
thead { display: table-header-group; vertical-align: middle }
tbody { display: table-row-group; vertical-align: middle }
tfoot { display: table-footer-group; vertical-align: middle }
tr { display: table-row; vertical-align: inherit }
td, th { display: table-cell; vertical-align: inherit; padding: 1px }
th { font-weight: bold; text-align: center }
caption { display: table-caption; text-align: center }
col { display: table-column } colgroup { display: table-column-group }
body { margin: 8px; line-height: normal }
p, dl, multicol { margin: 1em 0 }
blockquote { margin: 1em 40px }
dd { margin-left: 40px }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold }
h2 { font-size: 1.5em; margin: .83em 0; font-weight: bold }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold }
h4 { margin: 1.33em 0; font-weight: bold }
h5 { font-size: .83em; margin: 1.67em 0; font-weight: bold }
h6 { font-size: .67em; margin: 2.33em 0; font-weight: bold }
pre, listing, xmp, plaintext { white-space: pre; font-family: monospace; margin: 1em 0 }
tt, code, kbd, samp { font-family: monospace }
b, strong { font-weight: bold }
i, cite, em, var, dfn, address { font-style: italic }
u, ins { text-decoration: underline }
s, strike, del { text-decoration: line-through }
big { font-size: larger } small { font-size: smaller }
sub { vertical-align: sub; font-size: smaller }
sup { vertical-align: super; font-size: smaller }
center { text-align: center }
ul, ol, dir, menu { margin: 1em 0; padding-left: 40px }
ul, dir, menu { list-style-type: disc }
ol { list-style-type: decimal }
ul ul, ul dir, ul menu, ol ul, dir ul, menu ul { list-style-type: circle }
ul ul ul, ul ul dir, ol ol ul, ol ul ul, ul ol ul { list-style-type: square }
ul ul, ul ol, ol ul, ol ol, ul dl, ol dl, dl ul, dl ol { margin-top: 0; margin-bottom: 0 }
hr { border: 1px inset gray; margin: .5em auto; color: gray; height: 0 }
a:link { color: blue; text-decoration: underline }
a:visited { color: purple; text-decoration: underline }
img { border: 0 solid }
a:link img, a:visited img { border-color: blue }
nobr { white-space: nowrap }
wbr { display: inline }
br { display: inline }
fieldset { margin: 0 2px; padding: .35em .75em .625em; border: 2px groove silver }
input, select, textarea, button { display: inline-block; font: 13.333px Arial, sans-serif; color: black;
  text-align: left; text-indent: 0; text-transform: none; letter-spacing: normal; word-spacing: normal;
  line-height: normal; white-space: pre; vertical-align: baseline; box-sizing: border-box }
input { border: 1px solid #767676; border-radius: 2px; padding: 2px 3px; background-color: white }
input[type=submit], input[type=reset], input[type=button], input[type=file], button {
  border: 1px solid #767676; border-radius: 2px; padding: 2px 7px; background-color: #efefef;
  text-align: center }
input[type=checkbox], input[type=radio] { box-sizing: border-box; width: 13px; height: 13px; padding: 0;
  margin: 3px 3px 3px 4px; border: 1px solid #767676; border-radius: 2px; background-color: white }
input[type=radio] { margin: 3px 3px 0 5px; border-radius: 50% }
input[type=checkbox][checked] { border-color: #0075ff; background: #0075ff url("data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='11' height='11'><path d='M2.5 5.5l2 2.2 4-5' stroke='white' stroke-width='1.8' fill='none'/></svg>") no-repeat }
input[type=radio][checked] { border-color: #0075ff; background: white url("data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='11' height='11'><circle cx='5.5' cy='5.5' r='3.5' fill='%230075ff'/></svg>") no-repeat }
input[type=image] { border: 0; padding: 0; background-color: transparent }
select { border: 1px solid #767676; border-radius: 2px; padding: 0 16px 0 3px; background-color: white }
textarea { font-family: monospace; border: 1px solid #767676; padding: 2px; background-color: white;
  white-space: pre-wrap; vertical-align: text-bottom }
option, optgroup, datalist { display: none }
)CSS";

// Quirks mode (pages without a standards doctype, as most help pages are):
// tables do not inherit the text properties of their surroundings.
const char kQuirksSheet[] = R"CSS(
table { text-align: left; white-space: normal; line-height: normal; font-size: medium; font-weight: normal;
        font-style: normal; font-variant: normal }
)CSS";

}  // namespace

// Parses the sheet on the first call. Later calls, from any document, return the same object. The
// sheet is never deleted, so the reference stays valid for the rest of the process. C++11 static
// initialisation runs the lambda once, even if several threads make the first call together.
const StyleSheet& UserAgentSheet() {
  // Parsed once per process and shared by every document.
  static const StyleSheet* ua = [] {
    auto* sheet = new StyleSheet();
    ParseStyleSheet(kUserAgentSheet, sheet);
    return sheet;
  }();
  return *ua;
}

const StyleSheet& QuirksSheet() {
  // Built the same way as the user-agent sheet: parsed once and kept for the process.
  static const StyleSheet* quirks = [] {
    auto* sheet = new StyleSheet();
    ParseStyleSheet(kQuirksSheet, sheet);
    return sheet;
  }();
  return *quirks;
}

// Full quirks mode from the doctype. No doctype, or a name other than html, means quirks. For
// example, "<!DOCTYPE html>" has empty public and system ids, so it returns false.
bool IsQuirksMode(const html::Document& doc) {
  const html::DocumentType* dt = doc.doctype();
  if (!dt) return true;
  // Lowered so the public-id tests below ignore case.
  std::string pub = Lower(dt->PublicId());
  if (dt->name() != "html") return true;
  // With no public id, only a system id that does not mention w3.org makes the page quirky.
  if (pub.empty())
    return !dt->SystemId().empty() && Lower(dt->SystemId()).find("w3.org") == std::string::npos;
  // Any public id that mentions xhtml is treated as standards mode here.
  if (pub.find("xhtml") != std::string::npos) return false;
  // The strict 4.01 and 4.0 ids begin with exactly these prefixes. Transitional ids carry an extra
  // word before the slashes, so they fall through to the next test.
  if (pub.find("-//w3c//dtd html 4.01//") == 0 || pub.find("-//w3c//dtd html 4.0//") == 0) return false;
  // A transitional or frameset id is quirks only without a system id. With one, it returns false,
  // and IsLimitedQuirksMode decides the rest.
  if (pub.find("transitional") != std::string::npos || pub.find("frameset") != std::string::npos)
    return dt->SystemId().empty();  // 4.01 Transitional with a system id: limited quirks
  return true;                      // HTML 2, 3.2, and other old public ids
}

// Limited quirks mode: XHTML 1.0 Transitional or Frameset always, and HTML 4.01 Transitional or
// Frameset only when a system id is also given.
bool IsLimitedQuirksMode(const html::Document& doc) {
  const html::DocumentType* dt = doc.doctype();
  if (!dt || dt->name() != "html") return false;
  const std::string pub = Lower(dt->PublicId());
  // rfind starting at position 0 can only match at the start, so it works as a starts-with test.
  if (pub.rfind("-//w3c//dtd xhtml 1.0 transitional//", 0) == 0 ||
      pub.rfind("-//w3c//dtd xhtml 1.0 frameset//", 0) == 0)
    return true;
  return !dt->SystemId().empty() && (pub.rfind("-//w3c//dtd html 4.01 transitional//", 0) == 0 ||
                                     pub.rfind("-//w3c//dtd html 4.01 frameset//", 0) == 0);
}

}  // namespace layout
}  // namespace tw
