// style_internal.h - the steps of the cascade, shared between its files (and
// with the box builder, whose anonymous boxes inherit as elements do).
//
//   UserAgentSheet, QuirksSheet   the sheets every document starts with
//   PresentationalHints           HTML attributes -> declarations text
//   MatchSelector                 selector against element
//   InheritFrom, ApplyValue,      computed values
//   InheritValue
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layout/style.h"

namespace tw {
namespace layout {

// Small text helpers (ASCII case, blanks, clamped lengths).
std::string Lower(std::string_view s);
std::string Trim(std::string_view s);
float ClampLen(double v);
// True when the blank-separated list holds the word (ASCII case-insensitive).
bool HasWord(std::string_view list, const std::string& word);

// The fix-ups a computed style gets once its declarations are applied
// (borders of no style have no width, floats and absolute boxes are
// blocks, decorations propagate).
void FixUpComputed(ComputedStyle* s, const ComputedStyle& parent, bool isRoot);

const StyleSheet& UserAgentSheet();
const StyleSheet& QuirksSheet();

// Attribute -> declarations text, in the manner browsers map HTML 4's
// presentational attributes onto CSS. `table` is the table of a cell.
std::string PresentationalHints(const html::Element& e, const html::Element* table);
// An HTML align= value as a CSS keyword; nullptr when it is none.
const char* AlignValue(std::string_view v);

// Whether the selector, from its compound `part` leftwards, matches e;
// `budget` bounds the backtracking.
bool MatchSelector(const Selector& s, size_t part, const html::Element* e, int& budget);

// The element being computed and its parent's computed style.
struct Ctx {
  const ComputedStyle* parent;
  ComputedStyle* s;
  const html::Element* element;  // for attr() in `content`
};
// Starts an element's style: inherited properties from the parent, the
// rest at their initial values.
ComputedStyle InheritFrom(const ComputedStyle& p);
// Applies one declaration's value (already known to be the winner).
void ApplyValue(Prop p, const std::vector<CssToken>& v, Ctx& c);
// `inherit`: copy the parent's value of that property.
void InheritValue(Prop p, Ctx& c);
// Whether the property inherits (css_properties.h).
bool PropInherited(Prop p);
// Applies the winning declaration of each property (null: none) in the
// order computed values need (font-size first, colour before borders).
void ApplyWinners(const Declaration* const winners[], Ctx& c);

}  // namespace layout
}  // namespace tw
