/*
 * Builds PDF objects as tagged values and writes them as PDF syntax. Each factory sets the kind
 * and one payload field: int_ holds booleans, integers and object numbers, and text_ holds names
 * and string bytes. Arrays and dictionaries hold their elements through shared_ptr, so copies of
 * one container see the same elements. AppendTo writes an object into a string and descends into
 * arrays and dictionaries on the way.
 */
#include "pdf_object.h"

#include <stdexcept>

#include "pdf_format.h"

namespace twpdf {

Object Object::Bool(bool v) {
  Object o;
  o.kind_ = Kind::kBool;
  // A bool is stored as 0 or 1 in int_, and AppendTo reads it back as a truth value.
  o.int_ = v;
  return o;
}

Object Object::Integer(long long v) {
  Object o;
  o.kind_ = Kind::kInteger;
  o.int_ = v;
  return o;
}

Object Object::Real(double v, int decimals) {
  Object o;
  o.kind_ = Kind::kReal;
  o.real_ = v;
  o.decimals_ = decimals;
  return o;
}

Object Object::Name(const std::string& name) {
  Object o;
  o.kind_ = Kind::kName;
  o.text_ = name;
  return o;
}

Object Object::String(const std::string& bytes) {
  Object o;
  o.kind_ = Kind::kString;
  o.text_ = bytes;
  return o;
}

Object Object::HexString(const std::string& bytes) {
  Object o;
  o.kind_ = Kind::kHexString;
  o.text_ = bytes;
  return o;
}

// TextStringBytes makes the PDF text string bytes, which are then written as a literal string.
Object Object::Text(const std::string& utf8) { return String(TextStringBytes(utf8)); }

// Only the object number is kept, and AppendTo always writes generation 0, as in "12 0 R".
Object Object::Ref(int objectNumber) {
  Object o;
  o.kind_ = Kind::kReference;
  o.int_ = objectNumber;
  return o;
}

Object Object::Array() {
  Object o;
  o.kind_ = Kind::kArray;
  // A fresh vector for each call, so two Array() results never share elements.
  o.array_ = std::make_shared<std::vector<Object>>();
  return o;
}

Object Object::Dictionary() {
  Object o;
  o.kind_ = Kind::kDictionary;
  o.dict_ = std::make_shared<Entries>();
  return o;
}

Object Object::Rect(double x0, double y0, double x1, double y1) {
  Object a = Array();
  // Each corner uses Real's default of 4 decimals.
  a.Push(Real(x0)).Push(Real(y0)).Push(Real(x1)).Push(Real(y1));
  return a;
}

Object& Object::Push(const Object& item) {
  // Push or Set on the wrong kind throws logic_error rather than changing the object.
  if (kind_ != Kind::kArray) throw std::logic_error("Object::Push on a non-array");
  array_->push_back(item);
  return *this;
}

Object& Object::Set(const std::string& key, const Object& value) {
  if (kind_ != Kind::kDictionary) throw std::logic_error("Object::Set on a non-dictionary");
  // A linear scan, so a key that is set again keeps its first position and keys never repeat. This
  // keeps the output deterministic.
  for (auto& entry : *dict_) {
    if (entry.first == key) {
      entry.second = value;
      return *this;
    }
  }
  dict_->emplace_back(key, value);
  return *this;
}

size_t Object::size() const {
  if (kind_ == Kind::kArray) return array_->size();
  if (kind_ == Kind::kDictionary) return dict_->size();
  // Scalars and null have size 0.
  return 0;
}

void Object::AppendTo(std::string& out) const {
  switch (kind_) {
    case Kind::kNull:
      out += "null";
      break;
    case Kind::kBool:
      out += int_ ? "true" : "false";
      break;
    case Kind::kInteger:
      out += std::to_string(int_);
      break;
    case Kind::kReal:
      FormatNumber(out, real_, decimals_);
      break;
    case Kind::kName:
      AppendName(out, text_);
      break;
    case Kind::kString:
      AppendLiteral(out, text_);
      break;
    case Kind::kHexString:
      AppendHex(out, text_);
      break;
    case Kind::kReference:
      out += std::to_string(int_);
      out += " 0 R";
      break;
    case Kind::kArray: {
      out += '[';
      bool first = true;
      for (const Object& item : *array_) {
        // Items are separated by single spaces, with none after the last: [1 2 3].
        if (!first) out += ' ';
        first = false;
        item.AppendTo(out);
      }
      out += ']';
      break;
    }
    case Kind::kDictionary:
      out += "<<";
      for (const auto& entry : *dict_) {
        // Each entry is the key's name, a space, then the value. Entries follow one another with
        // no separator between them.
        AppendName(out, entry.first);
        out += ' ';
        entry.second.AppendTo(out);
      }
      out += ">>";
      break;
  }
}

std::string Object::ToString() const {
  std::string s;
  AppendTo(s);
  return s;
}

}  // namespace twpdf
