// style.cpp - colours, urls, and the cascade: collecting a document's sheets
// and computing each element's style from the rules that match it.
#include "layout/style_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "layout/host.h"
#include "nsURLParser.h"

namespace tw {
namespace layout {

namespace {

struct NamedColor {
  std::string_view name;  // (its length known: most names are passed over at their length)
  uint32_t rgb;
};
const NamedColor kColors[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
    // system colours as a default Windows scheme paints them
    {"buttonface", 0xC0C0C0},
    {"buttontext", 0x000000},
    {"window", 0xFFFFFF},
    {"windowtext", 0x000000},
    {"highlight", 0x000080},
    {"highlighttext", 0xFFFFFF},
    {"graytext", 0x808080},
    {"infobackground", 0xFFFFE1},
    {"threedface", 0xC0C0C0},
    {"buttonshadow", 0x808080},
    {"buttonhighlight", 0xFFFFFF},
};

}  // namespace

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return r;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (unsigned char)s[b] <= ' ') ++b;
  while (e > b && (unsigned char)s[e - 1] <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

float ClampLen(double v) {
  if (!(v == v)) return 0;
  if (v > kMaxLength) return kMaxLength;
  if (v < -kMaxLength) return -kMaxLength;
  return float(v);
}

namespace {

int HexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(const std::string& h, Color* out) {
  for (char c : h)
    if (HexVal(c) < 0) return false;
  if (h.size() == 3) {
    *out = Color::Rgb(uint8_t(HexVal(h[0]) * 17), uint8_t(HexVal(h[1]) * 17), uint8_t(HexVal(h[2]) * 17));
    return true;
  }
  if (h.size() == 6) {
    *out = Color::Rgb(uint8_t(HexVal(h[0]) * 16 + HexVal(h[1])), uint8_t(HexVal(h[2]) * 16 + HexVal(h[3])),
                      uint8_t(HexVal(h[4]) * 16 + HexVal(h[5])));
    return true;
  }
  return false;
}

bool NamedColor(const std::string& n, Color* out) {
  for (const auto& c : kColors)
    if (n == c.name) {
      *out = Color::Rgb(uint8_t(c.rgb >> 16), uint8_t(c.rgb >> 8), uint8_t(c.rgb));
      return true;
    }
  return false;
}

}  // namespace

bool ParseColorTokens(const std::vector<CssToken>& v, Color* out) {
  if (v.empty()) return false;
  const CssToken& t = v[0];
  if (t.type == TokType::Hash) return ParseHexColor(t.text, out);
  if (t.type == TokType::Ident) {
    if (std::string_view(t.text) == "transparent") {
      *out = Color::Transparent();
      return true;
    }
    return NamedColor(t.text, out);
  }
  if (t.type == TokType::Function && (std::string_view(t.text) == "rgb" || std::string_view(t.text) == "rgba")) {
    double c[4] = {0, 0, 0, 1};
    int n = 0;
    for (size_t i = 1; i < v.size() && n < 4; ++i) {
      const CssToken& a = v[i];
      if (a.type == TokType::Number) {
        c[n] = a.num;
        ++n;
      } else if (a.type == TokType::Percentage) {
        c[n] = n < 3 ? a.num * 255.0 / 100.0 : a.num / 100;
        ++n;
      } else if (a.type == TokType::RParen)
        break;
    }
    if (n < 3) return false;
    // Partly transparent colours are drawn opaque, as they would show over
    // white paper.
    const double a = std::max(0.0, std::min(1.0, c[3]));
    auto ch = [a](double x) {
      x = std::max(0.0, std::min(255.0, x)) * a + 255 * (1 - a);
      return uint8_t(std::max(0.0, std::min(255.0, std::round(x))));
    };
    *out = Color{ch(c[0]), ch(c[1]), ch(c[2]), uint8_t(a <= 0 ? 0 : 255)};
    return true;
  }
  return false;
}

bool ParseColor(const std::string& text, Color* out) {
  std::string s = Trim(text);
  if (s.empty()) return false;
  if (s[0] == '#') return ParseHexColor(s.substr(1), out) || ParseHexColor(s.substr(1, 6), out);
  std::string l = Lower(s);
  if (NamedColor(l, out)) return true;
  if (ParseHexColor(s, out)) return true;  // bgcolor="ffffff"
  std::vector<CssToken> toks = TokenizeCss(s, 64);
  std::vector<CssToken> v;
  for (auto& t : toks)
    if (t.type != TokType::Whitespace) v.push_back(t);
  return ParseColorTokens(v, out);
}

std::string ResolveUrl(const std::string& base, const std::string& ref) { return NS_ResolveLink(base, ref); }

void ResolveSheetUrls(StyleSheet* sheet, const std::string& sheetUrl) {
  auto resolve = [&](std::string& url) {
    // (a data: url is whole as it is; a fragment names nothing in a file)
    if (url.empty() || url[0] == '#' || Lower(url.substr(0, 5)) == "data:") return;
    url = ResolveUrl(sheetUrl, url);
  };
  for (std::vector<Declaration>& block : sheet->blocks)
    for (Declaration& d : block)
      for (size_t i = 0; i < d.value.size(); ++i) {
        CssToken& t = d.value[i];
        if (t.type == TokType::Url)
          resolve(t.text);
        else if (t.type == TokType::Function && t.text == "url" && i + 1 < d.value.size() &&
                 d.value[i + 1].type == TokType::String)
          resolve(d.value[i + 1].text);
      }
}

// ---------------------------------------------------------------------------

StyleEngine::StyleEngine(LayoutHost* host, std::string docUrl, MediaContext media)
    : host_(host), docUrl_(std::move(docUrl)), baseUrl_(docUrl_), media_(media) {
  IndexSheet(UserAgentSheet(), 0);
  root_ = std::make_shared<ComputedStyle>();
}

StyleEngine::~StyleEngine() = default;

// The rules of one key of an index (see RuleIndex), each with the keys its
// element's ancestors need, read beside it while candidates are collected.
struct RuleList {
  struct Rule {
    uint32_t rule;  // in the index
    // Keys (AncestorKey) of tags, ids and classes that some ancestor of a
    // matching element must have, those of the rule's compounds that stand
    // left of a descendant or child combinator.
    AncestorFilter::Keys ancestorKeys;
  };
  std::vector<Rule> rules;
  // Some rule of the list looks at its subject's siblings or children.
  bool looksAtNeighbours = false;
  void Add(uint32_t rule, const AncestorFilter::Keys& keys, bool neighbours) {
    rules.push_back(Rule{rule, keys});
    looksAtNeighbours = looksAtNeighbours || neighbours;
  }
};

// Rule lists by a key (an id, a class or a tag), found by the key's hash:
// an element's keys are looked up in every sheet, plain and ::before/::after
// rules, and are hashed once for all of them (KeyHash).
class KeyLists {
 public:
  static uint64_t KeyHash(std::string_view key) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  bool empty() const { return entries_.empty(); }
  const RuleList* Find(std::string_view key, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hash) & mask; slots_[i]; i = (i + 1) & mask) {
      const Entry& e = entries_[slots_[i] - 1];
      if (e.hash == hash && e.key == key) return &e.rules;
    }
    return nullptr;
  }
  // The key's list, made empty at its first use (while the index is built).
  RuleList& operator[](std::string key) {
    const uint64_t hash = KeyHash(key);
    if (const RuleList* found = Find(key, hash)) return const_cast<RuleList&>(*found);
    entries_.push_back(Entry{hash, std::move(key), {}});
    if (2 * entries_.size() > slots_.size()) {
      // At most half full: a look-up that misses ends at an empty slot soon.
      size_t size = 16;
      while (size < 4 * entries_.size()) size *= 2;
      slots_.assign(size, 0);
      for (size_t n = 0; n < entries_.size(); ++n) Place(n);
    } else {
      Place(entries_.size() - 1);
    }
    return entries_.back().rules;
  }

 private:
  struct Entry {
    uint64_t hash;
    std::string key;
    RuleList rules;
  };
  void Place(size_t n) {
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(entries_[n].hash) & mask;
    while (slots_[i]) i = (i + 1) & mask;
    slots_[i] = uint32_t(n + 1);
  }
  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry + 1 (0: empty), a power of two of them
};

// The rules of one sheet that apply under one medium, indexed by what their
// subject compound names first: its id, else its first class, else its tag.
struct RuleIndex {
  struct Buckets {
    KeyLists byId, byClass, byTag;
    RuleList universal;
  };
  std::vector<const StyleRule*> rules;  // in source order
  Buckets plain, pseudo;                // pseudo: ::before / ::after rules
};

// A sheet's indexes by the @media blocks that apply (few: one per medium the
// sheet is laid out for). Shared by the engines of every document that links
// the sheet, on whatever thread they run.
struct RuleIndexCache {
  std::vector<std::pair<std::vector<int8_t>, std::shared_ptr<const RuleIndex>>> byMedia;
};

namespace {

std::mutex g_indexLock;

bool LooksAtNeighbours(const Compound& c) {
  if (!c.structural.empty() || c.empty) return true;
  for (const Compound& n : c.nots)
    if (LooksAtNeighbours(n)) return true;
  return false;
}

// The keys an element's ancestors must have for the selector to match it.
// A compound left of a descendant or child combinator stands for an
// ancestor of the compound right of it, which is the subject, an ancestor
// of it, or a sibling of one of those: an ancestor of the subject in every
// case. Ids and classes name an element more closely than tags: they come
// first when there are more keys than room.
AncestorFilter::Keys AncestorKeysOf(const Selector& s) {
  AncestorFilter::Keys keys = {};
  size_t n = 0;
  auto add = [&](char kind, std::string_view name) {
    if (n < keys.size()) keys[n++] = AncestorFilter::Key(kind, name);
  };
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 1; i < s.parts.size() && i <= s.combinators.size(); ++i) {
      const Combinator comb = s.combinators[i - 1];
      if (comb != Combinator::Descendant && comb != Combinator::Child) continue;
      const Compound& c = s.parts[i];
      if (c.never) continue;  // never matches: the matching finds that out
      if (pass == 0) {
        if (!c.id.empty()) add('#', c.id);
        for (const std::string& k : c.classes) add('.', k);
      } else if (!c.tag.empty()) {
        add('<', c.tag);
      }
    }
  return keys;
}

std::shared_ptr<const RuleIndex> MakeRuleIndex(const StyleSheet& sheet, const std::vector<int8_t>& applies) {
  auto index = std::make_shared<RuleIndex>();
  index->rules.reserve(sheet.rules.size());
  for (const StyleRule& r : sheet.rules) {
    if (r.media >= 0 && size_t(r.media) < applies.size() && !applies[size_t(r.media)]) continue;
    uint32_t idx = uint32_t(index->rules.size());
    index->rules.push_back(&r);
    const Compound& subj = r.selector.parts[0];
    const Combinator first =
        r.selector.combinators.empty() ? Combinator::Descendant : r.selector.combinators[0];
    // Its subject looks at its siblings or its children (:first-child,
    // :empty, a + b, a ~ b): elements alike in all else may differ in
    // whether it matches.
    const bool neighbours =
        LooksAtNeighbours(subj) || first == Combinator::Adjacent || first == Combinator::Sibling;
    const AncestorFilter::Keys keys = AncestorKeysOf(r.selector);
    RuleIndex::Buckets& b = subj.pseudo != PseudoElement::None ? index->pseudo : index->plain;
    RuleList& list = !subj.id.empty()        ? b.byId[Lower(subj.id)]
                     : !subj.classes.empty() ? b.byClass[Lower(subj.classes[0])]
                     : !subj.tag.empty()     ? b.byTag[subj.tag]
                                             : b.universal;
    list.Add(idx, keys, neighbours);
  }
  return index;
}

}  // namespace

namespace {

bool SameTagAndAttributes(const html::Element& a, const html::Element& b) {
  if (a.tag() != b.tag() || a.TagName() != b.TagName()) return false;
  const html::AttributeList x = a.attributes();
  const html::AttributeList y = b.attributes();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i].name() != y[i].name() || x[i].value() != y[i].value()) return false;
  return true;
}

}  // namespace

namespace {

// Whether each @media block of a sheet applies: it and all its parents match.
std::vector<int8_t> MediaBlocksApplying(const StyleSheet& sheet, const MediaContext& media) {
  std::vector<int8_t> applies(sheet.media.size(), 0);
  for (size_t m = 0; m < applies.size(); ++m) {
    int32_t parent = sheet.media[m].parent;
    // parents precede their children; a forward or bad link counts as none
    bool ok = parent < 0 || size_t(parent) >= m || applies[size_t(parent)] > 0;
    const std::vector<CssToken>& q = sheet.media[m].query;
    applies[m] = ok && MediaListMatches(q, 0, q.size(), media) ? 1 : 0;
  }
  return applies;
}

}  // namespace

bool StyleEngine::MediaAttributeMatches(const html::Element* e) {
  std::string list(e->getAttribute("media"));
  bool matches = MediaListMatches(list, media_);
  if (!list.empty() && mediaAttributes_.size() < 4096)
    mediaAttributes_.emplace_back(std::move(list), matches);
  return matches;
}

bool StyleEngine::MediaAnswersDifferUnder(const MediaContext& media) const {
  for (const auto& attribute : mediaAttributes_)
    if (MediaListMatches(attribute.first, media) != attribute.second) return true;
  for (const IndexedSheet& indexed : indexed_)
    if (!indexed.sheet->media.empty() && MediaBlocksApplying(*indexed.sheet, media) != indexed.applies)
      return true;
  return false;
}

void StyleEngine::IndexSheet(const StyleSheet& sheet, uint8_t origin) {
  std::vector<int8_t> applies = MediaBlocksApplying(sheet, media_);
  std::shared_ptr<const RuleIndex> index;
  {
    std::lock_guard<std::mutex> lock(g_indexLock);
    if (!sheet.indexCache) sheet.indexCache = std::make_shared<RuleIndexCache>();
    for (const auto& entry : sheet.indexCache->byMedia)
      if (entry.first == applies) index = entry.second;
  }
  if (!index) {
    index = MakeRuleIndex(sheet, applies);
    std::lock_guard<std::mutex> lock(g_indexLock);
    auto& byMedia = sheet.indexCache->byMedia;
    if (byMedia.size() >= 8) byMedia.erase(byMedia.begin());
    byMedia.emplace_back(applies, index);
  }
  const RuleIndex::Buckets& p = index->pseudo;
  if (!p.byId.empty() || !p.byClass.empty() || !p.byTag.empty() || !p.universal.rules.empty()) anyPseudo_ = true;
  indexed_.push_back(IndexedSheet{&sheet, index, ruleCount_, origin, std::move(applies)});
  ruleCount_ += uint32_t(index->rules.size());
}

void StyleEngine::ParseAuthor(const std::string& css, const std::string& base, int depth) {
  if (css.size() > bytesBudget_) return;
  auto sheet = std::make_shared<StyleSheet>();
  ParseStyleSheet(css, sheet.get());
  ResolveSheetUrls(sheet.get(), base);
  AddAuthor(std::move(sheet), base, depth);
}

void StyleEngine::AddAuthor(std::shared_ptr<const StyleSheet> sheet, const std::string& base, int depth) {
  if (!sheet || sheet->sourceBytes > bytesBudget_) return;
  bytesBudget_ -= sheet->sourceBytes;
  for (const std::string& url : sheet->imports) {
    if (depth >= 4 || importBudget_ == 0) break;
    --importBudget_;
    LoadLinked(ResolveUrl(base, url), depth + 1);
  }
  IndexSheet(*sheet, 1);
  sheets_.push_back(std::move(sheet));
}

void StyleEngine::LoadLinked(const std::string& url, int depth) {
  if (!host_) return;
  if (std::shared_ptr<const StyleSheet> sheet = host_->LoadStyleSheet(url)) {
    AddAuthor(std::move(sheet), url, depth);
    return;
  }
  std::string text;
  if (!host_->LoadText(url, &text)) return;
  ParseAuthor(text, url, depth);
}

void StyleEngine::AddAuthorSheet(const std::string& css, const std::string& base) {
  ParseAuthor(css, base, 0);
}

uint32_t AncestorFilter::Key(char kind, std::string_view name) {
  uint32_t h = 2166136261u ^ static_cast<unsigned char>(kind);
  h *= 16777619u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    h *= 16777619u;
  }
  // Both halves of the key pick a counter: spread the hash's bits first.
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  return h ? h : 1;
}

void AncestorFilter::Clear() { std::fill(counts_.begin(), counts_.end(), 0u); }

void AncestorFilter::Add(uint32_t key) {
  ++counts_[key & kMask];
  ++counts_[(key >> kShift) & kMask];
}

void AncestorFilter::Remove(uint32_t key) {
  --counts_[key & kMask];
  --counts_[(key >> kShift) & kMask];
}

int StyleEngine::MatchBudget() const { return matchSteps_ >= 4096 ? 4096 : 16; }

void StyleEngine::SpendMatchSteps(int given, int left) const {
  if (matchSteps_ >= 4096) matchSteps_ -= given - std::max(left, 0);
}

void StyleEngine::ComputeStyles(const html::Document& doc, int maxDepth) {
  matchSteps_ = kDocumentMatchSteps;
  const html::Element* root = doc.DocumentElement();
  if (IsQuirksMode(doc)) IndexSheet(QuirksSheet(), 0);
  // Which nodes are the tree's elements, and the first <base href>; then
  // the sheets in document order.
  std::vector<uint64_t> elementBits((doc.NodeCount() + 63) / 64);
  if (root) {
    bool baseFound = false;
    // (the <style>s and <link>s in document order, read once the <base> is
    // known: one walk of a long page's tree, not two)
    std::vector<const html::Element*> sheetElements;
    for (const html::Node* n = root; n; n = n->NextInTree(root)) {
      const html::Element* e = n->AsElement();
      if (!e) continue;
      elementBits[e->Index() >> 6] |= uint64_t(1) << (e->Index() & 63);
      if (!baseFound && e->is(html::Tag::Base) && e->hasAttribute("href")) {
        baseUrl_ = ResolveUrl(docUrl_, std::string(e->getAttribute("href")));
        baseFound = true;
      }
      if (e->is(html::Tag::Style) || e->is(html::Tag::Link)) sheetElements.push_back(e);
    }
    for (const html::Element* e : sheetElements) {
      if (e->is(html::Tag::Style)) {
        if (MediaAttributeMatches(e)) ParseAuthor(e->TextContent(), baseUrl_, 0);
      } else if (e->is(html::Tag::Link)) {
        if (HasWord(e->getAttribute("rel"), "stylesheet") && !HasWord(e->getAttribute("rel"), "alternate") &&
            e->hasAttribute("href") && importBudget_ > 0 && MediaAttributeMatches(e)) {
          --importBudget_;
          LoadLinked(ResolveUrl(baseUrl_, std::string(e->getAttribute("href"))), 0);
        }
      }
    }
  }
  styles_.clear();
  owned_.clear();
  before_.clear();
  after_.clear();
  shared_.clear();
  styledDoc_ = &doc;
  elementBits_ = std::move(elementBits);
  elementsBefore_.resize(elementBits_.size());
  uint32_t elements = 0;
  for (size_t w = 0; w < elementBits_.size(); ++w) {
    elementsBefore_[w] = elements;
    elements += uint32_t(__builtin_popcountll(elementBits_[w]));
  }
  if (!root) return;
  styles_.resize(elements);
  // Iterative pre-order walk with a stack of (element, depth).
  struct Item {
    const html::Element* e;
    const ComputedStyle* parent;
    int depth;
    const html::Element* prev;  // the element sibling before it
  };
  std::vector<Item> stack;
  stack.push_back({root, root_.get(), 0, nullptr});
  StylePtr rootStyle;  // the root element's
  std::vector<const html::Element*> kids;
  // Per depth, the element last styled there and whether an element just
  // like it (same parent, tag and attributes) may take its style: no rule
  // that could match it looks at siblings or children.
  struct Last {
    const html::Element* e = nullptr;
    bool twinsShare = false;
    StylePtr pseudo[2];  // its ::before and ::after styles (null: none)
  };
  std::vector<Last> lastAt;
  // The keys each ancestor of the element being styled added to the
  // filter: an element's go when the walk leaves its subtree.
  struct Added {
    int depth;
    size_t first;  // in addedKeys
  };
  std::vector<Added> added;
  std::vector<uint32_t> addedKeys;
  ancestors_.Clear();
  while (!stack.empty()) {
    Item it = std::move(stack.back());
    stack.pop_back();
    while (!added.empty() && added.back().depth >= it.depth) {
      for (size_t k = added.back().first; k < addedKeys.size(); ++k) ancestors_.Remove(addedKeys[k]);
      addedKeys.resize(added.back().first);
      added.pop_back();
    }
    filterSubject_ = it.e;
    const ComputedStyle* st;
    const html::Element* twin = nullptr;
    if (it.depth > maxDepth + 1) {
      st = it.parent;  // already the flattened inline style of this depth
    } else if (it.depth > maxDepth) {
      auto s = std::make_shared<ComputedStyle>(InheritFrom(*it.parent));
      s->display = Display::Inline;
      owned_.push_back(s);
      st = s.get();
    } else if (it.prev && size_t(it.depth) < lastAt.size() && lastAt[size_t(it.depth)].e == it.prev &&
               lastAt[size_t(it.depth)].twinsShare && SameTagAndAttributes(*it.prev, *it.e)) {
      // The same rules match it as its sibling (none looks at siblings or
      // children) and its attributes give the same hints: the same style,
      // without matching again.
      twin = it.prev;
      st = styles_[SlotOf(twin)];
    } else {
      StylePtr computed = ComputeStyle(it.e, *it.parent, true);
      // A style shared_ holds is held there (and kept by KeepStylesOnly()
      // or before shared_ is cleared); a style of its own is held here.
      if (computed.use_count() == 1) owned_.push_back(computed);
      if (it.e == root) rootStyle = computed;
      st = computed.get();
    }
    styles_[SlotOf(it.e)] = st;
    if (it.depth <= maxDepth) {
      if (lastAt.size() <= size_t(it.depth)) lastAt.resize(size_t(it.depth) + 1);
      Last& last = lastAt[size_t(it.depth)];
      if (!twin) {
        last.pseudo[0] = last.pseudo[1] = nullptr;
        if (st->display != Display::None && anyPseudo_) ComputePseudos(it.e, *st, last.pseudo);
        // (a twin's flag is its sibling's: the same candidates)
        last.twinsShare = !candidatesLookAtNeighbours_;
      }
      last.e = it.e;
    }
    if (st->display == Display::None) continue;  // descendants are never rendered
    if (twin) {
      // A twin's generated content is its sibling's.
      const Last& last = lastAt[size_t(it.depth)];
      if (last.pseudo[0]) before_.emplace_back(it.e, last.pseudo[0]);
      if (last.pseudo[1]) after_.emplace_back(it.e, last.pseudo[1]);
    }
    kids.clear();
    for (const html::Node* c = it.e->FirstChild(); c; c = c->NextSibling())
      if (c->IsElement()) kids.push_back(c->AsElement());
    if (!kids.empty() && it.depth < maxDepth) {
      // Its children are matched: it is one of their ancestors.
      added.push_back(Added{it.depth, addedKeys.size()});
      addedKeys.push_back(AncestorFilter::Key('<', it.e->TagName()));
      const std::string_view id = it.e->Id();
      if (!id.empty()) addedKeys.push_back(AncestorFilter::Key('#', id));
      const std::string_view cls = it.e->getAttribute("class");
      for (size_t i = 0; i < cls.size();) {
        while (i < cls.size() && (unsigned char)cls[i] <= ' ') ++i;
        const size_t b = i;
        while (i < cls.size() && (unsigned char)cls[i] > ' ') ++i;
        if (i > b) addedKeys.push_back(AncestorFilter::Key('.', cls.substr(b, i - b)));
      }
      for (size_t k = added.back().first; k < addedKeys.size(); ++k) ancestors_.Add(addedKeys[k]);
    }
    for (size_t i = kids.size(); i-- > 0;) {
      Item& next = stack.emplace_back();  // (in place: see Candidate)
      next.e = kids[i];
      next.parent = st;
      next.depth = it.depth + 1;
      next.prev = i ? kids[i - 1] : nullptr;
    }
  }
  filterSubject_ = nullptr;
  // Looked up by element from here on.
  for (auto* list : {&before_, &after_})
    std::sort(list->begin(), list->end(), [](const PseudoEntry& a, const PseudoEntry& b) {
      return std::less<const html::Element*>()(a.first, b.first);
    });
  if (rootStyle) root_ = std::move(rootStyle);
}

void StyleEngine::KeepStylesOnly() {
  // Every style the boxes may point to, each once (elements share styles).
  std::vector<StylePtr> all = std::move(owned_);
  owned_ = std::vector<StylePtr>();
  shared_.MoveStylesTo([&all](StylePtr s) { all.push_back(std::move(s)); });
  for (StylePtr& s : kept_) all.push_back(std::move(s));
  for (auto* list : {&before_, &after_})
    for (auto& e : *list) all.push_back(std::move(e.second));
  std::sort(all.begin(), all.end(), [](const StylePtr& a, const StylePtr& b) { return a.get() < b.get(); });
  all.erase(std::unique(all.begin(), all.end()), all.end());
  all.shrink_to_fit();
  kept_ = std::move(all);
  styles_ = std::vector<const ComputedStyle*>();
  elementBits_ = std::vector<uint64_t>();
  elementsBefore_ = std::vector<uint32_t>();
  std::vector<PseudoEntry>().swap(before_);
  std::vector<PseudoEntry>().swap(after_);
  // Styles shared by parent style and declarations, and the parsed style=
  // and hint texts, serve the styling of a document only.
  shared_ = StyleShareTable();
  std::unordered_map<std::string, std::vector<Declaration>>().swap(declCache_);
  styledDoc_ = nullptr;
}

StylePtr StyleEngine::ComputeFor(const html::Element* e, const ComputedStyle& parent) const {
  return ComputeStyle(e, parent, false);
}

void StyleEngine::SortMatches(std::vector<Match>& matches) {
  // In cascade order, the declarations of one rule in their own order. An
  // element's matches are a few dozen, mostly in order already: sorted in
  // place, without the buffer a stable sort takes from the heap.
  const auto before = [](const Match& a, const Match& b) { return a.key < b.key; };
  if (matches.size() > 64) {
    std::stable_sort(matches.begin(), matches.end(), before);
    return;
  }
  for (size_t i = 1; i < matches.size(); ++i) {
    const Match m = matches[i];
    size_t j = i;
    for (; j > 0 && before(m, matches[j - 1]); --j) matches[j] = matches[j - 1];
    matches[j] = m;
  }
}

StylePtr StyleEngine::ComputeStyle(const html::Element* e, const ComputedStyle& parent, bool share) const {
  CollectCandidates(e, false);
  std::vector<Match>& matches = scratchMatches_;
  matches.clear();
  // Cascade levels: 0 UA normal, 1 presentational hints, 2 author normal,
  // 3 style attribute, 4 author !important, 5 style attribute !important,
  // 6 UA !important.
  auto push = [&](const Declaration& d, int level, uint32_t spec, uint32_t order) {
    matches.emplace_back(&d, MatchKey(level, spec, order));
  };
  for (const Candidate& cand : scratchCandidates_) {
    const StyleRule& r = *cand.sheet->index->rules[cand.rule];
    const int given = MatchBudget();  // bounds backtracking over long descendant chains
    int budget = given;
    const bool matched = MatchSelector(r.selector, 0, e, budget);
    SpendMatchSteps(given, budget);
    if (!matched) continue;
    // (the rule's declarations written in place: one growth of the list a
    // rule rather than a call for each of them)
    const auto& block = cand.sheet->sheet->blocks[r.block];
    const size_t from = matches.size();
    matches.resize(from + block.size());
    Match* out = matches.data() + from;
    const bool userAgent = cand.sheet->origin == 0;
    const uint32_t order = cand.sheet->firstOrder + cand.rule;
    for (const Declaration& d : block) {
      const int level = userAgent ? (d.important ? 6 : 0) : (d.important ? 4 : 2);
      *out++ = Match(&d, MatchKey(level, r.selector.specificity, order));
    }
  }
  const html::Element* table = nullptr;
  if (e->is(html::Tag::Td) || e->is(html::Tag::Th)) {
    for (const html::Element* p = e->ParentElement(); p && !table; p = p->ParentElement())
      if (p->is(html::Tag::Table)) table = p;
  }
  // Attribute hints and style= texts repeat from element to element: each
  // distinct text is parsed once (fewer allocations, too).
  // (bounded: cleared here, never while this element's matches point into it)
  if (declCache_.size() >= 8192) {
    declCache_.clear();
    // Its keys name declarations of the cache; the styles go on in owned_.
    shared_.MoveStylesTo([this](StylePtr s) { owned_.push_back(std::move(s)); });
  }
  std::string hintText = PresentationalHints(*e, table);
  if (!hintText.empty())
    for (const Declaration& d : CachedDeclarations(hintText)) push(d, 1, 0, 0);
  if (const html::Attribute* st = e->FindAttribute("style"))
    for (const Declaration& d : CachedDeclarations(std::string(st->value())))
      push(d, d.important ? 5 : 3, 0, 0);
  SortMatches(matches);
  // The winner of each property: kept empty between elements, only the
  // entries of the properties set are cleared again (most elements set a
  // handful of the properties).
  const Declaration** win = scratchWin_;
  std::vector<uint16_t>& won = scratchWon_;  // the properties that have a winner
  won.clear();
  for (const Match& m : matches) {
    const Declaration*& w = win[size_t(m.d->prop)];
    if (!w) won.push_back(uint16_t(m.d->prop));
    w = m.d;
  }
  struct ClearWinners {
    const Declaration** win;
    const std::vector<uint16_t>& won;
    ~ClearWinners() {
      for (uint16_t p : won) win[p] = nullptr;
    }
  } clearWinners{win, won};

  // What the element itself adds after the cascade (see the fix-ups below).
  const bool isRoot = e == e->OwnerDocument()->DocumentElement();
  int blockAlign = -1;  // -1: inherited
  if (e->is(html::Tag::Center)) {
    blockAlign = 1;
  } else if ((e->is(html::Tag::Div) || e->is(html::Tag::P) || e->is(html::Tag::Td) || e->is(html::Tag::Th)) &&
             e->hasAttribute("align")) {
    const char* al = AlignValue(e->getAttribute("align"));
    blockAlign = al && !strcmp(al, "center") ? 1 : al && !strcmp(al, "right") ? 2 : 0;
  } else if (e->is(html::Tag::Table)) {
    blockAlign = 0;
  }
  std::string& shareKey = scratchKey_;
  shareKey.clear();
  uint64_t shareHash = 0;
  if (share) {
    // The parent's address, isRoot, blockAlign and the winners, written in
    // place (each property in `won` once: it is as long as that).
    const ComputedStyle* parentAddress = &parent;
    shareKey.resize(sizeof parentAddress + 2 + won.size() * sizeof win[0]);
    char* out = &shareKey[0];
    std::memcpy(out, &parentAddress, sizeof parentAddress);
    out += sizeof parentAddress;
    *out++ = char(isRoot);
    *out++ = char(blockAlign);
    // The winners in the order of their properties (a bit per property
    // that has one, read from the lowest: no sort of the list).
    constexpr size_t kWords = (size_t(Prop::Count) + 63) / 64;
    uint64_t has[kWords] = {};
    for (uint16_t p : won) has[p >> 6] |= uint64_t(1) << (p & 63);
    for (size_t w = 0; w < kWords; ++w)
      for (uint64_t bits = has[w]; bits; bits &= bits - 1) {
        const size_t p = w * 64 + size_t(__builtin_ctzll(bits));
        std::memcpy(out, &win[p], sizeof win[p]);
        out += sizeof win[p];
      }
    shareHash = StyleShareTable::Hash(shareKey);
    if (const StylePtr* found = shared_.Find(shareKey, shareHash)) return *found;
  }

  auto s = std::make_shared<ComputedStyle>(InheritFrom(parent));
  Ctx c{&parent, s.get(), e};
  ApplyWinners(win, c);

  FixUpComputed(s.get(), parent, isRoot);
  // <center> and align= on blocks also align their child blocks.
  if (blockAlign >= 0) s->blockAlign = uint8_t(blockAlign);
  if (share && shared_.size() < 65536) shared_.Add(shareKey, shareHash, s);
  return s;
}

// Fix-ups of computed values (CSS 2.1 9.7 and the border rules).
void FixUpComputed(ComputedStyle* s, const ComputedStyle& parent, bool isRoot) {
  for (int i = 0; i < 4; ++i)
    if (s->borderStyle[i] == BorderStyle::None || s->borderStyle[i] == BorderStyle::Hidden)
      s->borderWidth[i] = 0;
  if (s->IsOutOfFlow()) s->floating = FloatKind::None;  // absolute and fixed boxes do not float
  // (the children of a flex or grid container are its items: blocks that
  // do not float)
  const bool item = (parent.flex || parent.grid) && !isRoot;
  if (item) s->floating = FloatKind::None;
  if (s->floating != FloatKind::None || s->IsOutOfFlow() || item || isRoot) {
    Display& d = s->display;
    s->inlineOrigin =
        s->IsOutOfFlow() && (d == Display::Inline || d == Display::InlineBlock || d == Display::InlineTable);
    if (d == Display::Inline || d == Display::InlineBlock || d == Display::TableRowGroup ||
        d == Display::TableRow || d == Display::TableCell || d == Display::TableCaption ||
        d == Display::TableHeaderGroup || d == Display::TableFooterGroup || d == Display::TableColumn ||
        d == Display::TableColumnGroup)
      d = Display::Block;
    else if (d == Display::InlineTable)
      d = Display::Table;
  }
  s->decorationsInEffect = uint8_t(parent.decorationsInEffect | s->textDecoration);
}

void StyleEngine::CollectCandidates(const html::Element* e, bool pseudo) const {
  std::vector<Candidate>& cand = scratchCandidates_;
  cand.clear();
  if (!pseudo) candidatesLookAtNeighbours_ = false;  // (the pseudo rules' candidates add to it)
  // The element's keys, in the index's case, once for all the sheets (and
  // for its plain rules and then its pseudo-element rules).
  std::vector<std::string>& classes = scratchClasses_;
  if (!pseudo || keysOf_ != e) {
    keysOf_ = e;
    std::string_view id = e->Id();
    if (id.empty())
      scratchId_.clear();  // (most elements: no copy)
    else
      scratchId_.assign(id.data(), id.size());
    for (char& c : scratchId_)
      if (c >= 'A' && c <= 'Z') c = char(c + 32);
    scratchIdHash_ = KeyLists::KeyHash(scratchId_);
    size_t nClasses = 0;
    std::string_view cls = e->getAttribute("class");
    for (size_t i = 0; i < cls.size();) {
      while (i < cls.size() && (unsigned char)cls[i] <= ' ') ++i;
      size_t b = i;
      while (i < cls.size() && (unsigned char)cls[i] > ' ') ++i;
      if (i == b) continue;
      if (nClasses == classes.size()) classes.emplace_back();
      std::string& k = classes[nClasses];
      k.assign(cls.data() + b, i - b);
      for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
      if (std::find(classes.begin(), classes.begin() + long(nClasses), k) == classes.begin() + long(nClasses)) {
        if (nClasses == scratchClassHashes_.size()) scratchClassHashes_.emplace_back();
        scratchClassHashes_[nClasses] = KeyLists::KeyHash(k);
        ++nClasses;
      }
    }
    scratchClassCount_ = nClasses;
    scratchTag_ = e->TagName();
    scratchTagHash_ = KeyLists::KeyHash(scratchTag_);
  }
  const size_t nClasses = scratchClassCount_;
  const bool filtered = filterSubject_ == e;  // the ancestor filter holds e's ancestors (ComputeStyles)
  for (const IndexedSheet& sheet : indexed_) {
    const RuleIndex::Buckets& b = pseudo ? sheet.index->pseudo : sheet.index->plain;
    auto addList = [&](const RuleList& l) {
      if (l.looksAtNeighbours) candidatesLookAtNeighbours_ = true;
      if (!filtered) {
        for (const RuleList::Rule& r : l.rules) cand.emplace_back(&sheet, r.rule);
        return;
      }
      // A rule that needs an ancestor the element's ancestors lack cannot
      // match it: no candidate.
      for (const RuleList::Rule& r : l.rules)
        if (ancestors_.MayHave(r.ancestorKeys)) cand.emplace_back(&sheet, r.rule);
    };
    if (!scratchId_.empty())
      if (const RuleList* l = b.byId.Find(scratchId_, scratchIdHash_)) addList(*l);
    if (!b.byClass.empty())
      for (size_t i = 0; i < nClasses; ++i)
        if (const RuleList* l = b.byClass.Find(classes[i], scratchClassHashes_[i])) addList(*l);
    if (const RuleList* l = b.byTag.Find(scratchTag_, scratchTagHash_)) addList(*l);
    if (!b.universal.rules.empty()) addList(b.universal);  // (most sheets have none)
  }
}

void StyleEngine::ComputePseudos(const html::Element* e, const ComputedStyle& style, StylePtr made[2]) {
  CollectCandidates(e, true);
  if (scratchCandidates_.empty()) return;
  for (PseudoElement which : {PseudoElement::Before, PseudoElement::After}) {
    // Sheet rules only (attributes style the element itself), in cascade order.
    std::vector<Match>& matches = scratchMatches_;
    matches.clear();
    for (const Candidate& cand : scratchCandidates_) {
      const StyleRule& r = *cand.sheet->index->rules[cand.rule];
      if (r.selector.parts[0].pseudo != which) continue;
      const int given = MatchBudget();
      int budget = given;
      const bool matched = MatchSelector(r.selector, 0, e, budget);
      SpendMatchSteps(given, budget);
      if (!matched) continue;
      for (const Declaration& d : cand.sheet->sheet->blocks[r.block]) {
        const int level = cand.sheet->origin == 0 ? (d.important ? 6 : 0) : (d.important ? 4 : 2);
        matches.emplace_back(&d, MatchKey(level, r.selector.specificity, cand.sheet->firstOrder + cand.rule));
      }
    }
    if (matches.empty()) continue;
    SortMatches(matches);
    const Declaration* win[size_t(Prop::Count)] = {};
    for (const Match& m : matches) win[size_t(m.d->prop)] = m.d;
    auto s = std::make_shared<ComputedStyle>(InheritFrom(style));
    Ctx c{&style, s.get(), e};
    ApplyWinners(win, c);
    if (!s->hasContent || s->display == Display::None) continue;
    FixUpComputed(s.get(), style, false);
    // A generated box is inline (text in its element's lines), a block or an
    // inline-block (a box of its own: the box builder makes it); table and
    // list displays lay out as a block.
    if (s->display != Display::Inline && s->display != Display::InlineBlock) s->display = Display::Block;
    const int side = which == PseudoElement::Before ? 0 : 1;
    made[side] = s;
    (side == 0 ? before_ : after_).emplace_back(e, std::move(s));
  }
}

const ComputedStyle* StyleEngine::PseudoStyle(const html::Element* e, PseudoElement which) const {
  const std::vector<PseudoEntry>& list = which == PseudoElement::Before ? before_ : after_;
  if (list.empty()) return nullptr;  // most pages: asked for every element
  auto it = std::lower_bound(list.begin(), list.end(), e, [](const PseudoEntry& a, const html::Element* b) {
    return std::less<const html::Element*>()(a.first, b);
  });
  return it != list.end() && it->first == e ? it->second.get() : nullptr;
}

const std::vector<Declaration>& StyleEngine::CachedDeclarations(const std::string& text) const {
  auto it = declCache_.find(text);
  if (it != declCache_.end()) return it->second;
  return declCache_.emplace(text, ParseDeclarations(text)).first->second;
}

size_t StyleEngine::SlotOf(const html::Element* e) const {
  const uint32_t i = e->Index();
  if ((i >> 6) >= elementBits_.size()) return SIZE_MAX;
  const uint64_t word = elementBits_[i >> 6];
  const uint64_t bit = uint64_t(1) << (i & 63);
  if (!(word & bit)) return SIZE_MAX;
  // (counted in the register: without a processor instruction for it the
  // builtin is a library call, and every look-up of a style comes here)
  uint64_t x = word & (bit - 1);
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return elementsBefore_[i >> 6] + size_t((x * 0x0101010101010101ull) >> 56);
}

const ComputedStyle* StyleEngine::StoredStyle(const html::Element* e) const {
  if (!e || !styledDoc_ || e->OwnerDocument() != styledDoc_) return nullptr;
  const size_t slot = SlotOf(e);
  return slot < styles_.size() ? styles_[slot] : nullptr;
}

const ComputedStyle& StyleEngine::StyleOf(const html::Element* e) const {
  const ComputedStyle* s = StoredStyle(e);
  return s ? *s : *root_;
}

}  // namespace layout
}  // namespace tw
