// css.cpp - tokenizer and parser of style sheets (CSS Syntax, forgiving).
#include "layout/css.h"
#include "layout/media.h"
#include "text/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace tw {
namespace layout {

namespace {

// Any byte of 0x80 or above counts as a name start, so each byte of a multi-byte UTF-8 character
// is accepted on its own and non-ASCII text passes into names unchanged.
bool IsNameStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
// Digits and '-' may continue a name but not start one; StartsIdent handles a leading '-'
// separately.
bool IsName(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHex(unsigned char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Exactly the five bytes CSS treats as white space; vertical tab is not among them.
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A character of an escape; a zero is U+FFFD, as CSS reads it.
void AppendUtf8(std::string& s, uint32_t cp) { text::AppendUtf8(s, cp == 0 ? U'\uFFFD' : char32_t(cp)); }

// ASCII-only lowering: adding 32 maps 'A' (65) to 'a' (97), and bytes of 0x80 or above keep their
// value, so non-ASCII letters keep their case.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

// Reads the text left to right with one cursor; each call to Next produces one token and moves
// pos_ forward, never back, so Next always terminates at the end of the text.
class Tokenizer {
 public:
  Tokenizer(const std::string& t) : s_(t), n_(t.size()) {}

  // A backslash is an escape only when some character follows it and that character is not a line
  // break; a backslash as the last byte fails the bounds test.
  bool ValidEscape(size_t p) const {
    return p + 1 < n_ && s_[p] == '\\' && s_[p + 1] != '\n' && s_[p + 1] != '\r' && s_[p + 1] != '\f';
  }
  // A leading '-' starts an identifier only when a name start, a second '-' or an escape follows,
  // so "-x" and "--x" are identifiers while "-5" is not and is left for StartsNumber.
  bool StartsIdent(size_t p) const {
    if (p >= n_) return false;
    unsigned char c = s_[p];
    if (c == '-') {
      if (p + 1 >= n_) return false;
      unsigned char d = s_[p + 1];
      return IsNameStart(d) || d == '-' || ValidEscape(p + 1);
    }
    return IsNameStart(c) || ValidEscape(p);
  }
  // A sign needs a digit, or a dot and then a digit, after it: "+5" and "-.5" start numbers, "+."
  // and "-x" do not; a bare "." needs a digit right after it.
  bool StartsNumber(size_t p) const {
    if (p >= n_) return false;
    unsigned char c = s_[p];
    if (c == '+' || c == '-') {
      if (p + 1 < n_ && IsDigit(s_[p + 1])) return true;
      return p + 2 < n_ && s_[p + 1] == '.' && IsDigit(s_[p + 2]);
    }
    if (c == '.') return p + 1 < n_ && IsDigit(s_[p + 1]);
    return IsDigit(c);
  }
  // Expects pos_ just past the backslash. Up to six hex digits form a code point, so "\41 B"
  // yields "A" then "B"; any other character is copied as is; at the end of input the result is
  // U+FFFD.
  void ConsumeEscape(std::string& out) {
    // at the char after '\'
    if (pos_ >= n_) {
      AppendUtf8(out, 0xFFFD);
      return;
    }
    if (IsHex(s_[pos_])) {
      uint32_t cp = 0;
      int k = 0;
      while (k < 6 && pos_ < n_ && IsHex(s_[pos_])) {
        char c = s_[pos_++];
        // OR-ing 0x20 folds an uppercase hex letter to lowercase before subtracting, so 'F'
        // becomes 'f' and gives 15.
        cp = cp * 16 + (IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
        ++k;
      }
      // One white space character after a hex escape belongs to the escape and is eaten; CR LF
      // counts as one, so both bytes go.
      if (pos_ < n_ && IsSpace(s_[pos_])) {
        if (s_[pos_] == '\r' && pos_ + 1 < n_ && s_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
      }
      AppendUtf8(out, cp);
    } else {
      out += s_[pos_++];
    }
  }
  std::string ConsumeName() {
    std::string out;
    while (pos_ < n_) {
      unsigned char c = s_[pos_];
      if (IsName(c)) {
        out += char(c);
        ++pos_;
      } else if (ValidEscape(pos_)) {
        ++pos_;
        ConsumeEscape(out);
      } else
        break;
    }
    return out;
  }
  // Precondition: StartsNumber(pos_) is true, since the first byte is read without a bounds check.
  // Integer part, fraction and exponent are taken in that order.
  double ConsumeNumber() {
    size_t start = pos_;
    if (s_[pos_] == '+' || s_[pos_] == '-') ++pos_;
    while (pos_ < n_ && IsDigit(s_[pos_])) ++pos_;
    if (pos_ + 1 < n_ && s_[pos_] == '.' && IsDigit(s_[pos_ + 1])) {
      ++pos_;
      while (pos_ < n_ && IsDigit(s_[pos_])) ++pos_;
    }
    // The exponent is taken only when a digit follows "e" and its optional sign, so "2em" leaves
    // "em" as a unit while "1e3px" reads 1000 with unit "px".
    if (pos_ + 1 < n_ && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      size_t p = pos_ + 1;
      if (p < n_ && (s_[p] == '+' || s_[p] == '-')) ++p;
      if (p < n_ && IsDigit(s_[p])) {
        pos_ = p;
        while (pos_ < n_ && IsDigit(s_[pos_])) ++pos_;
      }
    }
    // The cursor has already moved past every digit; only the first 64 bytes go to strtod, which
    // bounds the temporary string for very long digit runs.
    std::string num = s_.substr(start, std::min<size_t>(pos_ - start, 64));
    double v = strtod(num.c_str(), nullptr);
    // Values are clamped to ±1e9, so an overflow such as "1e999", which strtod returns as
    // infinity, becomes 1e9.
    if (!(v > -1e9)) v = -1e9;  // also catches NaN
    if (v > 1e9) v = 1e9;
    return v;
  }
  // Expects pos_ just past the opening quote. An unescaped line break makes the token Bad and is
  // left unconsumed, so the next token is white space; reaching the end of input without a closing
  // quote still yields a String with the text read so far.
  void ConsumeString(char quote, CssToken& t) {
    t.type = TokType::String;
    while (pos_ < n_) {
      char c = s_[pos_];
      if (c == quote) {
        ++pos_;
        return;
      }
      if (c == '\n' || c == '\r' || c == '\f') {
        t.type = TokType::Bad;
        return;
      }
      // A backslash at the very end is dropped, and backslash plus line break is a line
      // continuation that adds nothing to the text.
      if (c == '\\') {
        if (pos_ + 1 >= n_) {
          ++pos_;
          continue;
        }
        if (s_[pos_ + 1] == '\n' || s_[pos_ + 1] == '\r' || s_[pos_ + 1] == '\f') {
          pos_ += 2;
          continue;
        }
        ++pos_;
        ConsumeEscape(t.text);
        continue;
      }
      t.text += c;
      ++pos_;
    }
  }
  // Reads an unquoted url( ... ) up to and including its ')'. Leading white space is skipped and
  // trailing white space is allowed only right before ')'.
  void ConsumeUrl(CssToken& t) {
    t.type = TokType::Url;
    while (pos_ < n_ && IsSpace(s_[pos_])) ++pos_;
    while (pos_ < n_) {
      char c = s_[pos_];
      if (c == ')') {
        ++pos_;
        return;
      }
      if (IsSpace(c)) {
        while (pos_ < n_ && IsSpace(s_[pos_])) ++pos_;
        if (pos_ < n_ && s_[pos_] == ')') {
          ++pos_;
          return;
        }
        break;
      }
      // A quote, '(', white space in the middle or an invalid escape makes the url Bad; the loop
      // breaks out to the recovery below.
      if (c == '"' || c == '\'' || c == '(') break;
      if (c == '\\') {
        if (ValidEscape(pos_)) {
          ++pos_;
          ConsumeEscape(t.text);
          continue;
        }
        break;
      }
      t.text += c;
      ++pos_;
    }
    // bad url: skip to ')'
    t.type = TokType::Bad;
    while (pos_ < n_ && s_[pos_] != ')') ++pos_;
    // Consumes the ')' too, so the Bad token covers the whole malformed url and parsing resumes
    // after it.
    if (pos_ < n_) ++pos_;
  }

  // Returns false only at the end of the text, with t.type set to End. The order of checks
  // matters: '#' before numbers, numbers before identifiers so "-5" is a number, and "-->" before
  // identifiers because StartsIdent would also accept it.
  bool Next(CssToken& t) {
    // Reset so that text, num and hashIsId from the previous token never leak into this one.
    t = CssToken();
    // comments
    while (pos_ + 1 < n_ && s_[pos_] == '/' && s_[pos_ + 1] == '*') {
      size_t e = s_.find("*/", pos_ + 2);
      pos_ = e == std::string::npos ? n_ : e + 2;
    }
    if (pos_ >= n_) {
      t.type = TokType::End;
      return false;
    }
    unsigned char c = s_[pos_];
    if (IsSpace(c)) {
      while (pos_ < n_ && IsSpace(s_[pos_])) ++pos_;
      t.type = TokType::Whitespace;
      return true;
    }
    if (c == '"' || c == '\'') {
      ++pos_;
      ConsumeString(char(c), t);
      return true;
    }
    if (c == '#') {
      // A '#' not followed by a name byte or an escape falls through and becomes a Delim "#".
      // hashIsId records whether the name could start an identifier: "#main" gives true, "#123"
      // false, and ParseCompound rejects the latter.
      if (pos_ + 1 < n_ && (IsName(s_[pos_ + 1]) || ValidEscape(pos_ + 1))) {
        ++pos_;
        t.hashIsId = StartsIdent(pos_);
        t.type = TokType::Hash;
        t.text = ConsumeName();
        return true;
      }
    }
    // The unit of a dimension is lowered: "10PX" gives num 10 and text "px"; "50%" gives a
    // Percentage of 50 with empty text.
    if (StartsNumber(pos_)) {
      t.num = ConsumeNumber();
      if (StartsIdent(pos_)) {
        t.type = TokType::Dimension;
        t.text = Lower(ConsumeName());
      } else if (pos_ < n_ && s_[pos_] == '%') {
        ++pos_;
        t.type = TokType::Percentage;
      } else
        t.type = TokType::Number;
      return true;
    }
    // The HTML comment markers "<!--" and "-->" are turned into white space tokens, so they
    // separate tokens without meaning anything.
    if (c == '<' && s_.compare(pos_, 4, "<!--") == 0) {
      pos_ += 4;
      t.type = TokType::Whitespace;
      return true;
    }
    if (c == '-' && s_.compare(pos_, 3, "-->") == 0) {
      pos_ += 3;
      t.type = TokType::Whitespace;
      return true;
    }
    if (StartsIdent(pos_)) {
      std::string name = ConsumeName();
      // A name directly followed by '(' becomes one Function token whose lowered text is the name;
      // the '(' is consumed with it, so no LParen token follows and callers treat the Function
      // token itself as the block's opener.
      if (pos_ < n_ && s_[pos_] == '(') {
        ++pos_;
        std::string lname = Lower(name);
        // A url( whose argument is quoted stays a Function named "url" with the string as a
        // separate String token; an unquoted one is read whole into a single Url token that
        // already includes its ')'.
        if (lname == "url") {
          // Only a lookahead: pos_ stays put, so white space before the quote is still emitted as
          // its own token.
          size_t p = pos_;
          while (p < n_ && IsSpace(s_[p])) ++p;
          if (p < n_ && (s_[p] == '"' || s_[p] == '\'')) {
            t.type = TokType::Function;
            t.text = lname;
            return true;
          }
          ConsumeUrl(t);
          return true;
        }
        t.type = TokType::Function;
        t.text = lname;
        return true;
      }
      t.type = TokType::Ident;
      t.text = Lower(name);
      return true;
    }
    // '@' becomes an AtKeyword, lowered, only when an identifier follows; otherwise it falls to
    // the single-byte Delim case.
    if (c == '@' && StartsIdent(pos_ + 1)) {
      ++pos_;
      t.type = TokType::AtKeyword;
      t.text = Lower(ConsumeName());
      return true;
    }
    // Every remaining byte becomes a one-byte token, so the tokenizer always advances at least one
    // byte per call.
    ++pos_;
    switch (c) {
      case ':':
        t.type = TokType::Colon;
        break;
      case ';':
        t.type = TokType::Semicolon;
        break;
      case ',':
        t.type = TokType::Comma;
        break;
      case '[':
        t.type = TokType::LBracket;
        break;
      case ']':
        t.type = TokType::RBracket;
        break;
      case '(':
        t.type = TokType::LParen;
        break;
      case ')':
        t.type = TokType::RParen;
        break;
      case '{':
        t.type = TokType::LBrace;
        break;
      case '}':
        t.type = TokType::RBrace;
        break;
      // Reached only for a backslash that is not a valid escape, since valid ones started an
      // identifier above; the Delim text is the single backslash, the same as the default case
      // would give.
      case '\\':
        t.type = TokType::Delim;
        t.text = "\\";
        break;
      default:
        t.type = TokType::Delim;
        t.text = std::string(1, char(c));
        break;
    }
    return true;
  }

 private:
  // A reference to the caller's text: the string passed to the constructor must outlive the
  // Tokenizer.
  const std::string& s_;
  size_t n_;
  size_t pos_ = 0;
};

// Maps a property name as written in CSS to its Prop; several entries may share one Prop when an
// alias names a longhand.
struct PropEntry {
  std::string_view name;  // (of a literal: its length known, its end a zero)
  Prop prop;
};
// The names of the table first, in the order of `Prop`, then the aliases.
const PropEntry kProps[] = {
#define TW_PROP_NAME(Name, cssName, inherits, kind, fields) {cssName, Prop::Name},
    TW_CSS_LONGHANDS(TW_PROP_NAME)
#undef TW_PROP_NAME
#define TW_PROP_ALIAS(Name, cssName) {cssName, Prop::Name},
        TW_CSS_ALIASES(TW_PROP_ALIAS)
#undef TW_PROP_ALIAS
};

bool IsWs(const CssToken& t) { return t.type == TokType::Whitespace; }

// Collects the component values of [b, e) without white space tokens.
std::vector<CssToken> Compact(const std::vector<CssToken>& toks, size_t b, size_t e) {
  std::vector<CssToken> out;
  // Whether white space was dropped just before the next kept token; spaceBefore is the only trace
  // of it left, and SplitWords uses it to find word breaks. "1px  solid" gives [1px, solid] with
  // spaceBefore set on solid.
  bool space = false;
  for (size_t i = b; i < e; ++i) {
    if (IsWs(toks[i])) {
      space = true;
      continue;
    }
    out.push_back(toks[i]);
    out.back().spaceBefore = space;
    space = false;
  }
  return out;
}

// Compares with the token text, which the tokenizer has lowered for identifiers, so s must be
// given in lowercase.
bool IsIdent(const CssToken& t, const char* s) { return t.type == TokType::Ident && t.text == s; }

// Splits a compact value list into top-level groups separated by spaces
// (a function with its arguments stays one group).
std::vector<std::vector<CssToken>> SplitWords(const std::vector<CssToken>& v) {
  std::vector<std::vector<CssToken>> out;
  int depth = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const CssToken& t = v[i];
    // At the top level a new word starts at the first token, after a space, at a comma and after a
    // comma, so "a,b" gives three words [a] [,] [b]. Inside a function nothing splits, so "1px
    // solid rgb(0, 0, 0)" gives three words.
    if (depth == 0 && (out.empty() || t.spaceBefore || t.type == TokType::Comma ||
                       (!out.back().empty() && out.back().back().type == TokType::Comma)))
      out.emplace_back();
    out.back().push_back(t);
    // Only Function and LParen raise the depth; square brackets do not, so commas and spaces
    // inside [ ] still split words. Groups are never empty.
    if (t.type == TokType::Function || t.type == TokType::LParen)
      ++depth;
    else if (t.type == TokType::RParen && depth > 0)
      --depth;
  }
  return out;
}

// Judges by the first token alone. A hash is a color and the only functions accepted are rgb and
// rgba; any identifier not in the list below counts as a color, so "red" and any unknown keyword
// do; numbers and other tokens do not.
bool LooksLikeColor(const std::vector<CssToken>& w) {
  if (w.empty()) return false;
  const CssToken& t = w[0];
  if (t.type == TokType::Hash) return true;
  if (t.type == TokType::Function) return t.text == "rgb" || t.text == "rgba";
  if (t.type == TokType::Ident) {
    static const char* kNonColors[] = {
        "none",        "hidden",      "dotted",      "dashed",      "solid",       "double",
        "groove",      "ridge",       "inset",       "outset",      "thin",        "medium",
        "thick",       "inherit",     "repeat",      "repeat-x",    "repeat-y",    "no-repeat",
        "scroll",      "fixed",       "top",         "bottom",      "left",        "right",
        "center",      "inside",      "outside",     "disc",        "circle",      "square",
        "decimal",     "lower-roman", "upper-roman", "lower-alpha", "upper-alpha", "lower-latin",
        "upper-latin", "lower-greek", "initial"};
    for (const char* n : kNonColors)
      if (t.text == n) return false;
    return true;
  }
  return false;
}

// Only a one-token word holding one of the ten border style keywords.
bool LooksLikeBorderStyle(const std::vector<CssToken>& w) {
  if (w.size() != 1 || w[0].type != TokType::Ident) return false;
  static const char* kStyles[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                  "double", "groove", "ridge",  "inset",  "outset"};
  for (const char* n : kStyles)
    if (w[0].text == n) return true;
  return false;
}

// Any one-token number, dimension or percentage counts whatever its unit, plus the three keyword
// widths.
bool LooksLikeLength(const std::vector<CssToken>& w) {
  if (w.size() != 1) return false;
  const CssToken& t = w[0];
  if (t.type == TokType::Dimension || t.type == TokType::Number || t.type == TokType::Percentage) return true;
  return t.type == TokType::Ident && (t.text == "thin" || t.text == "medium" || t.text == "thick");
}

// The first token's spaceBefore is cleared so that a value taken from the middle of a longer list
// does not start with a space marker.
void Add(std::vector<Declaration>& out, Prop p, std::vector<CssToken> v, bool imp) {
  Declaration d;
  d.prop = p;
  d.important = imp;
  d.value = std::move(v);
  if (!d.value.empty()) d.value[0].spaceBefore = false;
  out.push_back(std::move(d));
}

// A one-token identifier value, used for the defaults the shorthands fill in.
std::vector<CssToken> IdentTok(const char* s) {
  CssToken t;
  t.type = TokType::Ident;
  t.text = s;
  return {t};
}

// margin: a [b [c [d]]] and friends.
void ExpandBox(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp, Prop top, Prop right,
               Prop bottom, Prop left) {
  // One to four words; missing sides copy others as CSS does: right from top, bottom from top,
  // left from right. "1px 2px 3px" gives top 1px, right 2px, bottom 3px, left 2px. No words or
  // more than four drops the whole declaration.
  auto w = SplitWords(v);
  if (w.empty() || w.size() > 4) return;
  const std::vector<CssToken>* t = &w[0];
  const std::vector<CssToken>* r = w.size() > 1 ? &w[1] : t;
  const std::vector<CssToken>* b = w.size() > 2 ? &w[2] : t;
  const std::vector<CssToken>* l = w.size() > 3 ? &w[3] : r;
  Add(out, top, *t, imp);
  Add(out, right, *r, imp);
  Add(out, bottom, *b, imp);
  Add(out, left, *l, imp);
}

// flex: none | auto | <grow> [<shrink>] [<basis>] | <basis>
void ExpandFlex(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  // Builds a one-token number value; ident below does the same for a keyword.
  auto num = [](double n) {
    CssToken t;
    t.type = TokType::Number;
    t.num = n;
    return std::vector<CssToken>{t};
  };
  auto ident = [](const char* k) {
    CssToken t;
    t.type = TokType::Ident;
    t.text = k;
    return std::vector<CssToken>{t};
  };
  auto w = SplitWords(v);
  if (w.empty() || w.size() > 3) return;
  // A lone "none" expands to 0 0 auto and "auto" to 1 1 auto; any other lone identifier drops the
  // declaration.
  if (w.size() == 1 && w[0].size() == 1 && w[0][0].type == TokType::Ident) {
    const std::string& k = w[0][0].text;
    if (k != "none" && k != "auto") return;
    Add(out, Prop::FlexGrow, num(k == "auto" ? 1 : 0), imp);
    Add(out, Prop::FlexShrink, num(k == "auto" ? 1 : 0), imp);
    Add(out, Prop::FlexBasis, ident("auto"), imp);
    return;
  }
  // Up to two numbers are read before any basis; a third number becomes the basis, and anything
  // after the basis drops the declaration. "2 3 10px" gives grow 2, shrink 3, basis 10px, and
  // "10px" alone gives 1 1 10px.
  std::vector<double> numbers;
  std::vector<CssToken> basis;
  for (const auto& word : w) {
    // Each word must be one token, so a multi-token basis such as a function with arguments drops
    // the whole declaration.
    if (word.size() != 1) return;
    if (word[0].type == TokType::Number && basis.empty() && numbers.size() < 2)
      numbers.push_back(word[0].num);
    else if (basis.empty())
      basis = word;
    else
      return;
  }
  Add(out, Prop::FlexGrow, num(numbers.empty() ? 1 : numbers[0]), imp);
  Add(out, Prop::FlexShrink, num(numbers.size() > 1 ? numbers[1] : 1), imp);
  if (basis.empty()) basis = num(0);  // flex: 1 means a basis of 0
  Add(out, Prop::FlexBasis, basis, imp);
}

// border-radius: the corners' horizontal radii as margin's four sides run
// (top-left, top-right, bottom-right, bottom-left); the vertical radii after
// a "/" are not kept (corners are drawn circular).
void ExpandBorderRadius(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  // Tokens are taken up to the first "/" Delim; ExpandBox then spreads one to four radii over the
  // corners.
  std::vector<CssToken> horizontal;
  for (const CssToken& t : v) {
    if (t.type == TokType::Delim && t.text == "/") break;
    horizontal.push_back(t);
  }
  ExpandBox(out, horizontal, imp, Prop::BorderTopLeftRadius, Prop::BorderTopRightRadius,
            Prop::BorderBottomRightRadius, Prop::BorderBottomLeftRadius);
}

// border-side shorthand: width style color in any order.
void ExpandBorderSide(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp, int side) {
  // Indexed by side: 0 top, 1 right, 2 bottom, 3 left; side -1 from ParseOneDeclaration loops over
  // all four.
  static const Prop kW[] = {Prop::BorderTopWidth, Prop::BorderRightWidth, Prop::BorderBottomWidth,
                            Prop::BorderLeftWidth};
  static const Prop kS[] = {Prop::BorderTopStyle, Prop::BorderRightStyle, Prop::BorderBottomStyle,
                            Prop::BorderLeftStyle};
  static const Prop kC[] = {Prop::BorderTopColor, Prop::BorderRightColor, Prop::BorderBottomColor,
                            Prop::BorderLeftColor};
  auto words = SplitWords(v);
  // words[0][0] is valid here because SplitWords never makes an empty group; a lone "inherit" is
  // copied to width, style and color of each side.
  if (words.size() == 1 && IsIdent(words[0][0], "inherit")) {
    for (int s = side < 0 ? 0 : side; s <= (side < 0 ? 3 : side); ++s) {
      Add(out, kW[s], words[0], imp);
      Add(out, kS[s], words[0], imp);
      Add(out, kC[s], words[0], imp);
    }
    return;
  }
  // Parts left out are reset to these values, so "2px red" sets the style to none as well as
  // setting width and color.
  std::vector<CssToken> width = IdentTok("medium"), style = IdentTok("none"),
                        color = IdentTok("currentcolor");
  for (auto& w : words) {
    // The order of tests matters: "none" and "medium" are claimed as style and width before
    // LooksLikeColor sees them, and any word that fits none of the three drops the whole
    // declaration.
    if (LooksLikeBorderStyle(w))
      style = w;
    else if (LooksLikeLength(w))
      width = w;
    else if (LooksLikeColor(w))
      color = w;
    else
      return;  // invalid: drop the declaration
  }
  for (int s = side < 0 ? 0 : side; s <= (side < 0 ? 3 : side); ++s) {
    Add(out, kW[s], width, imp);
    Add(out, kS[s], style, imp);
    Add(out, kC[s], color, imp);
  }
}

void ExpandFont(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  auto words = SplitWords(v);
  if (words.empty()) return;
  // A lone "inherit" goes to all six longhands; any other lone identifier, such as a system font
  // keyword, sets nothing.
  if (words.size() == 1 && words[0].size() == 1 && words[0][0].type == TokType::Ident) {
    const std::string& k = words[0][0].text;
    if (k == "inherit") {
      for (Prop p : {Prop::FontStyle, Prop::FontVariant, Prop::FontWeight, Prop::FontSize, Prop::LineHeight,
                     Prop::FontFamily})
        Add(out, p, words[0], imp);
      return;
    }
    // system fonts (caption, icon, menu, ...): leave the font alone
    return;
  }
  std::vector<CssToken> style = IdentTok("normal"), variant = IdentTok("normal"), weight = IdentTok("normal");
  std::vector<CssToken> lh = IdentTok("normal");
  size_t i = 0;
  // Reads style, variant and weight keywords in any order before the size; "normal" is skipped
  // since it is already each default. The loop stops at the first word that is none of these,
  // which is taken as the size.
  for (; i < words.size(); ++i) {
    const auto& w = words[i];
    if (w.size() != 1) break;
    const CssToken& t = w[0];
    if (t.type == TokType::Ident) {
      if (t.text == "italic" || t.text == "oblique") {
        style = w;
        continue;
      }
      if (t.text == "small-caps") {
        variant = w;
        continue;
      }
      if (t.text == "bold" || t.text == "bolder" || t.text == "lighter") {
        weight = w;
        continue;
      }
      if (t.text == "normal") continue;
      break;
    }
    // A number from 100 to 900 is a weight only when another word follows it; as the last word it
    // stops the loop and the declaration is then dropped for lack of a family.
    if (t.type == TokType::Number && t.num >= 100 && t.num <= 900 && i + 1 < words.size()) {
      weight = w;
      continue;
    }
    break;
  }
  if (i >= words.size()) return;
  // size, possibly "size/line-height" inside the same word
  std::vector<CssToken> size;
  // The size word may carry the line height after a "/": "12px/1.5" is one word because no space
  // separates its tokens.
  const auto& sw = words[i];
  size_t k = 0;
  while (k < sw.size() && !(sw[k].type == TokType::Delim && sw[k].text == "/")) size.push_back(sw[k++]);
  // A word that starts with "/" leaves no size and drops the declaration.
  if (size.empty()) return;
  ++i;
  // The slash may end this word ("12px/ 1.5", line height is the next word) or be inside it
  // ("12px/1.5", line height is the rest).
  if (k < sw.size()) {
    // '/' within this word
    std::vector<CssToken> rest(sw.begin() + k + 1, sw.end());
    if (!rest.empty())
      lh = rest;
    else if (i < words.size())
      lh = words[i++];
  } else if (i < words.size() && !words[i].empty() && words[i][0].type == TokType::Delim &&
             words[i][0].text == "/") {
    std::vector<CssToken> rest(words[i].begin() + 1, words[i].end());
    ++i;
    if (!rest.empty())
      lh = rest;
    else if (i < words.size())
      lh = words[i++];
  }
  // "bold 12px" has no family and is dropped whole.
  if (i >= words.size()) return;  // family is required
  std::vector<CssToken> family;
  // All remaining words, commas included, form the family value: "a, b" gives [a , b].
  for (; i < words.size(); ++i)
    for (auto& t : words[i]) family.push_back(t);
  Add(out, Prop::FontStyle, style, imp);
  Add(out, Prop::FontVariant, variant, imp);
  Add(out, Prop::FontWeight, weight, imp);
  Add(out, Prop::FontSize, size, imp);
  Add(out, Prop::LineHeight, lh, imp);
  Add(out, Prop::FontFamily, family, imp);
}

void ExpandBackground(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  auto words = SplitWords(v);
  // A lone "inherit" goes to all three longhands.
  if (words.size() == 1 && IsIdent(words[0][0], "inherit")) {
    Add(out, Prop::BackgroundColor, words[0], imp);
    Add(out, Prop::BackgroundImage, words[0], imp);
    Add(out, Prop::BackgroundRepeat, words[0], imp);
    return;
  }
  // Only color, image and repeat are kept; each part the value leaves out is reset to its default.
  std::vector<CssToken> color = IdentTok("transparent"), image = IdentTok("none"),
                        repeat = IdentTok("repeat");
  for (auto& w : words) {
    const CssToken& t = w[0];
    // A url in either token form or "none" is the image.
    if (t.type == TokType::Url || (t.type == TokType::Function && t.text == "url") || IsIdent(t, "none"))
      image = w;
    else if (t.type == TokType::Ident &&
             (t.text == "repeat" || t.text == "repeat-x" || t.text == "repeat-y" || t.text == "no-repeat"))
      repeat = w;
    else if (t.type == TokType::Ident &&
             (t.text == "scroll" || t.text == "fixed" || t.text == "top" || t.text == "bottom" ||
              t.text == "left" || t.text == "right" || t.text == "center"))
      continue;
    else if (t.type == TokType::Percentage || t.type == TokType::Dimension || t.type == TokType::Number)
      continue;
    else if (LooksLikeColor(w))
      color = w;
    else
      return;
  }
  Add(out, Prop::BackgroundColor, color, imp);
  Add(out, Prop::BackgroundImage, image, imp);
  Add(out, Prop::BackgroundRepeat, repeat, imp);
}

void ExpandListStyle(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  auto words = SplitWords(v);
  std::vector<CssToken> type = IdentTok("disc"), pos = IdentTok("outside"), image = IdentTok("none");
  // "none" is recorded rather than assigned so that it sets the type to none after the loop,
  // whatever other identifier was seen.
  bool sawNone = false;
  for (auto& w : words) {
    const CssToken& t = w[0];
    if (t.type == TokType::Url || (t.type == TokType::Function && t.text == "url"))
      image = w;
    else if (IsIdent(t, "inside") || IsIdent(t, "outside"))
      pos = w;
    else if (IsIdent(t, "none"))
      sawNone = true;
    else if (IsIdent(t, "inherit") && words.size() == 1) {
      type = pos = image = w;
    } else if (t.type == TokType::Ident)
      type = w;
    else
      return;
  }
  if (sawNone) type = IdentTok("none");
  Add(out, Prop::ListStyleType, type, imp);
  Add(out, Prop::ListStylePosition, pos, imp);
  Add(out, Prop::ListStyleImage, image, imp);
}

void ExpandBorderSpacing(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  auto w = SplitWords(v);
  // One or two words, horizontal first; a single word is used for both.
  if (w.empty() || w.size() > 2) return;
  Add(out, Prop::BorderSpacingH, w[0], imp);
  Add(out, Prop::BorderSpacingV, w.size() > 1 ? w[1] : w[0], imp);
}

// The parts of a value between slashes.
std::vector<std::vector<CssToken>> SplitSlashes(const std::vector<CssToken>& v) {
  // Always holds at least one part; "a/" gives ["a"] and an empty part, and callers reject empty
  // parts. A "/" inside a function splits too.
  std::vector<std::vector<CssToken>> parts(1);
  for (const CssToken& t : v) {
    if (t.type == TokType::Delim && t.text == "/")
      parts.emplace_back();
    else
      parts.back().push_back(t);
  }
  return parts;
}

// grid-row / grid-column: start [/ end]; grid-area: row-start [/ column-start
// [/ row-end [/ column-end]]]. A missing end is the start's name when the
// start is a name, else auto.
void ExpandGridPlacement(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp, int which) {
  // which is 0 for grid-row, 1 for grid-column and 2 for grid-area; an area takes up to four
  // parts, the others two, and any empty part drops the declaration.
  auto parts = SplitSlashes(v);
  const size_t most = which == 2 ? 4 : 2;
  if (parts.size() > most) return;
  for (const auto& p : parts)
    if (p.empty()) return;
  // A missing line copies the part at `from` when that part is one identifier other than "auto" or
  // "span"; otherwise it is auto.
  auto missing = [&](size_t from) {
    const auto& f = parts[from];
    return f.size() == 1 && f[0].type == TokType::Ident && f[0].text != "auto" && f[0].text != "span"
               ? f
               : IdentTok("auto");
  };
  if (which == 2) {
    while (parts.size() < 4) parts.push_back(missing(parts.size() < 2 ? 0 : parts.size() - 2));
    Add(out, Prop::GridRowStart, parts[0], imp);
    Add(out, Prop::GridColumnStart, parts[1], imp);
    Add(out, Prop::GridRowEnd, parts[2], imp);
    Add(out, Prop::GridColumnEnd, parts[3], imp);
    return;
  }
  if (parts.size() < 2) parts.push_back(missing(0));
  Add(out, which == 0 ? Prop::GridRowStart : Prop::GridColumnStart, parts[0], imp);
  Add(out, which == 0 ? Prop::GridRowEnd : Prop::GridColumnEnd, parts[1], imp);
}

// grid-template: none | rows / columns | [ "areas" row-size? ]+ [/ columns]?
void ExpandGridTemplate(std::vector<Declaration>& out, const std::vector<CssToken>& v, bool imp) {
  // A lone "none" resets rows, columns and areas together.
  if (v.size() == 1 && v[0].type == TokType::Ident && v[0].text == "none") {
    Add(out, Prop::GridTemplateRows, v, imp);
    Add(out, Prop::GridTemplateColumns, v, imp);
    Add(out, Prop::GridTemplateAreas, v, imp);
    return;
  }
  auto parts = SplitSlashes(v);
  // At most one slash, with something on both sides of it.
  if (parts.size() > 2 || parts[0].empty() || (parts.size() == 2 && parts[1].empty())) return;
  std::vector<CssToken> areas, rows;
  bool strings = false;
  for (const CssToken& t : parts[0]) strings |= t.type == TokType::String;
  if (strings) {
    // each string's row takes the size after it, or auto
    for (size_t i = 0; i < parts[0].size(); ++i) {
      const CssToken& t = parts[0][i];
      if (t.type != TokType::String) return;
      areas.push_back(t);
      if (i + 1 < parts[0].size() && parts[0][i + 1].type != TokType::String) {
        rows.push_back(parts[0][++i]);
        if (i + 1 < parts[0].size() && parts[0][i + 1].type != TokType::String) return;
      } else {
        rows.push_back(IdentTok("auto")[0]);
      }
      // Marks every row size as space-separated so the rows read as a list; Add clears the mark on
      // the first one.
      rows.back().spaceBefore = true;
    }
  } else {
    rows = parts[0];
    areas = IdentTok("none");
  }
  Add(out, Prop::GridTemplateRows, rows, imp);
  Add(out, Prop::GridTemplateColumns, parts.size() == 2 ? parts[1] : IdentTok("none"), imp);
  Add(out, Prop::GridTemplateAreas, areas, imp);
}

// One declaration "name: value [!important]" from [b, e).
void ParseOneDeclaration(const std::vector<CssToken>& toks, size_t b, size_t e,
                         std::vector<Declaration>& out) {
  while (b < e && IsWs(toks[b])) ++b;
  // The name must be an identifier and has already been lowered by the tokenizer, so the
  // comparisons below are case-insensitive.
  if (b >= e || toks[b].type != TokType::Ident) return;
  std::string name = toks[b].text;
  ++b;
  while (b < e && IsWs(toks[b])) ++b;
  if (b >= e || toks[b].type != TokType::Colon) return;
  ++b;
  // White space is dropped here, so "! important" is recognised as well as "!important", as long
  // as they are the last two tokens.
  std::vector<CssToken> v = Compact(toks, b, e);
  bool imp = false;
  if (v.size() >= 2 && v[v.size() - 2].type == TokType::Delim && v[v.size() - 2].text == "!" &&
      IsIdent(v.back(), "important")) {
    imp = true;
    v.resize(v.size() - 2);
  }
  if (v.empty()) return;
  // A Bad token or a '{' anywhere in the value drops the declaration.
  for (const auto& t : v)
    if (t.type == TokType::Bad || t.type == TokType::LBrace) return;
  if (name == "margin")
    ExpandBox(out, v, imp, Prop::MarginTop, Prop::MarginRight, Prop::MarginBottom, Prop::MarginLeft);
  else if (name == "padding")
    ExpandBox(out, v, imp, Prop::PaddingTop, Prop::PaddingRight, Prop::PaddingBottom, Prop::PaddingLeft);
  else if (name == "border-width")
    ExpandBox(out, v, imp, Prop::BorderTopWidth, Prop::BorderRightWidth, Prop::BorderBottomWidth,
              Prop::BorderLeftWidth);
  else if (name == "border-style")
    ExpandBox(out, v, imp, Prop::BorderTopStyle, Prop::BorderRightStyle, Prop::BorderBottomStyle,
              Prop::BorderLeftStyle);
  else if (name == "border-color")
    ExpandBox(out, v, imp, Prop::BorderTopColor, Prop::BorderRightColor, Prop::BorderBottomColor,
              Prop::BorderLeftColor);
  else if (name == "border")
    ExpandBorderSide(out, v, imp, -1);
  else if (name == "border-top")
    ExpandBorderSide(out, v, imp, 0);
  else if (name == "border-right")
    ExpandBorderSide(out, v, imp, 1);
  else if (name == "border-bottom")
    ExpandBorderSide(out, v, imp, 2);
  else if (name == "border-left")
    ExpandBorderSide(out, v, imp, 3);
  else if (name == "font")
    ExpandFont(out, v, imp);
  else if (name == "background")
    ExpandBackground(out, v, imp);
  else if (name == "list-style")
    ExpandListStyle(out, v, imp);
  else if (name == "border-spacing")
    ExpandBorderSpacing(out, v, imp);
  else if (name == "border-radius")
    ExpandBorderRadius(out, v, imp);
  else if (name == "flex")
    ExpandFlex(out, v, imp);
  else if (name == "flex-flow") {
    // Each word must be a lone identifier; a word containing "wrap" (wrap, nowrap, wrap-reverse)
    // sets the wrap and any other sets the direction. Words are added as they are read, so a bad
    // later word ends the loop after earlier ones were added.
    for (const auto& w : SplitWords(v)) {
      if (w.size() != 1 || w[0].type != TokType::Ident) return;
      const std::string& k = w[0].text;
      Add(out, k.find("wrap") != std::string::npos ? Prop::FlexWrap : Prop::FlexDirection, w, imp);
    }
  } else if (name == "grid-row" || name == "grid-column" || name == "grid-area") {
    ExpandGridPlacement(out, v, imp, name == "grid-row" ? 0 : name == "grid-column" ? 1 : 2);
  } else if (name == "place-items" || name == "place-self") {
    auto w = SplitWords(v);
    if (w.empty() || w.size() > 2) return;
    // The first word goes to align, the second, or the first again, to justify.
    const bool items = name == "place-items";
    Add(out, items ? Prop::AlignItems : Prop::AlignSelf, w[0], imp);
    Add(out, items ? Prop::JustifyItems : Prop::JustifySelf, w.size() > 1 ? w[1] : w[0], imp);
  } else if (name == "grid-template") {
    ExpandGridTemplate(out, v, imp);
  } else if (name == "gap" || name == "grid-gap") {
    auto w = SplitWords(v);
    if (w.empty() || w.size() > 2) return;
    Add(out, Prop::RowGap, w[0], imp);
    Add(out, Prop::ColumnGap, w.size() > 1 ? w[1] : w[0], imp);
  } else {
    Prop p;
    // Names starting with '-' are never stored, even if the table holds them; unknown names are
    // dropped.
    if (PropFromName(name, &p) && name[0] != '-') Add(out, p, std::move(v), imp);
  }
}

// Splits [b, e) at semicolons outside any bracket or function, so "a:1; b:f(x;y)" yields two
// declarations. Each piece is parsed on its own, so a malformed one only loses itself.
void ParseDeclarationRange(const std::vector<CssToken>& toks, size_t b, size_t e,
                           std::vector<Declaration>& out) {
  size_t start = b;
  int depth = 0;
  for (size_t i = b; i <= e; ++i) {
    // i == e closes the last declaration, which needs no trailing semicolon; toks[e] is not read
    // then.
    if (i == e || (toks[i].type == TokType::Semicolon && depth == 0)) {
      ParseOneDeclaration(toks, start, i, out);
      start = i + 1;
      continue;
    }
    TokType t = toks[i].type;
    if (t == TokType::LParen || t == TokType::Function || t == TokType::LBracket || t == TokType::LBrace)
      ++depth;
    else if ((t == TokType::RParen || t == TokType::RBracket || t == TokType::RBrace) && depth > 0)
      --depth;
  }
}

// Index just past the block that starts at toks[open] ('{', '(' or '['),
// or toks.size() when unclosed. Iterative.
size_t SkipBlock(const std::vector<CssToken>& toks, size_t open) {
  // toks[open] must be an opener, which takes depth to 1. All opener kinds share one counter and
  // any closer lowers it, whatever kind it is.
  int depth = 0;
  for (size_t i = open; i < toks.size(); ++i) {
    TokType t = toks[i].type;
    if (t == TokType::LBrace || t == TokType::LParen || t == TokType::LBracket || t == TokType::Function)
      ++depth;
    else if (t == TokType::RBrace || t == TokType::RParen || t == TokType::RBracket) {
      if (--depth <= 0) return i + 1;
    }
  }
  return toks.size();
}

// Declared ahead because ParseCompound and ParseCompoundList call each other for :not(). spec
// holds three counters: ids, then classes, attributes and pseudo-classes, then types and
// pseudo-elements.
bool ParseCompound(const std::vector<CssToken>& t, size_t& i, size_t end, Compound& c, uint32_t spec[3],
                   int depth = 0);

// The a and b of an+b ("odd", "even", "3", "2n+1", "-n + 3") between b and e.
bool ParseNth(const std::vector<CssToken>& t, size_t b, size_t e, int* outA, int* outB) {
  // The tokenizer breaks "2n+1" into Dimension 2 with unit "n" and Number +1; rebuilding gives
  // back "2n+1", which is then split at 'n' into a = 2 and b = 1.
  std::string s;  // the argument rebuilt without blanks
  // Rounds to an integer and writes its sign; '+' is added to a positive number only when text
  // precedes it, so "+1" after "2n" keeps its sign but a leading "3" stays "3".
  auto number = [](double v, bool sign) {
    long n = std::lround(v);
    return (n < 0 ? "-" : sign ? "+" : "") + std::to_string(n < 0 ? -n : n);
  };
  for (size_t i = b; i < e; ++i) {
    const CssToken& k = t[i];
    if (IsWs(k)) continue;
    if (k.type == TokType::Ident || k.type == TokType::Delim)
      s += k.text;
    else if (k.type == TokType::Number)
      s += number(k.num, !s.empty());
    else if (k.type == TokType::Dimension)
      s += number(k.num, !s.empty()) + k.text;
    else
      return false;
    // Caps the rebuilt text at 32 bytes, so overlong arguments fail early.
    if (s.size() > 32) return false;
  }
  if (s == "odd") return *outA = 2, *outB = 1, true;
  if (s == "even") return *outA = 2, *outB = 0, true;
  auto toInt = [](const std::string& v, int* out) {
    // At most nine characters, so the value always fits an int; an optional sign must be followed
    // by digits only.
    if (v.empty() || v.size() > 9) return false;
    size_t i = v[0] == '+' || v[0] == '-' ? 1 : 0;
    if (i >= v.size()) return false;
    for (size_t k = i; k < v.size(); ++k)
      if (v[k] < '0' || v[k] > '9') return false;
    *out = std::stoi(v);
    return true;
  };
  size_t n = s.find('n');
  // Without an 'n' the whole argument is b and a is 0: "3" gives 0 and 3.
  if (n == std::string::npos) return *outA = 0, toInt(s, outB);
  std::string a = s.substr(0, n), rest = s.substr(n + 1);
  // A bare "n", "+n" or "-n" has coefficient 1 or -1.
  if (a.empty() || a == "+")
    *outA = 1;
  else if (a == "-")
    *outA = -1;
  else if (!toInt(a, outA))
    return false;
  if (rest.empty()) return *outB = 0, true;
  // What follows 'n' must start with a sign: "2n" gives b 0, "2n-1" gives b -1, and "2n1" fails.
  return (rest[0] == '+' || rest[0] == '-') && toInt(rest, outB);
}

// Comma-separated compounds (the arguments of :not()).
bool ParseCompoundList(const std::vector<CssToken>& t, size_t b, size_t e, std::vector<Compound>& out,
                       uint32_t spec[3], int depth) {
  // Each item is a single compound with no combinators; a pseudo-element in any item, or any item
  // that fails, fails the whole list.
  size_t i = b;
  uint32_t best[3] = {0, 0, 0};
  for (;;) {
    while (i < e && IsWs(t[i])) ++i;
    Compound c;
    uint32_t s[3] = {0, 0, 0};
    if (!ParseCompound(t, i, e, c, s, depth) || c.pseudo != PseudoElement::None) return false;
    out.push_back(std::move(c));
    // Tuples compare lexicographically, so only the most specific argument counts: ":not(.a, #b)"
    // adds 1, 0, 0 to the caller.
    if (std::make_tuple(s[0], s[1], s[2]) > std::make_tuple(best[0], best[1], best[2]))
      best[0] = s[0], best[1] = s[1], best[2] = s[2];
    while (i < e && IsWs(t[i])) ++i;
    if (i >= e) break;
    // Allows at most 65 items; a token other than a comma between items fails the list.
    if (t[i].type != TokType::Comma || out.size() > 64) return false;
    ++i;
  }
  for (int k = 0; k < 3; ++k) spec[k] += best[k];
  return true;
}

bool ParseCompound(const std::vector<CssToken>& t, size_t& i, size_t end, Compound& c, uint32_t spec[3],
                   int depth) {
  // Parses one compound starting at i and leaves i on the first token that is not part of it
  // (white space, a combinator, a comma), without consuming that token. Returns whether at least
  // one simple selector was read.
  bool any = false;
  if (i < end && t[i].type == TokType::Ident) {
    c.tag = t[i].text;
    ++i;
    any = true;
    ++spec[2];
  } else if (i < end && t[i].type == TokType::Delim && t[i].text == "*") {
    ++i;
    any = true;
  }
  for (;;) {
    if (i >= end) break;
    const CssToken& k = t[i];
    if (k.type == TokType::Hash) {
      // A hash whose name does not start an identifier, such as "#1a", fails the whole compound.
      if (!k.hashIsId) return false;
      c.id = k.text;
      ++i;
      any = true;
      ++spec[0];
    } else if (k.type == TokType::Delim && k.text == ".") {
      // The class name must follow '.' directly; white space between them fails.
      if (i + 1 >= end || t[i + 1].type != TokType::Ident) return false;
      // class names keep their case: take it from the source token? the
      // tokenizer lowered it; classes match case-insensitively (as the
      // quirks-mode pages of help files expect).
      c.classes.push_back(t[i + 1].text);
      i += 2;
      any = true;
      ++spec[1];
    } else if (k.type == TokType::LBracket) {
      // White space is allowed inside the brackets around the name, operator and value.
      size_t j = i + 1;
      while (j < end && IsWs(t[j])) ++j;
      if (j >= end || t[j].type != TokType::Ident) return false;
      AttrSelector a;
      a.name = t[j].text;
      ++j;
      while (j < end && IsWs(t[j])) ++j;
      // The tokenizer emits "~=" and the like as two Delim tokens, so a two-character operator is
      // a Delim followed by a Delim "="; a plain "=" is one Delim.
      if (j < end && t[j].type == TokType::Delim) {
        const std::string& d = t[j].text;
        if (d == "=") {
          a.op = AttrSelector::Equals;
          ++j;
        } else if (j + 1 < end && t[j + 1].type == TokType::Delim && t[j + 1].text == "=") {
          if (d == "~")
            a.op = AttrSelector::Includes;
          else if (d == "|")
            a.op = AttrSelector::DashMatch;
          else if (d == "^")
            a.op = AttrSelector::Prefix;
          else if (d == "$")
            a.op = AttrSelector::Suffix;
          else if (d == "*")
            a.op = AttrSelector::Substring;
          else
            return false;
          j += 2;
        } else
          return false;
        while (j < end && IsWs(t[j])) ++j;
        // The value may be an identifier, lowered by the tokenizer, or a string, which keeps its
        // case.
        if (j >= end || (t[j].type != TokType::Ident && t[j].type != TokType::String)) return false;
        a.value = t[j].text;
        ++j;
        while (j < end && IsWs(t[j])) ++j;
      }
      // A name with no operator is pushed with a.op left as AttrSelector constructed it.
      if (j >= end || t[j].type != TokType::RBracket) return false;
      c.attrs.push_back(a);
      i = j + 1;
      any = true;
      ++spec[1];
    } else if (k.type == TokType::Colon) {
      size_t j = i + 1;
      bool element = false;
      // "::" arrives as two Colon tokens; element records the double colon, and only before and
      // after are accepted that way as well as with one colon.
      if (j < end && t[j].type == TokType::Colon) {
        element = true;
        ++j;
      }
      if (j >= end) return false;
      if (c.pseudo != PseudoElement::None) return false;  // nothing may follow a pseudo-element
      if (t[j].type == TokType::Ident) {
        const std::string& n = t[j].text;
        Structural st;
        if (!element && n == "link")
          c.link = true;
        else if (!element && n == "visited")
          c.visited = true;
        else if (!element && n == "root")
          c.root = true;
        else if (!element && n == "empty")
          c.empty = true;
        else if (!element && (n == "first-child" || n == "first-of-type"))
          st.ofType = n == "first-of-type", c.structural.push_back(st);
        else if (!element && (n == "last-child" || n == "last-of-type"))
          st.ofType = n == "last-of-type", st.fromLast = true, c.structural.push_back(st);
        else if (!element && (n == "only-child" || n == "only-of-type")) {
          // Pushed twice, once counting from the start and once from the end, each the same
          // default entry :first-child uses, so an element must be both first and last.
          st.ofType = n == "only-of-type";
          c.structural.push_back(st);
          st.fromLast = true;
          c.structural.push_back(st);
        } else if (n == "before" || n == "after")
          c.pseudo = n == "before" ? PseudoElement::Before : PseudoElement::After;
        else
          c.never = true;  // :hover, :first-line ... not rendered
        // Pseudo-elements, including the old one-colon forms, count as types; every other pseudo,
        // matched or not, counts as a class.
        if (element || n == "first-line" || n == "first-letter" || n == "before" || n == "after")
          ++spec[2];
        else
          ++spec[1];
        i = j + 1;
      } else if (t[j].type == TokType::Function && !element) {
        // close is just past the function's ')'; a block that runs past end fails, and argEnd
        // leaves out the ')' when there is one.
        size_t close = SkipBlock(t, j);
        if (close > end) return false;
        size_t argEnd = close > j + 1 && t[close - 1].type == TokType::RParen ? close - 1 : close;
        const std::string& n = t[j].text;
        if (n == "not") {
          // the arguments' specificity counts, as CSS Selectors 4 says
          if (depth >= 4 || !ParseCompoundList(t, j + 1, argEnd, c.nots, spec, depth + 1)) return false;
        } else if (n == "nth-child" || n == "nth-last-child" || n == "nth-of-type" ||
                   n == "nth-last-of-type") {
          Structural st;
          st.ofType = n.find("of-type") != std::string::npos;
          st.fromLast = n.find("last") != std::string::npos;
          if (!ParseNth(t, j + 1, argEnd, &st.a, &st.b)) return false;
          c.structural.push_back(st);
          ++spec[1];
        } else {
          // Any other functional pseudo, like an unsupported plain one, still parses but sets
          // c.never on the compound.
          c.never = true;
          ++spec[1];
        }
        i = close;
      } else
        return false;
      any = true;
    } else
      break;
  }
  return any;
}

}  // namespace

// Stops at the end of the text or after maxTokens tokens, whichever comes first; the End token is
// never stored.
std::vector<CssToken> TokenizeCss(const std::string& text, size_t maxTokens) {
  std::vector<CssToken> out;
  Tokenizer tz(text);
  CssToken t;
  while (out.size() < maxTokens && tz.Next(t)) out.push_back(std::move(t));
  return out;
}

// A linear scan; since the longhand names come first, a name finds its longhand before any alias,
// and an alias yields the Prop of the longhand it names.
bool PropFromName(const std::string& name, Prop* prop) {
  for (const auto& e : kProps)
    if (name == e.name) {
      *prop = e.prop;
      return true;
    }
  return false;
}

// Valid because the longhand entries sit at the index of their Prop value; values at or past Count
// give "?".
const char* PropName(Prop p) { return p < Prop::Count ? kProps[size_t(p)].name.data() : "?"; }

// Each comma-separated selector is parsed as compounds joined by combinators; out gets nothing
// unless every selector in the list parses.
bool ParseSelectorList(const std::vector<CssToken>& t, size_t begin, size_t end, std::vector<Selector>* out) {
  std::vector<Selector> result;
  size_t i = begin;
  for (;;) {
    while (i < end && IsWs(t[i])) ++i;
    Selector sel;
    std::vector<Compound> parts;  // left to right while parsing
    std::vector<Combinator> combs;
    uint32_t spec[3] = {0, 0, 0};
    for (;;) {
      Compound c;
      // An empty selector, as in "a,,b" or after a trailing combinator, fails the whole list.
      if (!ParseCompound(t, i, end, c, spec)) return false;
      parts.push_back(std::move(c));
      bool ws = false;
      while (i < end && IsWs(t[i])) {
        ++i;
        ws = true;
      }
      // White space right before a comma or the end is not a descendant combinator.
      if (i >= end || t[i].type == TokType::Comma) break;
      if (parts.back().pseudo != PseudoElement::None) return false;  // a pseudo-element ends the selector
      // "a > b" gives Child, not Descendant: the white space before '>' is overridden by the
      // explicit combinator.
      if (t[i].type == TokType::Delim && (t[i].text == ">" || t[i].text == "+" || t[i].text == "~")) {
        combs.push_back(t[i].text == ">"   ? Combinator::Child
                        : t[i].text == "+" ? Combinator::Adjacent
                                           : Combinator::Sibling);
        ++i;
        while (i < end && IsWs(t[i])) ++i;
      } else if (ws) {
        combs.push_back(Combinator::Descendant);
      } else
        return false;
      // Caps a selector at 65 compounds.
      if (parts.size() > 64) return false;
    }
    // After reversing, parts[0] is the rightmost compound, the one the element must match, and
    // combinators[k] joins parts[k] to parts[k + 1].
    std::reverse(parts.begin(), parts.end());
    std::reverse(combs.begin(), combs.end());
    sel.parts = std::move(parts);
    sel.combinators = std::move(combs);
    // Each count is capped at 255 and packed base 256, so a plain integer compare orders
    // selectors: "#a .b c" counts 1, 1, 1 and gives 65536 + 256 + 1 = 65793.
    sel.specificity = std::min<uint32_t>(spec[0], 255) * 65536 + std::min<uint32_t>(spec[1], 255) * 256 +
                      std::min<uint32_t>(spec[2], 255);
    result.push_back(std::move(sel));
    if (i >= end) break;
    ++i;  // comma
  }
  if (result.empty()) return false;
  for (auto& s : result) out->push_back(std::move(s));
  return true;
}

namespace {

// Parses the rules in [b, e) into sheet. media is the index of the enclosing MediaBlock, or -1 at
// top level; depth counts nested @media, and topLevel allows @import.
void ParseRules(const std::vector<CssToken>& t, size_t b, size_t e, StyleSheet* sheet,
                const ImportHandler& onImport, int depth, bool topLevel, int32_t media) {
  size_t i = b;
  while (i < e) {
    const CssToken& k = t[i];
    if (k.type == TokType::Whitespace || k.type == TokType::Semicolon) {
      ++i;
      continue;
    }
    if (k.type == TokType::RBrace) {
      ++i;
      continue;
    }  // stray
    if (k.type == TokType::AtKeyword) {
      std::string name = k.text;
      size_t j = i + 1;
      // The prelude runs to the first ';' or '{' outside a block, so a ';' inside parentheses does
      // not end the at-rule.
      while (j < e && t[j].type != TokType::Semicolon && t[j].type != TokType::LBrace) {
        if (t[j].type == TokType::Function || t[j].type == TokType::LParen || t[j].type == TokType::LBracket)
          j = SkipBlock(t, j);
        else
          ++j;
      }
      // A prelude that reaches e without ';' or '{' ends parsing of the range.
      if (j >= e) return;
      if (t[j].type == TokType::Semicolon) {
        // @import counts only at top level and only while the sheet holds no style rules yet; at
        // most 256 imports are recorded, and onImport may be empty.
        if (name == "import" && topLevel && sheet->rules.empty()) {
          auto found = [&](const std::string& url) {
            if (sheet->imports.size() >= 256) return;  // more than anyone follows
            sheet->imports.push_back(url);
            if (onImport) onImport(url);
          };
          for (size_t q = i + 1; q < j; ++q) {
            if (t[q].type == TokType::Url || t[q].type == TokType::String) {
              if (MediaListMatches(t, q + 1, j, MediaContext())) found(t[q].text);
              break;
            }
            // In the url("...") form the string is taken directly, without reading a media list.
            if (t[q].type == TokType::Function && t[q].text == "url") {
              size_t r = q + 1;
              while (r < j && IsWs(t[r])) ++r;
              if (r < j && t[r].type == TokType::String) found(t[r].text);
              break;
            }
          }
        }
        i = j + 1;
        continue;
      }
      // Any block at-rule other than @media is skipped whole, and so is @media nested more than
      // eight deep or past 65536 blocks.
      size_t close = SkipBlock(t, j);
      if (name == "media" && depth < 8 && sheet->media.size() < 65536) {
        size_t inner = std::min(close, e);
        if (inner > j + 1 && t[inner - 1].type == TokType::RBrace) --inner;
        // The prelude tokens are stored with the enclosing block's index, so nested @media form a
        // chain up to the top level.
        sheet->media.push_back(
            MediaBlock{std::vector<CssToken>(t.begin() + long(i + 1), t.begin() + long(j)), media});
        ParseRules(t, j + 1, inner, sheet, onImport, depth + 1, false, int32_t(sheet->media.size() - 1));
      }
      i = close;
      continue;
    }
    // qualified rule: prelude up to '{'
    size_t j = i;
    // The prelude of a style rule runs to its '{', skipping brackets and functions so '{' inside
    // them does not count.
    while (j < e && t[j].type != TokType::LBrace) {
      if (t[j].type == TokType::Function || t[j].type == TokType::LParen || t[j].type == TokType::LBracket)
        j = SkipBlock(t, j);
      else
        ++j;
    }
    if (j >= e) return;
    size_t close = SkipBlock(t, j);
    size_t bodyEnd = close;
    // bodyEnd leaves out the closing '}', and is kept within e because SkipBlock measures against
    // the whole token list.
    if (bodyEnd > j + 1 && bodyEnd <= t.size() && t[bodyEnd - 1].type == TokType::RBrace) --bodyEnd;
    bodyEnd = std::min(bodyEnd, e);
    std::vector<Selector> sels;
    // An invalid selector list skips just this rule; parsing goes on after its block.
    if (ParseSelectorList(t, i, j, &sels)) {
      std::vector<Declaration> decls;
      ParseDeclarationRange(t, j + 1, bodyEnd, decls);
      // A block with no valid declarations adds nothing; otherwise each selector of the list gets
      // its own rule pointing at the one shared block.
      if (!decls.empty()) {
        uint32_t block = uint32_t(sheet->blocks.size());
        sheet->blocks.push_back(std::move(decls));
        for (auto& s : sels) {
          StyleRule r;
          r.selector = std::move(s);
          r.block = block;
          r.media = media;
          sheet->rules.push_back(std::move(r));
        }
      }
    }
    i = close;
  }
}

}  // namespace

void ParseStyleSheet(const std::string& text, StyleSheet* sheet, const ImportHandler& onImport) {
  // Adds to the running total, so one sheet can be filled by several calls.
  sheet->sourceBytes += text.size();
  std::vector<CssToken> toks = TokenizeCss(text);
  ParseRules(toks, 0, toks.size(), sheet, onImport, 0, true, -1);
}

// For a bare list of declarations with no selectors or braces; tokens past the first 100000 are
// ignored.
std::vector<Declaration> ParseDeclarations(const std::string& text) {
  std::vector<CssToken> toks = TokenizeCss(text, 100000);
  std::vector<Declaration> out;
  ParseDeclarationRange(toks, 0, toks.size(), out);
  return out;
}

}  // namespace layout
}  // namespace tw
