// style_hints.cpp - HTML's presentational attributes as CSS declarations.
#include "layout/style_internal.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace tw {
namespace layout {

namespace {

// Trims the value, then reads its leading run of digits and dots, keeping at most the first 12
// characters. It adds "px", or "%" when a percent sign follows directly and allowPercent is set.
// For example, " 50% " gives "50%", "120abc" gives "120px", and "abc" or "-5" gives "". Callers
// treat an empty result as "no length".
std::string HtmlLength(std::string_view v, bool allowPercent = true) {
  std::string s = Trim(v);
  size_t i = 0;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
  // With no leading digit or dot there is no number to keep, so the result is empty.
  if (i == 0) return "";
  std::string num = s.substr(0, std::min<size_t>(i, 12));
  // When allowPercent is false, a percent value gives nothing rather than px. So "50%" on a margin
  // attribute is dropped, not read as 50px.
  if (i < s.size() && s[i] == '%') return allowPercent ? num + "%" : "";
  return num + "px";
}

}  // namespace

// Compares after trimming and lowering the case. middle and absmiddle fold into center.
// Vertical-only words such as top give nullptr, which AlignHints then reads as an image's vertical
// alignment.
const char* AlignValue(std::string_view v) {
  std::string a = Lower(Trim(v));
  if (a == "left") return "left";
  if (a == "right") return "right";
  if (a == "center" || a == "middle" || a == "absmiddle") return "center";
  if (a == "justify") return "justify";
  return nullptr;
}

namespace {

// One element's hints as declarations text, in the order they are found.
struct Hints {
  // Held by reference, so the element must outlive the Hints.
  const html::Element& e;
  // Declarations, each ending in ';', in the order the helpers below are called. The whole string
  // forms one declaration block.
  std::string css;

  const html::Attribute* Attr(const char* name) const { return e.FindAttribute(name); }
  // Callers that add several declarations at once join them with ';' themselves. This appends only
  // the final semicolon.
  void Add(const std::string& declarations) {
    css += declarations;
    css += ';';
  }
  // The colour an attribute names as the value of the properties given
  // (nothing when it names none).
  void AddColor(const html::Attribute* a, std::initializer_list<const char*> properties) {
    Color c;
    // A missing attribute, or a value ParseColor rejects, adds nothing.
    if (!a || !ParseColor(std::string(a->value()), &c)) return;
    char hex[8];
    // Writes only red, green and blue as six hex digits, so red gives "#ff0000". hex holds the
    // '#', six digits and the terminator.
    snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
    std::string d;
    // Every listed property gets the same colour, separated by ';'. For example, {"border-color",
    // "background-color"} with red gives "border-color:#ff0000;background-color:#ff0000".
    for (const char* p : properties) d += (d.empty() ? "" : ";") + std::string(p) + ":" + hex;
    Add(d);
  }
  // A length attribute in px (or %, when allowed) as the value of a
  // property; nothing when it holds no number.
  void AddLength(const char* attribute, const char* property, bool allowPercent = true) {
    // An absent attribute, or one whose value starts with no number, adds nothing.
    if (auto* a = Attr(attribute)) {
      std::string l = HtmlLength(a->value(), allowPercent);
      if (!l.empty()) Add(std::string(property) + ":" + l);
    }
  }
};

// The body's text colour and margins.
void BodyHints(Hints& h) {
  // text= becomes the body's colour, which its descendants inherit.
  h.AddColor(h.Attr("text"), {"color"});
  // The margin attributes are read without percentages, so only pixel values count.
  if (auto* a = h.Attr("leftmargin")) h.Add("margin-left:" + HtmlLength(a->value(), false));
  if (auto* a = h.Attr("rightmargin")) h.Add("margin-right:" + HtmlLength(a->value(), false));
  if (auto* a = h.Attr("topmargin")) h.Add("margin-top:" + HtmlLength(a->value(), false));
  if (auto* a = h.Attr("bottommargin")) h.Add("margin-bottom:" + HtmlLength(a->value(), false));
  // marginwidth and marginheight set both sides of their axis. They are added after the
  // single-side attributes, so they come later in the text.
  if (auto* a = h.Attr("marginwidth"))
    h.Add("margin-left:" + HtmlLength(a->value(), false) + ";margin-right:" + HtmlLength(a->value(), false));
  if (auto* a = h.Attr("marginheight"))
    h.Add("margin-top:" + HtmlLength(a->value(), false) + ";margin-bottom:" + HtmlLength(a->value(), false));
}

// <font> and <basefont>: colour, face and size (1 to 7, or relative to 3).
void FontHints(Hints& h) {
  // color= on font and basefont becomes the text colour.
  h.AddColor(h.Attr("color"), {"color"});
  if (auto* a = h.Attr("face")) {
    std::string f;
    // Drops ';', braces and newlines so a face list cannot end the declaration or the block it is
    // parsed into. Commas stay, so "Arial, Helvetica" keeps its fallbacks.
    for (char ch : a->value())
      if (ch != ';' && ch != '{' && ch != '}' && ch != '\n') f += ch;
    h.Add("font-family:" + f);
  }
  if (auto* a = h.Attr("size")) {
    std::string v = Trim(a->value());
    int n = 0, sign = 0;
    size_t i = 0;
    // A leading sign makes the size relative to 3. Without one, sign stays 0 and the number is
    // taken as it is.
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) sign = v[0] == '+' ? 1 : -1, i = 1;
    bool digits = false;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 100) n = n * 10 + (v[i++] - '0'), digits = true;
    // A value with no digits after the sign, such as "+", adds nothing.
    if (digits) {
      // Worked cases: "+2" gives 3+2=5; "-1" gives 2; "5" stays 5; "-9" gives -6, which the clamp
      // raises to 1; "0" and "9" clamp to 1 and 7.
      int size = sign ? 3 + sign * n : n;
      size = std::max(1, std::min(7, size));
      // After the clamp, only indices 1 to 7 are used. They map to the CSS size keywords, and size
      // 7 maps to a fixed 48px.
      static const char* kSizes[] = {"",      "x-small", "small",    "medium",
                                     "large", "x-large", "xx-large", "48px"};
      h.Add(std::string("font-size:") + kSizes[size]);
    }
  }
}

// align: the text's alignment in blocks and cells, a table's or an image's
// float or centring, a rule's side; an image's vertical alignment.
void AlignHints(Hints& h, html::Tag t, const html::Attribute& a) {
  using html::Tag;
  const char* al = AlignValue(a.value());
  // A value that is not horizontal matters only on an image, where it sets vertical alignment.
  // Every other tag ignores it.
  if (!al) {
    if (t != Tag::Img) return;
    std::string av = Lower(Trim(a.value()));
    // top and texttop both become text-top. bottom, baseline and absbottom all become baseline.
    // Any other word adds nothing.
    if (av == "top" || av == "texttop")
      h.Add("vertical-align:text-top");
    else if (av == "bottom" || av == "baseline" || av == "absbottom")
      h.Add("vertical-align:baseline");
    return;
  }
  // Block, heading, caption, legend, table-section, row and cell tags take the horizontal value as
  // text-align.
  switch (t) {
    case Tag::Div:
    case Tag::P:
    case Tag::H1:
    case Tag::H2:
    case Tag::H3:
    case Tag::H4:
    case Tag::H5:
    case Tag::H6:
    case Tag::Caption:
    case Tag::Legend:
    case Tag::Thead:
    case Tag::Tbody:
    case Tag::Tfoot:
    case Tag::Tr:
    case Tag::Td:
    case Tag::Th:
    case Tag::Center:
      h.Add(std::string("text-align:") + al);
      break;
    // A table floats for left or right, and is centred by auto side margins. justify adds nothing.
    case Tag::Table:
      if (!strcmp(al, "left") || !strcmp(al, "right"))
        h.Add(std::string("float:") + al);
      else if (!strcmp(al, "center"))
        h.Add("margin-left:auto;margin-right:auto");
      break;
    // Images and embedded objects float for left or right. Here center means vertical middle, not
    // horizontal centring.
    case Tag::Img:
    case Tag::Object:
    case Tag::Applet:
    case Tag::Embed:
    case Tag::Iframe:
      if (!strcmp(al, "left") || !strcmp(al, "right"))
        h.Add(std::string("float:") + al);
      else if (!strcmp(al, "center"))
        h.Add("vertical-align:middle");
      break;
    // A rule is pushed to one side by an auto margin on the other side. center and justify add
    // nothing, so the user-agent sheet's auto margins still centre it.
    case Tag::Hr:
      if (!strcmp(al, "left"))
        h.Add("margin-left:0;margin-right:auto");
      else if (!strcmp(al, "right"))
        h.Add("margin-left:auto;margin-right:0");
      break;
    // Any other tag ignores align=.
    default:
      break;
  }
}

// <hr>: its height (the size less the two px of its border), solid when
// unshaded, its colour.
void RuleHints(Hints& h) {
  // noshade counts by its presence alone; its value is not read.
  bool noshade = h.Attr("noshade") != nullptr;
  // size counts the whole rule, including the 1px top and bottom borders from the user-agent
  // sheet, so 2 is taken off. size=5 gives height:3px, and size=1 gives height:0px.
  if (auto* a = h.Attr("size")) {
    std::string l = HtmlLength(a->value(), false);
    if (!l.empty()) {
      // l looks like "5px". atof reads the number and stops at "px".
      float px = float(atof(l.c_str()));
      char buf[64];
      // %g drops trailing zeros, so 3.0 is written as "3px".
      snprintf(buf, sizeof buf, "height:%gpx", std::max(0.0f, px - 2));
      h.Add(buf);
    }
  }
  // An unshaded rule gets a solid grey border and fill instead of the sheet's inset border.
  if (noshade) h.Add("border-style:solid;background-color:gray;border-color:gray");
  // Added after the noshade declarations, so color= comes later and paints both the border and the
  // fill.
  h.AddColor(h.Attr("color"), {"border-color", "background-color"});
}

// <table>: its border, cell spacing and border colour; a cell: its table's
// cell padding and border.
void TableHints(Hints& h) {
  // A bare border attribute ("<table border>") or a value with no number means 1px. border="0"
  // gives "0px".
  if (auto* a = h.Attr("border")) {
    std::string v = Trim(a->value());
    std::string l = v.empty() ? "1px" : HtmlLength(v, false);
    if (l.empty()) l = "1px";
    h.Add("border-width:" + l + ";border-style:outset;border-color:gray");
  }
  // cellspacing becomes border-spacing in px. A percentage adds nothing.
  h.AddLength("cellspacing", "border-spacing", false);
  h.AddColor(h.Attr("bordercolor"), {"border-color"});
}
// A cell's padding and border come from its table's attributes, not the cell's own.
void CellHints(Hints& h, const html::Element& table) {
  // cellpadding sets all four sides of every cell's padding.
  if (auto* a = table.FindAttribute("cellpadding")) {
    std::string l = HtmlLength(a->value(), false);
    if (!l.empty()) h.Add("padding:" + l);
  }
  if (auto* a = table.FindAttribute("border")) {
    std::string v = Trim(a->value());
    // Gives each cell a 1px inset border when the table's border is bare or greater than zero.
    // border="2" adds one; border="0", and any value atof reads as 0, do not.
    if (v.empty() || atof(v.c_str()) > 0) h.Add("border:1px inset gray");
  }
}

// A list's or an item's marker type.
void ListHints(Hints& h) {
  auto* a = h.Attr("type");
  if (!a) return;
  std::string_view v = a->value();
  std::string lv = Lower(Trim(v));
  const char* ty = nullptr;
  // The numbering letters are compared with case kept, since "a" and "A" mean different styles.
  // The bullet names are compared in lower case.
  if (v == "1")
    ty = "decimal";
  else if (v == "a")
    ty = "lower-alpha";
  else if (v == "A")
    ty = "upper-alpha";
  else if (v == "i")
    ty = "lower-roman";
  else if (v == "I")
    ty = "upper-roman";
  else if (lv == "disc" || lv == "circle" || lv == "square")
    ty = lv == "disc" ? "disc" : lv == "circle" ? "circle" : "square";
  // A type that matches none of these adds nothing.
  if (ty) h.Add(std::string("list-style-type:") + ty);
}

}  // namespace

// Attribute -> declarations text, in the manner browsers map HTML 4's
// presentational attributes onto CSS.
std::string PresentationalHints(const html::Element& e, const html::Element* table) {
  using html::Tag;
  Tag t = e.tag();
  // Most elements carry no attribute a hint reads, only these (a page's
  // class names, ids and links): a look at each of them, instead of the
  // dozen look-ups below.
  if (!((t == Tag::Td || t == Tag::Th) && table)) {
    bool onlyPlain = true;
    // Stops at the first attribute outside the list. An element with no attributes at all counts
    // as plain and gets empty text.
    for (const html::Attribute& a : e.attributes()) {
      const std::string_view n = a.name();
      if (n != "class" && n != "id" && n != "href" && n != "style" && n != "title" && n != "name") {
        onlyPlain = false;
        break;
      }
    }
    if (onlyPlain) return std::string();
  }
  Hints h{e, std::string()};
  // bgcolor is read on every element that gets this far.
  h.AddColor(h.Attr("bgcolor"), {"background-color"});
  if (auto* a = h.Attr("background")) {
    // background= is read only on body, table, row and cell elements.
    if (t == Tag::Body || t == Tag::Table || t == Tag::Td || t == Tag::Th || t == Tag::Tr) {
      std::string u(a->value());
      std::string esc;
      // Removes double quotes, backslashes and newlines so the value cannot end the quoted url()
      // string. All other characters pass unchanged.
      for (char ch : u)
        if (ch != '"' && ch != '\\' && ch != '\n') esc += ch;
      h.Add("background-image:url(\"" + esc + "\")");
    }
  }
  // The steps below run in a fixed order, and the text records declarations in that order.
  if (t == Tag::Body) BodyHints(h);
  if (t == Tag::Font || t == Tag::Basefont) FontHints(h);
  if (auto* a = h.Attr("align")) AlignHints(h, t, *a);
  // valign is read on cells, rows and row groups, and only its four CSS-compatible words pass.
  if (t == Tag::Td || t == Tag::Th || t == Tag::Tr || t == Tag::Tbody || t == Tag::Thead || t == Tag::Tfoot) {
    if (auto* a = h.Attr("valign")) {
      std::string v = Lower(Trim(a->value()));
      if (v == "top" || v == "middle" || v == "bottom" || v == "baseline") h.Add("vertical-align:" + v);
    }
  }
  if (t == Tag::Td || t == Tag::Th) {
    // nowrap counts by its presence alone; its value is not read.
    if (h.Attr("nowrap")) h.Add("white-space:nowrap");
  }
  // width / height
  bool sized = t == Tag::Img || t == Tag::Table || t == Tag::Td || t == Tag::Th || t == Tag::Hr ||
               t == Tag::Col || t == Tag::Iframe || t == Tag::Object || t == Tag::Applet || t == Tag::Embed ||
               t == Tag::Pre;
  if (sized) {
    // pre reads only height here. hr and table read only width. The other sized tags read both,
    // with percentages allowed.
    if (t != Tag::Pre) h.AddLength("width", "width");
    if (t != Tag::Hr && t != Tag::Table) h.AddLength("height", "height");
  }
  // A row reads height only.
  if (t == Tag::Tr) h.AddLength("height", "height");
  // hspace and vspace become equal pairs of margins, and border becomes a solid border width, all
  // in px only. This border follows the user-agent sheet's "img { border: 0 solid }".
  if (t == Tag::Img) {
    if (auto* a = h.Attr("hspace")) {
      std::string l = HtmlLength(a->value(), false);
      if (!l.empty()) h.Add("margin-left:" + l + ";margin-right:" + l);
    }
    if (auto* a = h.Attr("vspace")) {
      std::string l = HtmlLength(a->value(), false);
      if (!l.empty()) h.Add("margin-top:" + l + ";margin-bottom:" + l);
    }
    if (auto* a = h.Attr("border")) {
      std::string l = HtmlLength(a->value(), false);
      if (!l.empty()) h.Add("border-width:" + l + ";border-style:solid");
    }
  }
  if (t == Tag::Hr) RuleHints(h);
  if (t == Tag::Table) TableHints(h);
  if ((t == Tag::Td || t == Tag::Th) && table) CellHints(h, *table);
  if (t == Tag::Ol || t == Tag::Ul || t == Tag::Li) ListHints(h);
  // wrap on pre counts by its presence alone.
  if (t == Tag::Pre && h.Attr("wrap")) h.Add("white-space:pre-wrap");
  // clear on br: all and both become both, left and right pass through, and any other value adds
  // nothing.
  if (t == Tag::Br)
    if (auto* a = h.Attr("clear")) {
      std::string v = Lower(Trim(a->value()));
      if (v == "all" || v == "both")
        h.Add("clear:both");
      else if (v == "left" || v == "right")
        h.Add("clear:" + v);
    }
  // Empty when no attribute gave a declaration.
  return h.css;
}

}  // namespace layout
}  // namespace tw
