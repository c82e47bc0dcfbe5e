// css_properties.h - the one table of the longhand properties the engine
// computes.
//
// TW_CSS_LONGHANDS(X) calls X(Name, "css-name", inherits, Kind, (fields))
// once per property, in the order of the enumerator `Prop` (the order in
// which the cascade applies them, and sides and corners in the order top,
// right, bottom, left):
//   Name      the enumerator in `Prop`
//   css-name  the name style sheets give it (more names: TW_CSS_ALIASES)
//   inherits  Inherited or Reset, as CSS 2.1 says: an element starts with
//             its parent's value of an inherited property, and every box
//             made for it (anonymous boxes too) takes that value
//   Kind      which part of the value computing reads its value
//             (style_values.cpp)
//   fields    the members of ComputedStyle, on `x`, that hold its computed
//             value: what an element takes from its parent, or copies for
//             `inherit`
// From this table come the enumerator, the look-up by name, what an element
// inherits and what `inherit` copies; the initial values are the members'
// own (style.h).
#pragma once

// The fields are wrapped in parentheses so that a list of any length reaches X as one macro
// argument, and the expansion must bind `x` to a ComputedStyle. Some rows carry several members:
// TextIndent carries two and BoxShadow six, so inheriting or copying for `inherit` moves them
// together. Side arrays are indexed 0 to 3 as top, right, bottom, left. borderRadius runs
// clockwise from the top left. Because the enumerator follows row order, inserting a row renumbers
// every later Prop and moves it in the cascade. TW_CSS_ALIASES names rows by Name, so renaming a
// row means renaming its aliases too.
#define TW_CSS_LONGHANDS(X)                                                                    \
  X(Display, "display", Reset, Layout, (x.display, x.grid, x.flex))                            \
  X(Position, "position", Reset, Layout, (x.position))                                         \
  X(Float, "float", Reset, Layout, (x.floating))                                               \
  X(Clear, "clear", Reset, Layout, (x.clear))                                                  \
  X(Visibility, "visibility", Inherited, Layout, (x.visible))                                  \
  X(Overflow, "overflow", Reset, Layout, (x.overflowHidden))                                   \
  X(Width, "width", Reset, Size, (x.width))                                                    \
  X(Height, "height", Reset, Size, (x.height))                                                 \
  X(MinWidth, "min-width", Reset, Size, (x.minWidth))                                          \
  X(MinHeight, "min-height", Reset, Size, (x.minHeight))                                       \
  X(MaxWidth, "max-width", Reset, Size, (x.maxWidth))                                          \
  X(MaxHeight, "max-height", Reset, Size, (x.maxHeight))                                       \
  X(MarginTop, "margin-top", Reset, Size, (x.margin[0]))                                       \
  X(MarginRight, "margin-right", Reset, Size, (x.margin[1]))                                   \
  X(MarginBottom, "margin-bottom", Reset, Size, (x.margin[2]))                                 \
  X(MarginLeft, "margin-left", Reset, Size, (x.margin[3]))                                     \
  X(PaddingTop, "padding-top", Reset, Size, (x.padding[0]))                                    \
  X(PaddingRight, "padding-right", Reset, Size, (x.padding[1]))                                \
  X(PaddingBottom, "padding-bottom", Reset, Size, (x.padding[2]))                              \
  X(PaddingLeft, "padding-left", Reset, Size, (x.padding[3]))                                  \
  X(BorderTopWidth, "border-top-width", Reset, Border, (x.borderWidth[0]))                     \
  X(BorderRightWidth, "border-right-width", Reset, Border, (x.borderWidth[1]))                 \
  X(BorderBottomWidth, "border-bottom-width", Reset, Border, (x.borderWidth[2]))               \
  X(BorderLeftWidth, "border-left-width", Reset, Border, (x.borderWidth[3]))                   \
  X(BorderTopStyle, "border-top-style", Reset, Border, (x.borderStyle[0]))                     \
  X(BorderRightStyle, "border-right-style", Reset, Border, (x.borderStyle[1]))                 \
  X(BorderBottomStyle, "border-bottom-style", Reset, Border, (x.borderStyle[2]))               \
  X(BorderLeftStyle, "border-left-style", Reset, Border, (x.borderStyle[3]))                   \
  X(BorderTopColor, "border-top-color", Reset, Border, (x.borderColor[0]))                     \
  X(BorderRightColor, "border-right-color", Reset, Border, (x.borderColor[1]))                 \
  X(BorderBottomColor, "border-bottom-color", Reset, Border, (x.borderColor[2]))               \
  X(BorderLeftColor, "border-left-color", Reset, Border, (x.borderColor[3]))                   \
  X(FontFamily, "font-family", Inherited, Font, (x.fontFamily))                                \
  X(FontSize, "font-size", Inherited, Font, (x.fontSize))                                      \
  X(FontWeight, "font-weight", Inherited, Font, (x.fontWeight))                                \
  X(FontStyle, "font-style", Inherited, Font, (x.italic))                                      \
  X(FontVariant, "font-variant", Inherited, Font, (x.smallCaps))                               \
  X(Color, "color", Inherited, Text, (x.color))                                                \
  X(BackgroundColor, "background-color", Reset, Background, (x.backgroundColor))               \
  X(BackgroundImage, "background-image", Reset, Background, (x.backgroundImage))               \
  X(BackgroundRepeat, "background-repeat", Reset, Background, (x.backgroundRepeat))            \
  X(TextAlign, "text-align", Inherited, Text, (x.textAlign))                                   \
  X(TextIndent, "text-indent", Inherited, Text, (x.textIndent, x.textIndentPct))               \
  X(TextDecoration, "text-decoration", Reset, Text, (x.textDecoration))                        \
  X(TextTransform, "text-transform", Inherited, Text, (x.textTransform))                       \
  X(VerticalAlign, "vertical-align", Reset, Text, (x.verticalAlign, x.verticalAlignPx))        \
  X(WhiteSpace, "white-space", Inherited, Text, (x.whiteSpace))                                \
  X(LineHeight, "line-height", Inherited, Text, (x.lineHeight, x.lineHeightFactor))            \
  X(LetterSpacing, "letter-spacing", Inherited, Text, (x.letterSpacing))                       \
  X(WordSpacing, "word-spacing", Inherited, Text, (x.wordSpacing))                             \
  X(ListStyleType, "list-style-type", Inherited, List, (x.listType))                           \
  X(ListStylePosition, "list-style-position", Inherited, List, (x.listInside))                 \
  X(ListStyleImage, "list-style-image", Inherited, List, (x.listImage))                        \
  X(PageBreakBefore, "page-break-before", Reset, Paging, (x.pageBreakBefore))                  \
  X(PageBreakAfter, "page-break-after", Reset, Paging, (x.pageBreakAfter))                     \
  X(PageBreakInside, "page-break-inside", Reset, Paging, (x.pageBreakInsideAvoid))             \
  X(BorderCollapse, "border-collapse", Inherited, Table, (x.borderCollapse))                   \
  X(BorderSpacingH, "-tw-border-spacing-h", Inherited, Table, (x.borderSpacingH))              \
  X(BorderSpacingV, "-tw-border-spacing-v", Inherited, Table, (x.borderSpacingV))              \
  X(Content, "content", Reset, Generated, (x.hasContent, x.content, x.contentImage))        \
  X(Opacity, "opacity", Reset, Generated, (x.transparent))                                     \
  X(BoxShadow, "box-shadow", Reset, Generated,                                                 \
    (x.hasShadow, x.shadowColor, x.shadow[0], x.shadow[1], x.shadow[2], x.shadow[3]))          \
  X(BorderTopLeftRadius, "border-top-left-radius", Reset, Border, (x.borderRadius[0]))         \
  X(BorderTopRightRadius, "border-top-right-radius", Reset, Border, (x.borderRadius[1]))       \
  X(BorderBottomRightRadius, "border-bottom-right-radius", Reset, Border, (x.borderRadius[2])) \
  X(BorderBottomLeftRadius, "border-bottom-left-radius", Reset, Border, (x.borderRadius[3]))   \
  X(BoxSizing, "box-sizing", Reset, Layout, (x.borderBox))                                     \
  X(Top, "top", Reset, Layout, (x.inset[0]))                                                   \
  X(Right, "right", Reset, Layout, (x.inset[1]))                                               \
  X(Bottom, "bottom", Reset, Layout, (x.inset[2]))                                             \
  X(Left, "left", Reset, Layout, (x.inset[3]))                                                 \
  X(GridTemplateColumns, "grid-template-columns", Reset, Grid, (x.gridColumns))                \
  X(ColumnGap, "column-gap", Reset, Grid, (x.columnGap))                                       \
  X(RowGap, "row-gap", Reset, Grid, (x.rowGap))                                                \
  X(FlexDirection, "flex-direction", Reset, Flex, (x.flexColumn, x.flexReverse))               \
  X(FlexWrap, "flex-wrap", Reset, Flex, (x.flexWrap, x.flexWrapReverse))                       \
  X(FlexGrow, "flex-grow", Reset, Flex, (x.flexGrow))                                          \
  X(FlexShrink, "flex-shrink", Reset, Flex, (x.flexShrink))                                    \
  X(FlexBasis, "flex-basis", Reset, Flex, (x.flexBasis))                                       \
  X(AlignItems, "align-items", Reset, Flex, (x.alignItems))                                    \
  X(JustifyContent, "justify-content", Reset, Flex, (x.justifyContent))                        \
  X(AlignSelf, "align-self", Reset, Flex, (x.alignSelf))                                       \
  X(Order, "order", Reset, Flex, (x.order))                                                    \
  X(GridTemplateRows, "grid-template-rows", Reset, Grid, (x.gridRows))                         \
  X(GridTemplateAreas, "grid-template-areas", Reset, Grid, (x.gridAreas))                      \
  X(GridRowStart, "grid-row-start", Reset, Grid, (x.gridLine[0]))                              \
  X(GridColumnStart, "grid-column-start", Reset, Grid, (x.gridLine[1]))                        \
  X(GridRowEnd, "grid-row-end", Reset, Grid, (x.gridLine[2]))                                  \
  X(GridColumnEnd, "grid-column-end", Reset, Grid, (x.gridLine[3]))                            \
  X(ZIndex, "z-index", Reset, Layout, (x.zAuto, x.zIndex))                                     \
  X(GridAutoRows, "grid-auto-rows", Reset, Grid, (x.gridAutoRows))                             \
  X(GridAutoColumns, "grid-auto-columns", Reset, Grid, (x.gridAutoColumns))                    \
  X(GridAutoFlow, "grid-auto-flow", Reset, Grid, (x.gridFlowColumn, x.gridDense))              \
  X(JustifyItems, "justify-items", Reset, Grid, (x.justifyItems))                              \
  X(JustifySelf, "justify-self", Reset, Grid, (x.justifySelf))                                 \
  X(AlignContent, "align-content", Reset, Flex, (x.alignContent))

// Other names of the same longhands: A(Name, "css-name").
#define TW_CSS_ALIASES(A)                  \
  /* the newer names of the page breaks */ \
  A(PageBreakBefore, "break-before")       \
  A(PageBreakAfter, "break-after")         \
  A(PageBreakInside, "break-inside")       \
  /* the first names of the grid's gaps */ \
  A(ColumnGap, "grid-column-gap")          \
  A(RowGap, "grid-row-gap")                \
  /* the logical sides, in left-to-right */ \
  /* horizontal text (the only writing */   \
  /* this engine lays out) */               \
  A(MarginTop, "margin-block-start")       \
  A(MarginBottom, "margin-block-end")      \
  A(MarginLeft, "margin-inline-start")     \
  A(MarginRight, "margin-inline-end")      \
  A(PaddingTop, "padding-block-start")     \
  A(PaddingBottom, "padding-block-end")    \
  A(PaddingLeft, "padding-inline-start")   \
  A(PaddingRight, "padding-inline-end")
