/*
 * Converts nsID to and from its text form. Parse reads m0, m1, m2 and then the eight m3 bytes into
 * a local copy, and copies it into *this only when the whole text matched. ToString writes the
 * braced upper-case form, which Parse accepts.
 */
#include "nsID.h"

#include <cstdio>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads exactly `digits` hex digits at *p and advances; false on a non-digit.
bool ReadHex(const char*& p, int digits, PRUint32& out) {
  PRUint32 v = 0;
  for (int i = 0; i < digits; ++i) {
    // The NUL terminator is not a hex digit, so a string that is too short stops here rather than
    // being read past its end.
    int d = HexValue(p[i]);
    if (d < 0) return false;
    v = (v << 4) | static_cast<PRUint32>(d);
  }
  p += digits;
  out = v;
  return true;
}

}  // namespace

bool nsID::Parse(const char* text) {
  if (!text) return false;
  const char* p = text;
  // An opening brace requires a closing one at the end; a closing brace without an opening one is
  // left over and fails the end check.
  bool brace = (*p == '{');
  if (brace) ++p;
  nsID id;
  PRUint32 v;
  if (!ReadHex(p, 8, v) || *p++ != '-') return false;
  id.m0 = v;
  if (!ReadHex(p, 4, v) || *p++ != '-') return false;
  id.m1 = static_cast<PRUint16>(v);
  if (!ReadHex(p, 4, v) || *p++ != '-') return false;
  id.m2 = static_cast<PRUint16>(v);
  for (int i = 0; i < 8; ++i) {
    // The fourth group holds m3[0] and m3[1], and its dash comes before the third byte:
    // "{A053DEF4-C38C-4B42-9E1A-F08124859631}" gives m3[0]=0x9E, m3[1]=0x1A and m3[2]=0xF0.
    if (i == 2 && *p++ != '-') return false;
    if (!ReadHex(p, 2, v)) return false;
    id.m3[i] = static_cast<PRUint8>(v);
  }
  if (brace && *p++ != '}') return false;
  if (*p != '\0') return false;
  *this = id;
  return true;
}

std::string nsID::ToString() const {
  // The formatted id is 38 characters, which fit with the terminating NUL.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(m0), static_cast<unsigned>(m1), static_cast<unsigned>(m2), m3[0], m3[1],
                m3[2], m3[3], m3[4], m3[5], m3[6], m3[7]);
  return buf;
}
