// internal.h - pieces shared by the parser's files; not part of the
// library's interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dom.h"

namespace tw {
namespace html {
namespace detail {

// Appends `text` with its character references decoded. In attribute values
// a reference without ';' that is followed by a letter, digit or '=' stays as
// written (so "?a=1&copy=2" keeps its text).
void AppendDecoded(std::string& out, std::string_view text, bool inAttribute);

// The Windows-1252 mapping of bytes 0x80-0x9F (numeric references in that
// range are read the same way, as browsers do).
std::uint32_t Cp1252High(unsigned char byte);

// A tag's attributes (names lower case, unique). The strings of a tag stay
// for the tags after it: a page's attribute values are not each a string
// made anew.
class TokenAttributes {
 public:
  using Attribute = std::pair<std::string, std::string>;
  const Attribute* begin() const { return slots_.data(); }
  const Attribute* end() const { return slots_.data() + n_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const Attribute& operator[](size_t i) const { return slots_[i]; }
  void clear() { n_ = 0; }
  // The room for the next attribute, both strings empty; Add counts it in.
  Attribute& Next() {
    if (n_ == slots_.size()) slots_.emplace_back();
    Attribute& a = slots_[n_];
    a.first.clear();
    a.second.clear();
    return a;
  }
  void Add() { ++n_; }

 private:
  std::vector<Attribute> slots_;
  size_t n_ = 0;
};

// One token of the input.
struct Token {
  enum Kind { StartTag, EndTag, Text, Comment, Doctype, EndOfFile };
  Kind kind = EndOfFile;
  std::string name;                                             // tag name (lower case) or doctype name
  Tag tag = Tag::Unknown;                                       // a start or end tag's, by its name
  TokenAttributes attributes;
  bool selfClosing = false;
  std::string data;      // text, comment, or the doctype's public id
  std::string systemId;  // doctype only
};

// Splits UTF-8 text (line ends already '\n') into tokens. After a start tag
// of script/style/xmp/iframe/noembed/noframes the content up to the matching
// end tag is raw text; after title/textarea it is text with references
// decoded; after plaintext all the rest is text.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input) : in_(input) {}
  // Fills `t` with the next token; Text tokens are never empty. Returns
  // false (and an EndOfFile token) at the end.
  bool Next(Token& t);
  // The input before this is not read again.
  size_t Consumed() const { return pos_; }

 private:
  enum class Mode { Data, RawText, RcData, PlainText };
  bool tag(Token& t, bool end);
  void BogusComment(Token& t, size_t start);
  void doctype(Token& t, size_t start);
  bool rawText(Token& t);

  std::string_view in_;
  size_t pos_ = 0;
  Mode mode_ = Mode::Data;
  std::string rawEnd_;  // end tag name that ends the raw text
};

// Gives the system the memory of the part of a long input a parse has
// read, in whole pages, as it goes: a long page's text need not live
// beside all of the document made from it. The input's bytes before the
// point reached may not be read again (they read as anything); the input
// is freed as usual afterwards.
class ReadInputRelease {
 public:
  explicit ReadInputRelease(std::string_view input) : input_(input) {}
  // The parse has read the input up to `consumed`.
  void Reached(size_t consumed);
  size_t ReleasedBytes() const { return released_; }

  // Inputs shorter than kLongInput keep their memory; a longer one gives
  // it every kStep bytes read.
  static constexpr size_t kLongInput = 1u << 20, kStep = 256u << 10;

 private:
  std::string_view input_;
  size_t reached_ = 0;   // the point read at the last give-back
  size_t released_ = 0;  // bytes given, in the whole pages from the input's first
};

}  // namespace detail
}  // namespace html
}  // namespace tw
