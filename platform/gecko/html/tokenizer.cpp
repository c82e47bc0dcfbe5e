// The tokenizer: tags, attributes, text, comments, doctype, raw text.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "dom.h"
#include "internal.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tw {
namespace html {
namespace detail {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool StartsWithIgnoreCase(std::string_view s, size_t at, std::string_view word) {
  if (at > s.size() || s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lowerAscii(s[at + i]) != word[i]) return false;
  return true;
}

}  // namespace

bool Tokenizer::Next(Token& t) {
  t.kind = Token::EndOfFile;
  t.name.clear();
  t.attributes.clear();
  t.selfClosing = false;
  t.data.clear();
  t.systemId.clear();
  const size_t n = in_.size();

  while (pos_ < n) {
    if (mode_ != Mode::Data) {
      if (rawText(t)) return true;
      continue;
    }
    size_t lt = in_.find('<', pos_);
    if (lt == std::string_view::npos) lt = n;
    if (lt > pos_) {
      t.kind = Token::Text;
      AppendDecoded(t.data, in_.substr(pos_, lt - pos_), false);
      pos_ = lt;
      return true;
    }
    // in_[pos_] == '<'
    size_t i = pos_ + 1;
    char c = i < n ? in_[i] : 0;
    if (IsAlpha(c)) {
      if (tag(t, false)) return true;
      continue;
    }
    if (c == '/') {
      char d = i + 1 < n ? in_[i + 1] : 0;
      if (IsAlpha(d)) {
        if (tag(t, true)) return true;
        continue;
      }
      if (d == '>') {  // "</>" is dropped
        pos_ = i + 2;
        continue;
      }
      if (i + 1 >= n) {  // "</" at the end is text
        t.kind = Token::Text;
        t.data = "</";
        pos_ = n;
        return true;
      }
      BogusComment(t, i + 1);
      return true;
    }
    if (c == '!') {
      if (in_.compare(i + 1, 2, "--") == 0) {
        size_t start = i + 3;
        // "<!-->" and "<!--->" are empty comments.
        if (start < n && in_[start] == '>') {
          t.kind = Token::Comment;
          pos_ = start + 1;
          return true;
        }
        if (in_.compare(start, 2, "->") == 0) {
          t.kind = Token::Comment;
          pos_ = start + 2;
          return true;
        }
        size_t end = in_.find("-->", start);
        t.kind = Token::Comment;
        if (end == std::string_view::npos) {
          t.data.assign(in_.substr(start));
          pos_ = n;
        } else {
          t.data.assign(in_.substr(start, end - start));
          pos_ = end + 3;
        }
        return true;
      }
      if (StartsWithIgnoreCase(in_, i + 1, "doctype")) {
        doctype(t, i + 8);
        return true;
      }
      BogusComment(t, i + 1);
      return true;
    }
    if (c == '?') {
      BogusComment(t, i);
      return true;
    }
    // A '<' that opens nothing is text; take it with the text after it.
    size_t next = in_.find('<', i);
    if (next == std::string_view::npos) next = n;
    t.kind = Token::Text;
    t.data = "<";
    AppendDecoded(t.data, in_.substr(i, next - i), false);
    pos_ = next;
    return true;
  }
  return false;
}

void Tokenizer::BogusComment(Token& t, size_t start) {
  size_t end = in_.find('>', start);
  t.kind = Token::Comment;
  if (end == std::string_view::npos) {
    t.data.assign(in_.substr(start));
    pos_ = in_.size();
  } else {
    t.data.assign(in_.substr(start, end - start));
    pos_ = end + 1;
  }
}

void Tokenizer::doctype(Token& t, size_t start) {
  size_t end = in_.find('>', start);
  if (end == std::string_view::npos) end = in_.size();
  std::string_view body = in_.substr(start, end - start);
  pos_ = end < in_.size() ? end + 1 : end;
  t.kind = Token::Doctype;
  size_t i = 0;
  while (i < body.size() && IsSpace(body[i])) ++i;
  while (i < body.size() && !IsSpace(body[i])) t.name += lowerAscii(body[i++]);
  // PUBLIC "public id" "system id" | SYSTEM "system id"
  auto quoted = [&](std::string& out) -> bool {
    while (i < body.size() && IsSpace(body[i])) ++i;
    if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) return false;
    char q = body[i++];
    size_t close = body.find(q, i);
    if (close == std::string_view::npos) close = body.size();
    out.assign(body.substr(i, close - i));
    i = close < body.size() ? close + 1 : close;
    return true;
  };
  while (i < body.size() && IsSpace(body[i])) ++i;
  if (StartsWithIgnoreCase(body, i, "public")) {
    i += 6;
    if (quoted(t.data)) quoted(t.systemId);
  } else if (StartsWithIgnoreCase(body, i, "system")) {
    i += 6;
    quoted(t.systemId);
  }
}

// Reads a start or end tag at pos_ ('<'). Returns false when the input ends
// inside the tag: the unfinished tag is dropped, as browsers do.
bool Tokenizer::tag(Token& t, bool end) {
  const size_t n = in_.size();
  size_t i = pos_ + (end ? 2 : 1);
  while (i < n && !IsSpace(in_[i]) && in_[i] != '/' && in_[i] != '>') t.name += lowerAscii(in_[i++]);
  // Made only for a tag with many attributes (an empty set is still a
  // constructor and a destructor on each of tens of thousands of tags).
  std::unique_ptr<std::unordered_set<std::string>> seen;
  for (;;) {
    while (i < n && (IsSpace(in_[i]) || in_[i] == '/')) {
      if (in_[i] == '/' && i + 1 < n && in_[i + 1] == '>') t.selfClosing = true;
      ++i;
    }
    if (i >= n) {
      pos_ = n;
      t.name.clear();
      t.attributes.clear();
      t.selfClosing = false;
      return false;
    }
    if (in_[i] == '>') {
      ++i;
      break;
    }
    size_t nameStart = i;
    ++i;  // the first character may be anything, even '='
    while (i < n && !IsSpace(in_[i]) && in_[i] != '/' && in_[i] != '>' && in_[i] != '=') ++i;
    // (built in the room the token's earlier tags left)
    std::pair<std::string, std::string>& slot = t.attributes.Next();
    std::string& name = slot.first;
    for (size_t k = nameStart; k < i; ++k) name += lowerAscii(in_[k]);
    size_t j = i;
    while (j < n && IsSpace(in_[j])) ++j;
    std::string& value = slot.second;
    if (j < n && in_[j] == '=') {
      ++j;
      while (j < n && IsSpace(in_[j])) ++j;
      if (j < n && (in_[j] == '"' || in_[j] == '\'')) {
        char q = in_[j];
        size_t close = in_.find(q, j + 1);
        if (close == std::string_view::npos) {
          i = n;  // unterminated value: the tag runs to the end and is dropped
          continue;
        }
        AppendDecoded(value, in_.substr(j + 1, close - j - 1), true);
        i = close + 1;
      } else {
        size_t k = j;
        while (k < n && !IsSpace(in_[k]) && in_[k] != '>') ++k;
        AppendDecoded(value, in_.substr(j, k - j), true);
        i = k;
      }
    }
    if (end) continue;  // attributes of end tags are dropped
    bool dup = false;
    if (t.attributes.size() < 16) {
      for (auto& a : t.attributes) dup = dup || a.first == name;
    } else {
      if (!seen) {
        seen.reset(new std::unordered_set<std::string>());
        for (auto& a : t.attributes) seen->insert(a.first);
      }
      dup = !seen->insert(name).second;
    }
    if (!dup) t.attributes.Add();
  }
  pos_ = i;
  t.kind = end ? Token::EndTag : Token::StartTag;
  t.tag = TagFromName(t.name);
  if (!end) {
    switch (t.tag) {
      case Tag::Script:
      case Tag::Style:
      case Tag::Xmp:
      case Tag::Iframe:
      case Tag::Noembed:
      case Tag::Noframes:
        mode_ = Mode::RawText;
        rawEnd_ = t.name;
        break;
      case Tag::Title:
      case Tag::Textarea:
        mode_ = Mode::RcData;
        rawEnd_ = t.name;
        break;
      case Tag::Plaintext:
        mode_ = Mode::PlainText;
        break;
      default:
        break;
    }
  }
  return true;
}

// Text of a raw-text element up to its end tag ("</name" followed by a space,
// '/', '>' or the end). Returns false when there was no text to give.
bool Tokenizer::rawText(Token& t) {
  const size_t n = in_.size();
  size_t end = n;
  if (mode_ != Mode::PlainText) {
    size_t from = pos_;
    for (;;) {
      size_t lt = in_.find("</", from);
      if (lt == std::string_view::npos) break;
      size_t after = lt + 2 + rawEnd_.size();
      if (StartsWithIgnoreCase(in_, lt + 2, rawEnd_) &&
          (after >= n || IsSpace(in_[after]) || in_[after] == '/' || in_[after] == '>')) {
        end = lt;
        break;
      }
      from = lt + 2;
    }
  }
  std::string_view text = in_.substr(pos_, end - pos_);
  bool rc = mode_ == Mode::RcData;
  mode_ = Mode::Data;  // the end tag (or the end of the input) follows
  pos_ = end;
  if (text.empty()) return false;
  t.kind = Token::Text;
  if (rc)
    AppendDecoded(t.data, text, false);
  else
    t.data.assign(text);
  return true;
}

void ReadInputRelease::Reached(size_t consumed) {
  if (input_.size() < kLongInput || consumed < reached_ + kStep) return;
  reached_ = consumed;
  // The whole pages read since the last time: their contents go, the pages
  // stay the input's (MEM_RESET).
  constexpr uintptr_t kPage = 4096;
  const uintptr_t base = reinterpret_cast<uintptr_t>(input_.data());
  const uintptr_t from = (base + kPage - 1) / kPage * kPage + released_;
  const uintptr_t to = (base + std::min(consumed, input_.size())) / kPage * kPage;
  if (to <= from) return;
#if defined(_WIN32)
  if (VirtualAlloc(reinterpret_cast<void*>(from), to - from, MEM_RESET, PAGE_READWRITE)) released_ += to - from;
#endif
  // (built natively, as the fuzz targets build the parser, the pages stay)
}

}  // namespace detail
}  // namespace html
}  // namespace tw
