// svg.cpp - a small SVG reader: XML, then the shapes and texts flattened
// into the drawing's own coordinates.
#include "layout/svg.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "layout/style.h"
#include "text/utf8.h"

namespace tw {
namespace layout {

namespace {

// Input larger than this, 4 MiB, is rejected by ParseSvg; the other limits cap the elements
// ParseXml keeps, the points one PathBuilder holds, and the nesting depth of both the open-element
// stack and Walk.
constexpr size_t kMaxBytes = 4u << 20;
constexpr size_t kMaxElements = 20000;
constexpr size_t kMaxPoints = 400000;
constexpr int kMaxDepth = 64;
constexpr double kPi = 3.14159265358979323846;

// One parsed element. ParseXml returns a nameless root Node whose children are the top-level
// elements, and each node owns its children.
struct Node {
  std::string name;  // local name, as written (SVG names are case-sensitive)
  std::map<std::string, std::string> attrs;
  std::string text;  // character data directly inside
  std::vector<std::unique_ptr<Node>> children;
  // Looks up the exact attribute name, prefix included, because only element names pass through
  // LocalName; returns null when the attribute is absent.
  const std::string* Attr(const char* n) const {
    auto it = attrs.find(n);
    return it == attrs.end() ? nullptr : &it->second;
  }
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Code point 0 and values past the Unicode range become U+FFFD; a reference with no digits, such
// as "&#z;", parses to 0 and lands here too.
void AppendUtf8(std::string& o, unsigned long cp) {
  text::AppendUtf8(o, cp == 0 || cp > 0x10FFFF ? U'\uFFFD' : char32_t(cp));
}

// Replaces the five predefined XML entities and numeric references. Anything unrecognised keeps
// its '&' and scanning resumes at the next character, so "&copy;" passes through unchanged.
std::string DecodeEntities(std::string_view s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      o += s[i];
      continue;
    }
    size_t semi = s.find(';', i);
    // A reference is only considered when a ';' lies within 10 characters of the '&'; otherwise
    // the '&' is literal text.
    if (semi == std::string_view::npos || semi - i > 10) {
      o += '&';
      continue;
    }
    std::string_view ent = s.substr(i + 1, semi - i - 1);
    if (ent == "amp")
      o += '&';
    else if (ent == "lt")
      o += '<';
    else if (ent == "gt")
      o += '>';
    else if (ent == "quot")
      o += '"';
    else if (ent == "apos")
      o += '\'';
    else if (ent.size() > 1 && ent[0] == '#')
      AppendUtf8(o, strtoul(std::string(ent.substr(ent[1] == 'x' ? 2 : 1)).c_str(), nullptr,
                            ent[1] == 'x' ? 16 : 10));
    else {
      o += '&';
      continue;
    }
    // Lands on the ';', which the loop's ++i then steps past.
    i = semi;
  }
  return o;
}

// Drops everything up to and including the first colon, so "svg:rect" becomes "rect".
std::string LocalName(std::string_view n) {
  size_t colon = n.find(':');
  return std::string(colon == std::string_view::npos ? n : n.substr(colon + 1));
}

// A forgiving XML reader: elements, attributes and text; comments,
// processing instructions and declarations skipped; CDATA as text.
std::unique_ptr<Node> ParseXml(std::string_view s) {
  auto root = std::make_unique<Node>();
  // Stack of elements still open, with the root as a sentinel at index 0; character data always
  // goes to the top entry.
  std::vector<Node*> open{root.get()};
  size_t count = 0, i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      size_t e = s.find('<', i);
      if (e == std::string_view::npos) e = s.size();
      // Character data is appended only while the node holds under 65536 bytes, so later runs are
      // dropped once that is reached.
      if (open.back()->text.size() < 65536) open.back()->text += DecodeEntities(s.substr(i, e - i));
      i = e;
      continue;
    }
    // Comments are skipped; an unterminated comment consumes the rest of the input.
    if (s.compare(i, 4, "<!--") == 0) {
      size_t e = s.find("-->", i + 4);
      i = e == std::string_view::npos ? s.size() : e + 3;
      continue;
    }
    if (s.compare(i, 9, "<![CDATA[") == 0) {
      size_t e = s.find("]]>", i + 9);
      if (e == std::string_view::npos) e = s.size();
      open.back()->text += std::string(s.substr(i + 9, e - i - 9));
      i = e + 3;
      continue;
    }
    // Processing instructions and declarations such as DOCTYPE are skipped up to the first '>'.
    if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
      size_t e = s.find('>', i);
      i = e == std::string_view::npos ? s.size() : e + 1;
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '/') {
      size_t e = s.find('>', i);
      std::string name = LocalName(s.substr(i + 2, (e == std::string_view::npos ? s.size() : e) - i - 2));
      while (!name.empty() && IsSpace(name.back())) name.pop_back();
      // Pops the nearest open element with this name and everything above it, closing unclosed
      // inner elements implicitly. An end tag matching nothing is ignored, and the root at index 0
      // is never popped.
      for (size_t k = open.size(); k-- > 1;)
        if (open[k]->name == name) {
          open.resize(k);
          break;
        }
      i = e == std::string_view::npos ? s.size() : e + 1;
      continue;
    }
    // start tag
    size_t j = i + 1;
    while (j < s.size() && !IsSpace(s[j]) && s[j] != '>' && s[j] != '/') ++j;
    auto node = std::make_unique<Node>();
    node->name = LocalName(s.substr(i + 1, j - i - 1));
    bool selfClosing = false;
    // Attribute loop: whitespace is skipped, '>' ends the tag, and '/' marks it self-closing.
    while (j < s.size()) {
      while (j < s.size() && IsSpace(s[j])) ++j;
      if (j >= s.size()) break;
      if (s[j] == '>') {
        ++j;
        break;
      }
      if (s[j] == '/') {
        selfClosing = true;
        ++j;
        continue;
      }
      size_t n0 = j;
      while (j < s.size() && !IsSpace(s[j]) && s[j] != '=' && s[j] != '>' && s[j] != '/') ++j;
      std::string name(s.substr(n0, j - n0));
      while (j < s.size() && IsSpace(s[j])) ++j;
      std::string value;
      if (j < s.size() && s[j] == '=') {
        ++j;
        while (j < s.size() && IsSpace(s[j])) ++j;
        if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
          char q = s[j];
          size_t e = s.find(q, j + 1);
          if (e == std::string_view::npos) e = s.size();
          value = DecodeEntities(s.substr(j + 1, e - j - 1));
          j = e + 1;
        } else {
          // An unquoted value runs to the next whitespace or '>'.
          size_t v0 = j;
          while (j < s.size() && !IsSpace(s[j]) && s[j] != '>') ++j;
          value = DecodeEntities(s.substr(v0, j - v0));
        }
      }
      // A repeated attribute keeps its last value; an attribute without '=' is stored with an
      // empty value.
      if (!name.empty()) node->attrs[name] = value;
      if (n0 == j) ++j;  // a stray character: step over it
    }
    i = j;
    // Past kMaxElements parsing stops. The element that crossed the limit is dropped, but
    // everything parsed before it is kept.
    if (++count > kMaxElements) break;
    Node* raw = node.get();
    open.back()->children.push_back(std::move(node));
    // Self-closing elements, and elements at full depth, are attached but not pushed. Content
    // nested deeper than kMaxDepth therefore becomes siblings under the deepest open element.
    if (!selfClosing && open.size() < size_t(kMaxDepth)) open.push_back(raw);
  }
  return root;
}

// --- numbers, lengths, transforms ------------------------------------------

// A coordinate or width the host can draw: transforms that multiply up (a
// scale nested in scales) would overflow a float or give NaN. Nothing past
// a million pixels is on a 10,000-pixel viewport anyway.
float Drawable(double v) {
  // NaN fails v == v and becomes 0; infinities clamp to plus or minus a million.
  if (!(v == v)) return 0;
  return float(std::max(-1e6, std::min(1e6, v)));
}

// SVG's affine form [a c e; b d f]. Apply maps (x, y) to (a x + c y + e, b x + d y + f) and clamps
// each result through Drawable.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  SvgPoint Apply(double x, double y) const {
    return {Drawable(a * x + c * y + e), Drawable(b * x + d * y + f)};
  }
  // Example: translate(10,0).Times(scale(2)) gives a = d = 2 and e = 10, so (1,0) maps to (12,0).
  Matrix Times(const Matrix& m) const {  // this * m: m applies first
    return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
  }
  // The square root of the absolute determinant, a single size factor used for stroke widths and
  // font sizes; scale(2,8) gives 4.
  double Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

// Reads numbers from a list ("1,2 3e2-4"), advancing i; false at the end.
bool NextNumber(std::string_view s, size_t& i, double* out) {
  while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
  if (i >= s.size()) return false;
  size_t j = i;
  if (s[j] == '+' || s[j] == '-') ++j;
  bool digits = false, dot = false;
  // At most one '.' is accepted, so "1.5.5" reads as 1.5 and then .5.
  while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || (s[j] == '.' && !dot))) {
    if (s[j] == '.')
      dot = true;
    else
      digits = true;
    ++j;
  }
  // A lone sign or dot returns false without advancing i, which ends the caller's list.
  if (!digits) return false;
  // The exponent is taken only when a digit follows, so "3em" reads 3 and leaves "em" for
  // LengthOf.
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && s[k] >= '0' && s[k] <= '9') {
      j = k;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    }
  }
  double v = strtod(std::string(s.substr(i, j - i)).c_str(), nullptr);
  // A non-finite value, or one beyond ten million, is still consumed but becomes 0.
  if (!std::isfinite(v) || std::fabs(v) > 1e7) v = 0;
  *out = v;
  i = j;
  return true;
}

// A length in px (units: px, pt, pc, in, cm, mm, em at 16px); percentages of `base`.
double LengthOf(const std::string* v, double base, double fallback) {
  if (!v) return fallback;
  size_t i = 0;
  double x;
  if (!NextNumber(*v, i, &x)) return fallback;
  // The unit is whatever follows the number, with trailing spaces trimmed; an empty or unknown
  // unit counts as px. For example, "50%" with base 300 gives 150.
  std::string unit = v->substr(i);
  while (!unit.empty() && IsSpace(unit.back())) unit.pop_back();
  if (unit == "%") return base * x / 100;
  if (unit == "pt") return x * 96 / 72;
  if (unit == "pc") return x * 16;
  if (unit == "in") return x * 96;
  if (unit == "cm") return x * 96 / 2.54;
  if (unit == "mm") return x * 96 / 25.4;
  if (unit == "em") return x * 16;
  return x;
}

// Reads "name(args)" calls in sequence and multiplies each on the right, so the last one listed
// applies to points first. "translate(10) scale(2)" maps (1,0) to (12,0). An unknown name or a
// wrong argument count contributes identity, and the first malformed call ends parsing while
// keeping the calls before it.
Matrix ParseTransform(std::string_view s) {
  Matrix m;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
    size_t n0 = i;
    while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z'))) ++i;
    std::string_view name = s.substr(n0, i - n0);
    size_t open = s.find('(', i), close = s.find(')', i);
    if (name.empty() || open == std::string_view::npos || close == std::string_view::npos || close < open)
      break;
    std::string_view args = s.substr(open + 1, close - open - 1);
    double v[6] = {0, 0, 0, 0, 0, 0};
    int n = 0;
    size_t k = 0;
    while (n < 6 && NextNumber(args, k, &v[n])) ++n;
    Matrix t;
    // matrix needs six numbers; at most six are read, so any extras are ignored.
    if (name == "matrix" && n == 6)
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    else if (name == "translate" && n >= 1)
      t.e = v[0], t.f = n > 1 ? v[1] : 0;
    else if (name == "scale" && n >= 1)
      t.a = v[0], t.d = n > 1 ? v[1] : v[0];
    else if (name == "rotate" && n >= 1) {
      // A centre is used only when both cx and cy are given; with two numbers the rotation is
      // about the origin.
      double r = v[0] * kPi / 180, cx = n >= 3 ? v[1] : 0, cy = n >= 3 ? v[2] : 0;
      Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      // Moves the centre to the origin, rotates, then moves it back. With y pointing down, a
      // positive angle turns clockwise on screen.
      t = Matrix{1, 0, 0, 1, cx, cy}.Times(rot).Times(Matrix{1, 0, 0, 1, -cx, -cy});
    } else if (name == "skewX" && n >= 1)
      t.c = std::tan(v[0] * kPi / 180);
    else if (name == "skewY" && n >= 1)
      t.b = std::tan(v[0] * kPi / 180);
    m = m.Times(t);
    i = close + 1;
  }
  return m;
}

// --- paths -----------------------------------------------------------------

struct PathBuilder {
  // subpaths and closed are parallel and always the same length. Points stay in user units and
  // AddShape transforms them later; points counts across all subpaths.
  std::vector<std::vector<SvgPoint>> subpaths;  // in user units
  std::vector<bool> closed;
  size_t points = 0;
  // The current point, and the start of the current subpath that Close returns to.
  double x = 0, y = 0, startX = 0, startY = 0;

  // MoveTo still opens a subpath after the point budget is spent, leaving that subpath empty.
  void MoveTo(double nx, double ny) {
    subpaths.emplace_back();
    closed.push_back(false);
    x = startX = nx;
    y = startY = ny;
    Add(nx, ny);
  }
  void Add(double px, double py) {
    if (points >= kMaxPoints) return;
    // A path that starts with a line rather than a move opens a subpath implicitly.
    if (subpaths.empty()) {
      subpaths.emplace_back();
      closed.push_back(false);
    }
    subpaths.back().push_back({float(px), float(py)});
    ++points;
  }
  void LineTo(double nx, double ny) {
    Add(nx, ny);
    x = nx;
    y = ny;
  }
  // Flattened at 12 equal parameter steps. k starts at 1 because the start point is already
  // stored, and t = 1 lands exactly on the end point.
  void CubicTo(double x1, double y1, double x2, double y2, double nx, double ny) {
    const int n = 12;
    for (int k = 1; k <= n; ++k) {
      double t = double(k) / n, u = 1 - t;
      Add(u * u * u * x + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * nx,
          u * u * u * y + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * ny);
    }
    x = nx;
    y = ny;
  }
  // Elliptical arc (SVG's endpoint form) as line segments.
  void ArcTo(double rx, double ry, double angle, bool large, bool sweep, double nx, double ny) {
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius, or an end point equal to the current point, draws a straight line.
    if (rx == 0 || ry == 0 || (nx == x && ny == y)) {
      LineTo(nx, ny);
      return;
    }
    double phi = angle * kPi / 180, cs = std::cos(phi), sn = std::sin(phi);
    // Endpoint-to-centre conversion: the half-difference of the endpoints is rotated into the
    // ellipse's own frame as (x1, y1).
    double dx = (x - nx) / 2, dy = (y - ny) / 2;
    double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // Radii too small to span the endpoints are scaled up by sqrt(lambda), just enough to reach
    // them.
    if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can make num slightly negative; it is clamped to 0, which puts the centre at the
    // midpoint.
    double co = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // The two flags choose which of the two possible centres is used.
    if (large == sweep) co = -co;
    double cx1 = co * rx * y1 / ry, cy1 = -co * ry * x1 / rx;
    double cx = cs * cx1 - sn * cy1 + (x + nx) / 2, cy = sn * cx1 + cs * cy1 + (y + ny) / 2;
    double t1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double t2 = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx);
    double dt = t2 - t1;
    // dt is adjusted so the arc runs in the sweep direction: positive angles for sweep = 1,
    // negative for sweep = 0.
    if (sweep && dt < 0) dt += 2 * kPi;
    if (!sweep && dt > 0) dt -= 2 * kPi;
    // One segment per π/16 of arc, with at least 2, so a half ellipse gets 16 segments.
    int n = std::max(2, int(std::fabs(dt) / (kPi / 16)));
    for (int k = 1; k <= n; ++k) {
      double t = t1 + dt * k / n;
      Add(cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn,
          cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs);
    }
    x = nx;
    y = ny;
  }
  // No point is added here; resetting the current point to the subpath start makes relative
  // commands after Z measure from that start.
  void Close() {
    if (!closed.empty()) closed.back() = true;
    x = startX;
    y = startY;
  }
};

void ParsePathData(std::string_view d, PathBuilder& p) {
  size_t i = 0;
  char cmd = 0;
  double cx2 = 0, cy2 = 0;  // last control point (for S and T)
  char last = 0;
  // Parsing also ends once the builder's point budget is spent.
  while (i < d.size() && p.points < kMaxPoints) {
    while (i < d.size() && (IsSpace(d[i]) || d[i] == ',')) ++i;
    if (i >= d.size()) break;
    // A letter starts a command. Bare numbers repeat the previous command, and numbers before any
    // command end the path.
    if ((d[i] >= 'a' && d[i] <= 'z') || (d[i] >= 'A' && d[i] <= 'Z'))
      cmd = d[i++];
    else if (!cmd)
      return;
    // Lowercase means relative. The origin is read from the current point at each segment, so
    // repeated relative segments chain from end to end.
    bool rel = cmd >= 'a';
    char c = char(rel ? cmd - 32 : cmd);
    double ox = rel ? p.x : 0, oy = rel ? p.y : 0;
    double v[7];
    auto read = [&](int n) {
      for (int k = 0; k < n; ++k)
        if (!NextNumber(d, i, &v[k])) return false;
      return true;
    };
    // cmd is cleared, so numbers following Z without a new letter end parsing.
    if (c == 'Z') {
      p.Close();
      last = 'Z';
      cmd = 0;
      continue;
    }
    bool ok = true;
    switch (c) {
      case 'M':
        if ((ok = read(2))) p.MoveTo(ox + v[0], oy + v[1]);
        // Coordinate pairs after a move are treated as lines.
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        if ((ok = read(2))) p.LineTo(ox + v[0], oy + v[1]);
        break;
      case 'H':
        if ((ok = read(1))) p.LineTo(ox + v[0], p.y);
        break;
      case 'V':
        if ((ok = read(1))) p.LineTo(p.x, oy + v[0]);
        break;
      case 'C':
        if ((ok = read(6))) {
          // The second control point is kept in absolute terms so a following S can reflect it.
          cx2 = ox + v[2], cy2 = oy + v[3];
          p.CubicTo(ox + v[0], oy + v[1], cx2, cy2, ox + v[4], oy + v[5]);
        }
        break;
      case 'S':
        if ((ok = read(4))) {
          // The previous C or S control point is reflected about the current point. With current
          // point (10,10) and control (5,5), this gives (15,15); after any other command the
          // current point is used instead.
          double x1 = last == 'C' || last == 'S' ? 2 * p.x - cx2 : p.x;
          double y1 = last == 'C' || last == 'S' ? 2 * p.y - cy2 : p.y;
          cx2 = ox + v[0], cy2 = oy + v[1];
          p.CubicTo(x1, y1, cx2, cy2, ox + v[2], oy + v[3]);
        }
        break;
      case 'Q':
      case 'T': {
        double qx, qy;
        if (c == 'Q') {
          if (!(ok = read(4))) break;
          qx = ox + v[0], qy = oy + v[1];
          // The end point is moved into v[0..1] so Q and T share the code below.
          v[0] = v[2], v[1] = v[3];
        } else {
          if (!(ok = read(2))) break;
          qx = last == 'Q' || last == 'T' ? 2 * p.x - cx2 : p.x;
          qy = last == 'Q' || last == 'T' ? 2 * p.y - cy2 : p.y;
        }
        double ex = ox + v[0], ey = oy + v[1];
        cx2 = qx, cy2 = qy;
        // A quadratic curve is raised to a cubic, with each control point 2/3 of the way from an
        // end toward q. From (0,0) to (3,0) with q = (0,3), the controls are (0,2) and (1,2).
        p.CubicTo(p.x + 2.0 / 3 * (qx - p.x), p.y + 2.0 / 3 * (qy - p.y), ex + 2.0 / 3 * (qx - ex),
                  ey + 2.0 / 3 * (qy - ey), ex, ey);
        break;
      }
      case 'A': {
        // the flags may be written without separators ("a1 1 0 00 1 1")
        ok = read(3);
        double r[3] = {v[0], v[1], v[2]}, flags[2] = {0, 0};
        for (int k = 0; ok && k < 2; ++k) {
          while (i < d.size() && (IsSpace(d[i]) || d[i] == ',')) ++i;
          if (i < d.size() && (d[i] == '0' || d[i] == '1'))
            flags[k] = d[i++] - '0';
          else
            ok = false;
        }
        if (ok && (ok = read(2)))
          p.ArcTo(r[0], r[1], r[2], flags[0] != 0, flags[1] != 0, ox + v[0], oy + v[1]);
        break;
      }
      default:
        ok = false;
    }
    // A missing number or an unknown letter ends the path, keeping what was already built.
    if (!ok) return;
    // Recorded for the S and T reflections, which apply only directly after their own curve kind.
    last = c;
  }
}

// --- painting state and elements -------------------------------------------

struct Paint {
  bool none = false;
  Color color = Color::Rgb(0, 0, 0);
};

// Walk passes State by value, so an element's settings reach only its descendants. opacity
// multiplies down the tree while the other values replace. Fill defaults to black and stroke to
// none. anchor 0, 1 and 2 mean start, middle and end.
struct State {
  Matrix m;
  Paint fill, stroke{true, Color::Rgb(0, 0, 0)};  // stroke: none unless asked for
  double strokeWidth = 1, opacity = 1, fillOpacity = 1, strokeOpacity = 1;
  double fontSize = 16;
  std::string family = "serif";
  int weight = 400, anchor = 0;
};

// CollectGradients must run over the whole tree before Walk, so url(#id) resolves gradients
// defined anywhere, even later in the document. Walk appends shapes and texts to out_ in document
// order.
class Reader {
 public:
  explicit Reader(SvgDrawing* out) : out_(out) {}

  // Keeps the first stop whose colour parses and any '#' href. Elements with the same id share one
  // entry.
  void CollectGradients(const Node& n) {
    if (n.name == "linearGradient" || n.name == "radialGradient") {
      if (const std::string* id = n.Attr("id")) {
        Gradient& g = gradients_[*id];
        for (const auto& c : n.children)
          if (c->name == "stop" && !g.hasStop) {
            std::string color = Presentation(*c, "stop-color");
            g.hasStop = !color.empty() && ParseColor(color, &g.first);
          }
        const std::string* href = n.Attr("xlink:href");
        if (!href) href = n.Attr("href");
        if (href && !href->empty() && (*href)[0] == '#') g.href = href->substr(1);
      }
    }
    // This recurses through every child, including those inside defs, which Walk skips.
    for (const auto& c : n.children) CollectGradients(*c);
  }

  void Walk(const Node& n, State st, int depth) {
    // These elements, with their whole subtrees, are not drawn in place.
    static const char* const kSkipped[] = {
        "defs", "clipPath", "mask",   "pattern",        "marker",         "symbol", "style",        "title",
        "desc", "metadata", "filter", "linearGradient", "radialGradient", "script", "foreignObject"};
    for (const char* s : kSkipped)
      if (n.name == s) return;
    if (depth > kMaxDepth) return;
    if (n.Attr("filter")) return;  // blurred shadows and the like: left out rather than drawn hard
    ApplyPresentation(n, st);
    if (const std::string* t = n.Attr("transform")) st.m = st.m.Times(ParseTransform(*t));
    // Text content is handled by AddText; the children of a text element are not walked.
    if (n.name == "text") {
      AddText(n, st);
      return;
    }
    PathBuilder p;
    if (n.name == "path") {
      if (const std::string* d = n.Attr("d")) ParsePathData(*d, p);
    } else if (n.name == "rect") {
      // Number gives percentages a base of 0, so width="50%" reads 0 and the rect is skipped.
      double x = Number(n, "x"), y = Number(n, "y"), w = Number(n, "width"), h = Number(n, "height");
      if (w > 0 && h > 0) {
        p.MoveTo(x, y);
        p.LineTo(x + w, y);
        p.LineTo(x + w, y + h);
        p.LineTo(x, y + h);
        p.Close();
      }
    } else if (n.name == "circle" || n.name == "ellipse") {
      double cx = Number(n, "cx"), cy = Number(n, "cy");
      double rx = n.name == "circle" ? Number(n, "r") : Number(n, "rx");
      double ry = n.name == "circle" ? rx : Number(n, "ry");
      if (rx > 0 && ry > 0) {
        // A circle or ellipse is drawn as two half arcs: rightmost point to leftmost and back, 16
        // segments each.
        p.MoveTo(cx + rx, cy);
        p.ArcTo(rx, ry, 0, false, true, cx - rx, cy);
        p.ArcTo(rx, ry, 0, false, true, cx + rx, cy);
        p.Close();
      }
    } else if (n.name == "line") {
      p.MoveTo(Number(n, "x1"), Number(n, "y1"));
      p.LineTo(Number(n, "x2"), Number(n, "y2"));
    } else if (n.name == "polyline" || n.name == "polygon") {
      if (const std::string* pts = n.Attr("points")) {
        size_t i = 0;
        double x, y;
        bool first = true;
        while (NextNumber(*pts, i, &x) && NextNumber(*pts, i, &y)) {
          if (first)
            p.MoveTo(x, y);
          else
            p.LineTo(x, y);
          first = false;
        }
        if (n.name == "polygon") p.Close();
      }
    }
    // Lines and polylines are never filled.
    if (!p.subpaths.empty()) AddShape(p, st, n.name != "line" && n.name != "polyline");
    // Children are walked for every element, not only groups.
    for (const auto& c : n.children) Walk(*c, st, depth + 1);
  }

 private:
  struct Gradient {
    bool hasStop = false;
    Color first;
    std::string href;
  };

  // A presentation attribute, or the same property in style="".
  static std::string Presentation(const Node& n, const char* name) {
    if (const std::string* style = n.Attr("style")) {
      size_t at = 0;
      const std::string key = name;
      while ((at = style->find(key, at)) != std::string::npos) {
        bool start = at == 0 || (*style)[at - 1] == ';' || IsSpace((*style)[at - 1]);
        size_t colon = at + key.size();
        while (colon < style->size() && IsSpace((*style)[colon])) ++colon;
        if (start && colon < style->size() && (*style)[colon] == ':') {
          size_t end = style->find(';', colon);
          std::string v =
              style->substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
          while (!v.empty() && IsSpace(v.front())) v.erase(0, 1);
          while (!v.empty() && IsSpace(v.back())) v.pop_back();
          return v;
        }
        at += key.size();
      }
    }
    const std::string* a = n.Attr(name);
    return a ? *a : std::string();
  }

  // Absent attributes read 0, and so do percentages, whose base is 0.
  static double Number(const Node& n, const char* name) { return LengthOf(n.Attr(name), 0, 0); }

  // Returning false leaves *p untouched, so an empty, "inherit" or unparsable value keeps the
  // inherited paint.
  bool PaintOf(const std::string& v, Paint* p) {
    if (v.empty() || v == "inherit") return false;
    if (v == "none" || v == "transparent") {
      p->none = true;
      return true;
    }
    if (v.compare(0, 4, "url(") == 0) {
      size_t hash = v.find('#'), close = v.find(')');
      std::string id = hash == std::string::npos
                           ? ""
                           : v.substr(hash + 1, close == std::string::npos ? close : close - hash - 1);
      // Follows href links for up to 8 hops to reach a gradient that has a stop; the gradient is
      // painted flat in that stop's colour.
      for (int guard = 0; guard < 8 && !id.empty(); ++guard) {
        auto it = gradients_.find(id);
        if (it == gradients_.end()) break;
        if (it->second.hasStop) {
          *p = Paint{false, it->second.first};
          return true;
        }
        id = it->second.href;
      }
      p->none = true;  // an unknown paint server
      return true;
    }
    // currentColor is painted black.
    if (v == "currentColor") {
      *p = Paint{false, Color::Rgb(0, 0, 0)};
      return true;
    }
    Color c;
    if (!ParseColor(v, &c)) return false;
    *p = Paint{c.a == 0, c};
    return true;
  }

  void ApplyPresentation(const Node& n, State& st) {
    PaintOf(Presentation(n, "fill"), &st.fill);
    PaintOf(Presentation(n, "stroke"), &st.stroke);
    auto num = [&](const char* name, double* out) {
      std::string v = Presentation(n, name);
      size_t i = 0;
      double x;
      if (!v.empty() && NextNumber(v, i, &x)) *out = x;
    };
    num("stroke-width", &st.strokeWidth);
    double op = 1;
    num("opacity", &op);
    // Each element's opacity is clamped to 0..1 and multiplied in; for example 0.5 inside 0.5
    // gives 0.25.
    st.opacity *= std::max(0.0, std::min(1.0, op));
    num("fill-opacity", &st.fillOpacity);
    num("stroke-opacity", &st.strokeOpacity);
    std::string fs = Presentation(n, "font-size");
    // Percentages are taken of the inherited size, so "150%" of 16 gives 24.
    if (!fs.empty()) st.fontSize = LengthOf(&fs, st.fontSize, st.fontSize);
    std::string ff = Presentation(n, "font-family");
    if (!ff.empty()) st.family = ff;
    std::string fw = Presentation(n, "font-weight");
    // Numeric weights go through atoi; other keywords such as "lighter" keep the inherited weight.
    if (fw == "bold" || fw == "bolder")
      st.weight = 700;
    else if (fw == "normal")
      st.weight = 400;
    else if (!fw.empty() && fw[0] >= '1' && fw[0] <= '9')
      st.weight = atoi(fw.c_str());
    std::string ta = Presentation(n, "text-anchor");
    if (ta == "middle")
      st.anchor = 1;
    else if (ta == "end")
      st.anchor = 2;
    else if (ta == "start")
      st.anchor = 0;
  }

  // Paint with the opacities folded in: nearly transparent paint is none.
  static bool Visible(const Paint& p, double opacity) { return !p.none && opacity > 0.05; }
  // Translucent paint as the colour it takes over white paper.
  static Color OverWhite(Color c, double opacity) {
    // The lambda captures opacity by reference, so it uses the value clamped on the next line. Red
    // at 0.5 becomes (255,128,128).
    auto mix = [&](uint8_t v) { return uint8_t(std::lround(v * opacity + 255 * (1 - opacity))); };
    opacity = std::max(0.0, std::min(1.0, opacity));
    return Color::Rgb(mix(c.r), mix(c.g), mix(c.b));
  }

  // Colours are computed even for paint that isn't drawn. The stroke width is scaled by the
  // matrix's Scale, and points are transformed here.
  void AddShape(const PathBuilder& p, const State& st, bool fillable) {
    SvgShape s;
    s.fill = fillable && Visible(st.fill, st.opacity * st.fillOpacity);
    s.stroke = Visible(st.stroke, st.opacity * st.strokeOpacity) && st.strokeWidth > 0;
    s.fillColor = OverWhite(st.fill.color, st.opacity * st.fillOpacity);
    s.strokeColor = OverWhite(st.stroke.color, st.opacity * st.strokeOpacity);
    s.strokeWidth = Drawable(std::max(0.0, st.strokeWidth * st.m.Scale()));
    // A shape with neither fill nor stroke is not recorded.
    if (!s.fill && !s.stroke) return;
    for (size_t k = 0; k < p.subpaths.size(); ++k) {
      std::vector<SvgPoint> pts;
      pts.reserve(p.subpaths[k].size());
      for (const SvgPoint& q : p.subpaths[k]) pts.push_back(st.m.Apply(q.x, q.y));
      s.subpaths.push_back(std::move(pts));
      s.closed.push_back(p.closed[k]);
    }
    // order holds a shape as its index, and a text as -1 - index, so text 2 is stored as -3.
    out_->order.push_back(int(out_->shapes.size()));
    out_->shapes.push_back(std::move(s));
  }

  void AddText(const Node& n, const State& st) {
    // Only the element's own text and the text of direct tspan children are kept, joined by
    // spaces. The tspans' positions and styles are not used, and tspans stop being added once the
    // text reaches 4096 bytes.
    std::string text = n.text;
    for (const auto& c : n.children)
      if (c->name == "tspan" && text.size() < 4096) text += " " + c->text;
    std::string collapsed;
    for (char c : text) {
      // Whitespace runs collapse to one space; leading space is dropped, and trailing space is
      // trimmed below.
      if (IsSpace(c)) {
        if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
      } else {
        collapsed += c;
      }
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (collapsed.empty() || !Visible(st.fill, st.opacity * st.fillOpacity)) return;
    SvgText t;
    t.text = collapsed;
    // The position comes from the text element's own x and y only.
    t.at = st.m.Apply(Number(n, "x"), Number(n, "y"));
    // The font size is scaled by the matrix and clamped to 1..2000.
    t.size = float(std::max(1.0, std::min(2000.0, st.fontSize * st.m.Scale())));
    t.family = st.family;
    t.weight = st.weight;
    t.anchor = st.anchor;
    t.color = OverWhite(st.fill.color, st.opacity * st.fillOpacity);
    out_->order.push_back(-1 - int(out_->texts.size()));
    out_->texts.push_back(std::move(t));
  }

 private:
  SvgDrawing* out_;
  std::map<std::string, Gradient> gradients_;
};

// Depth-first search that returns the first svg element found within five levels below the root.
const Node* FindSvg(const Node& n, int depth) {
  if (n.name == "svg") return &n;
  if (depth > 4) return nullptr;
  for (const auto& c : n.children)
    if (const Node* s = FindSvg(*c, depth + 1)) return s;
  return nullptr;
}

}  // namespace

// A case-sensitive "<svg" within the first 4096 bytes; a match inside a comment counts too.
bool LooksLikeSvg(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 4096);
  return head.find("<svg") != std::string_view::npos;
}

bool ParseSvg(std::string_view text, SvgDrawing* out) {
  *out = SvgDrawing();
  if (text.size() > kMaxBytes) return false;
  std::unique_ptr<Node> doc = ParseXml(text);
  const Node* svg = FindSvg(*doc, 0);
  if (!svg) return false;
  // The viewport: width and height, else the viewBox's size, else 300 x 150.
  double vb[4] = {0, 0, 0, 0};
  bool hasViewBox = false;
  if (const std::string* v = svg->Attr("viewBox")) {
    size_t i = 0;
    int n = 0;
    while (n < 4 && NextNumber(*v, i, &vb[n])) ++n;
    // The viewBox counts only with four numbers and a positive width and height.
    hasViewBox = n == 4 && vb[2] > 0 && vb[3] > 0;
  }
  // Percentages are taken of the viewBox size, or of 300 by 150 when there is no viewBox.
  double w = LengthOf(svg->Attr("width"), hasViewBox ? vb[2] : 300, hasViewBox ? vb[2] : 300);
  double h = LengthOf(svg->Attr("height"), hasViewBox ? vb[3] : 150, hasViewBox ? vb[3] : 150);
  // Rejects zero, negative and NaN sizes.
  if (!(w > 0) || !(h > 0)) return false;
  out->width = float(std::min(w, 10000.0));
  out->height = float(std::min(h, 10000.0));
  State st;
  if (hasViewBox) {
    // preserveAspectRatio's default: uniform scale, centred
    double s = std::min(out->width / vb[2], out->height / vb[3]);
    double tx = (out->width - vb[2] * s) / 2 - vb[0] * s, ty = (out->height - vb[3] * s) / 2 - vb[1] * s;
    st.m = Matrix{s, 0, 0, s, tx, ty};
  }
  Reader r(out);
  // Gradients are collected before the walk, so references to them resolve.
  r.CollectGradients(*svg);
  r.Walk(*svg, st, 0);
  return true;
}

}  // namespace layout
}  // namespace tw
