// media.cpp - media queries.
#include "layout/media.h"

#include <cmath>

namespace tw {
namespace layout {

namespace {

bool IsBlank(const CssToken& t) { return t.type == TokType::Whitespace; }

// A length in CSS px (font-relative units at the initial 16px).
bool LengthPx(const CssToken& t, double* px) {
  // A bare 0 with no unit is the one unitless number taken as a length, so "(min-width: 0)" works;
  // any other plain number fails.
  if (t.type == TokType::Number && t.num == 0) {
    *px = 0;
    return true;
  }
  if (t.type != TokType::Dimension) return false;
  // Each unit's size in CSS px, compared with the token's unit exactly as written, for example
  // "2em" gives 32 and "12pt" gives 16.
  static const struct {
    const char* unit;
    double px;
  } kUnits[] = {{"px", 1},  {"em", 16}, {"rem", 16},       {"ex", 8},         {"pt", 96.0 / 72},
                {"pc", 16}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"q", 96 / 101.6}};
  for (const auto& u : kUnits)
    if (t.text == u.unit) {
      *px = t.num * u.px;
      return true;
    }
  return false;
}

// Converts to dots per inch, for example "2dppx" gives 192 and "1dpcm" gives 2.54.
bool ResolutionDpi(const CssToken& t, double* dpi) {
  if (t.type != TokType::Dimension) return false;
  if (t.text == "dpi")
    *dpi = t.num;
  else if (t.text == "dpcm")
    *dpi = t.num * 2.54;
  else if (t.text == "dppx" || t.text == "x")
    *dpi = t.num * 96;
  else
    return false;
  return true;
}

// `v` compared with the feature's own value `have` by the prefix's rule.
bool Compare(int op, double have, double v) {
  // The tolerance lets a value match at its exact limit, so "(min-width: 600px)" still matches a
  // width of 600 after float rounding.
  const double eps = 1e-6;
  if (op < 0) return have >= v - eps;  // min-
  if (op > 0) return have <= v + eps;  // max-
  return std::fabs(have - v) <= eps;
}

// One "(name: value)" or "(name)" between tokens b and e (inside the parens).
bool FeatureMatches(const std::vector<CssToken>& t, size_t b, size_t e, const MediaContext& m) {
  std::vector<const CssToken*> v;
  for (size_t i = b; i < e; ++i)
    if (!IsBlank(t[i])) v.push_back(&t[i]);
  // Whitespace is dropped first, so "( width : 600px )" reads the same as "(width:600px)".
  if (v.empty() || v[0]->type != TokType::Ident) return false;
  std::string name = v[0]->text;
  // "-webkit-" is stripped before "min-" or "max-", so "-webkit-min-device-pixel-ratio" ends up as
  // a min- test of device-pixel-ratio.
  if (name.compare(0, 8, "-webkit-") == 0) name = name.substr(8);
  int op = 0;
  if (name.compare(0, 4, "min-") == 0)
    op = -1, name = name.substr(4);
  else if (name.compare(0, 4, "max-") == 0)
    op = 1, name = name.substr(4);
  // When either size is unknown (0), every width, height, orientation and aspect-ratio test fails.
  const bool sized = m.width > 0 && m.height > 0;
  // A feature named alone takes no prefix, and monochrome is not in the list, so "(monochrome)"
  // fails.
  if (v.size() == 1) {  // boolean context
    if (op != 0) return false;
    if (name == "width" || name == "height" || name == "aspect-ratio") return sized;
    return name == "color" || name == "orientation" || name == "resolution" || name == "device-pixel-ratio";
  }
  if (v.size() < 3 || v[1]->type != TokType::Colon) return false;
  const CssToken& val = *v[2];
  double x = 0;
  if (name == "width" || name == "height" || name == "device-width" || name == "device-height") {
    if (!sized || !LengthPx(val, &x)) return false;
    // The device- sizes use the same width and height as the viewport ones; the name picks width
    // or height by whether it contains "width".
    return Compare(op, name.find("width") != std::string::npos ? m.width : m.height, x);
  }
  if (name == "orientation") {
    if (!sized || op != 0 || val.type != TokType::Ident) return false;
    // A square viewport counts as portrait.
    return val.text == (m.height >= m.width ? "portrait" : "landscape");
  }
  if (name == "aspect-ratio" || name == "device-aspect-ratio") {
    if (!sized || val.type != TokType::Number) return false;
    double den = 1;
    // "16/9" gives den 9, and a lone number gives den 1; 1280x720 gives 1.777…, which matches 16/9
    // within eps.
    if (v.size() >= 5 && v[3]->type == TokType::Delim && v[3]->text == "/" && v[4]->type == TokType::Number)
      den = v[4]->num;
    if (den <= 0) return false;
    return Compare(op, double(m.width) / m.height, val.num / den);
  }
  if (name == "resolution") return ResolutionDpi(val, &x) && Compare(op, m.dpi, x);
  if (name == "device-pixel-ratio") return val.type == TokType::Number && Compare(op, m.dpi / 96, val.num);
  // Colour is reported as 8 bits, so "(min-color: 4)" matches; monochrome is 0, so
  // "(max-monochrome: 0)" matches.
  if (name == "color") return val.type == TokType::Number && Compare(op, 8, val.num);
  if (name == "monochrome") return val.type == TokType::Number && Compare(op, 0, val.num);
  return false;
}

// One query: [not|only] [type] [and (feature)]... or (feature) [and ...].
bool QueryMatches(const std::vector<CssToken>& t, size_t b, size_t e, const MediaContext& m) {
  // Terms are ANDed into result; expectTerm is set while a type or feature must come next, and
  // first stays true until the first non-blank token.
  bool negate = false, result = true, first = true, expectTerm = true;
  for (size_t i = b; i < e; ++i) {
    const CssToken& k = t[i];
    if (IsBlank(k)) continue;
    // "not" or "only" counts only as the first token; "only" is just skipped.
    if (k.type == TokType::Ident && first && (k.text == "not" || k.text == "only")) {
      negate = k.text == "not";
      first = false;
      continue;
    }
    first = false;
    if (k.type == TokType::Ident && k.text == "and" && !expectTerm) {
      expectTerm = true;
      continue;
    }
    if (!expectTerm) return false;  // "or", a second type...: not understood
    expectTerm = false;
    if (k.type == TokType::Ident) {
      const std::string& type = k.text;
      // Screen fails only under print and print only under screen, so a context of another type
      // passes both.
      if (type == "screen")
        result = result && m.type != MediaContext::Type::Print;
      else if (type == "print")
        result = result && m.type != MediaContext::Type::Screen;
      else if (type != "all")
        result = false;
      continue;
    }
    if (k.type == TokType::LParen) {
      // Finds the matching ")", counting function tokens as openers too; with no match, close
      // stays e and the feature runs to the end.
      size_t close = i + 1;
      for (int depth = 1; close < e; ++close) {
        if (t[close].type == TokType::LParen || t[close].type == TokType::Function)
          ++depth;
        else if (t[close].type == TokType::RParen && --depth == 0)
          break;
      }
      result = result && FeatureMatches(t, i + 1, close, m);
      // The loop's ++i then steps past the ")".
      i = close;
      continue;
    }
    return false;
  }
  // A query ending in "and", or made of "not" alone, fails.
  if (expectTerm && !first) return false;  // "screen and" with nothing after
  return negate ? !result : result;
}

}  // namespace

// Splits the list at top-level commas, and the loop runs to i == e so the last query is closed
// too; the list matches when any query does, and blank queries between commas are skipped.
bool MediaListMatches(const std::vector<CssToken>& t, size_t b, size_t e, const MediaContext& m) {
  bool any = false;
  size_t start = b;
  int depth = 0;
  for (size_t i = b; i <= e; ++i) {
    if (i < e) {
      TokType k = t[i].type;
      if (k == TokType::LParen || k == TokType::Function)
        ++depth;
      else if (k == TokType::RParen && depth > 0)
        --depth;
      if (k != TokType::Comma || depth > 0) continue;
    }
    bool blank = true;
    for (size_t q = start; q < i; ++q)
      if (!IsBlank(t[q])) blank = false;
    if (blank) {
      if (start == b && i == e) return true;  // an empty list
    } else if (QueryMatches(t, start, i, m)) {
      any = true;
    }
    start = i + 1;
  }
  return any;
}

bool MediaListMatches(const std::string& text, const MediaContext& m) {
  std::vector<CssToken> t = TokenizeCss(text, 4096);
  size_t e = t.size();
  while (e > 0 && t[e - 1].type == TokType::End) --e;
  return MediaListMatches(t, 0, e, m);
}

}  // namespace layout
}  // namespace tw
