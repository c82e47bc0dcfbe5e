// selector_match.cpp - matching selectors against elements.
#include "layout/style_internal.h"

#include <climits>

namespace tw {
namespace layout {

bool HasWord(std::string_view list, const std::string& word) {
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && (unsigned char)list[i] <= ' ') ++i;
    size_t b = i;
    while (i < list.size() && (unsigned char)list[i] > ' ') ++i;
    // (the lengths first: most words of a class list are not the one sought)
    if (i > b && i - b == word.size() && html::EqualsIgnoreCase(list.substr(b, i - b), word)) return true;
  }
  return false;
}

namespace {

const html::Element* PrevElement(const html::Element* e) {
  for (const html::Node* n = e->PreviousSibling(); n; n = n->PreviousSibling())
    if (n->IsElement()) return n->AsElement();
  return nullptr;
}

const html::Element* NextElement(const html::Element* e) {
  for (const html::Node* n = e->NextSibling(); n; n = n->NextSibling())
    if (n->IsElement()) return n->AsElement();
  return nullptr;
}

// The element's position (1-based) among its element siblings (of its own
// type), from the first or from the last, against a*n + b.
bool MatchStructural(const Structural& st, const html::Element* e) {
  if (!e->ParentElement()) return false;
  // With a <= 0 no position past b matches (:first-child, :last-child):
  // the count stops there instead of walking a long list of siblings.
  const long stop = st.a <= 0 ? long(st.b) + 1 : LONG_MAX;
  long index = 1;
  for (const html::Element* s = st.fromLast ? NextElement(e) : PrevElement(e); s && index < stop;
       s = st.fromLast ? NextElement(s) : PrevElement(s))
    if (!st.ofType || s->TagName() == e->TagName()) ++index;
  if (st.a == 0) return index == st.b;
  long d = index - st.b;
  return d % st.a == 0 && d / st.a >= 0;
}

bool MatchCompound(const Compound& c, const html::Element* e) {
  if (c.never) return false;
  if (!c.tag.empty() && c.tag != e->TagName()) return false;
  if (!c.id.empty() && !html::EqualsIgnoreCase(e->Id(), c.id)) return false;
  if (!c.classes.empty()) {
    std::string_view cls = e->getAttribute("class");
    for (const auto& k : c.classes)
      if (!HasWord(cls, k)) return false;
  }
  for (const auto& a : c.attrs) {
    const html::Attribute* at = e->FindAttribute(a.name);
    if (!at) return false;
    std::string_view v = at->value();
    switch (a.op) {
      case AttrSelector::Exists:
        break;
      case AttrSelector::Equals:
        if (!html::EqualsIgnoreCase(v, a.value)) return false;
        break;
      case AttrSelector::Includes:
        if (!HasWord(v, a.value)) return false;
        break;
      case AttrSelector::DashMatch:
        if (!(html::EqualsIgnoreCase(v, a.value) ||
              (v.size() > a.value.size() && v[a.value.size()] == '-' &&
               html::EqualsIgnoreCase(std::string_view(v).substr(0, a.value.size()), a.value))))
          return false;
        break;
      case AttrSelector::Prefix:
        if (a.value.empty() || v.compare(0, a.value.size(), a.value) != 0) return false;
        break;
      case AttrSelector::Suffix:
        if (a.value.empty() || v.size() < a.value.size() ||
            v.compare(v.size() - a.value.size(), a.value.size(), a.value) != 0)
          return false;
        break;
      case AttrSelector::Substring:
        if (a.value.empty() || v.find(a.value) == std::string::npos) return false;
        break;
    }
  }
  if (c.link && !(e->is(html::Tag::A) && e->hasAttribute("href"))) return false;
  if (c.visited) return false;  // no history: every link is unvisited
  if (c.root && e != e->OwnerDocument()->DocumentElement()) return false;
  if (c.empty)
    for (const html::Node* n = e->FirstChild(); n; n = n->NextSibling())
      if (n->IsElement() || (n->AsText() && !n->AsText()->data().empty())) return false;
  for (const Structural& st : c.structural)
    if (!MatchStructural(st, e)) return false;
  for (const Compound& n : c.nots)
    if (MatchCompound(n, e)) return false;
  return true;
}

}  // namespace

// Right to left, with backtracking for descendant combinators. The ancestor
// walk is bounded (styles are only matched on elements of bounded depth).
bool MatchSelector(const Selector& s, size_t part, const html::Element* e, int& budget) {
  if (--budget < 0 || !MatchCompound(s.parts[part], e)) return false;
  if (part + 1 >= s.parts.size()) return true;
  Combinator comb = s.combinators[part];
  if (comb == Combinator::Child) {
    const html::Element* p = e->ParentElement();
    return p && MatchSelector(s, part + 1, p, budget);
  }
  if (comb == Combinator::Adjacent) {
    const html::Element* p = PrevElement(e);
    return p && MatchSelector(s, part + 1, p, budget);
  }
  if (comb == Combinator::Sibling) {
    for (const html::Element* p = PrevElement(e); p && budget > 0; p = PrevElement(p))
      if (MatchSelector(s, part + 1, p, budget)) return true;
    return false;
  }
  for (const html::Element* p = e->ParentElement(); p && budget > 0; p = p->ParentElement())
    if (MatchSelector(s, part + 1, p, budget)) return true;
  return false;
}

}  // namespace layout
}  // namespace tw
