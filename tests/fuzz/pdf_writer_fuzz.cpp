// Fuzz target: a sequence of writer calls read from the input. The result
// must close and be structurally sound: header, trailer, and every
// cross-reference entry at the start of the object it names.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "pdf_document.h"
#include "pdf_jpeg.h"
#include "pdf_page_setup.h"
#include "pdf_truetype.h"

namespace {

// Reads the fuzz input as a stream of choices. Once the bytes run out, Byte returns 0 and Bytes
// returns empty strings, so every read succeeds and a short input simply ends in zeros.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ >= end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  // One selector byte chooses the value. Three of the eight cases give NaN, infinity or -1e300.
  // The rest read two more bytes as a signed 16-bit value over 7, so a value of -7 gives -1.0.
  double Number() {
    switch (Byte() % 8) {
      case 0: return std::numeric_limits<double>::quiet_NaN();
      case 1: return std::numeric_limits<double>::infinity();
      case 2: return -1e300;
      default: return (static_cast<int16_t>(Byte() << 8 | Byte())) / 7.0;
    }
  }
  // The length is the next byte mod (max + 1), so it runs from 0 to max, and it is then clipped to
  // what remains. With max 40, a byte of 100 asks for 100 % 41 = 18 bytes.
  std::string Bytes(size_t max) {
    size_t n = std::min<size_t>(Byte() % (max + 1), end_ - p_);
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The font is parsed once, on the first call, from the file named by TW_FUZZ_FONT. The same
// pointer is then handed to every run, so no run pays to read it again.
std::shared_ptr<const twpdf::TrueTypeFont> Font() {
  static std::shared_ptr<const twpdf::TrueTypeFont> font = [] {
    std::ifstream in(TW_FUZZ_FONT, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return twpdf::TrueTypeFont::Parse(std::make_shared<const std::string>(s.str()), 0, nullptr);
  }();
  return font;
}

// Traps instead of returning, so the fuzzer records any broken check as a crash.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  twpdf::WriterOptions options;
  options.reproducible = true;
  // The first byte's low bit picks whether streams are compressed, so both output forms are
  // covered.
  options.compress = (in.Byte() & 1) != 0;
  twpdf::MemoryOutput out;
  twpdf::DocumentWriter w(options);
  Check(w.Open(out));
  int font = w.AddFont(Font());
  int standard = w.AddStandardFont();
  int styled = w.AddFont(Font(), nullptr, twpdf::SyntheticStyle{true, true});
  const char* names[] = {"a", "b#c", "", "\xC3\xA9"};
  twpdf::PageSetup setup;
  // Runs at most 400 operations, stopping early when the input is used up. Each operation is one
  // of 16 cases picked by a byte.
  for (int ops = 0; ops < 400 && !in.empty(); ++ops) {
    twpdf::Page* page = w.CurrentPage();
    switch (in.Byte() % 16) {
      case 0: w.BeginPage(in.Number(), in.Number()); break;
      case 1: w.EndPage(); break;
      case 2:
        if (page) {
          int f = in.Byte() % 4;
          // When f is 3, the call passes font id 99, which was never added.
          page->ShowText(f == 0 ? font : f == 1 ? standard : f == 2 ? styled : 99, in.Number(),
                         in.Number(), in.Number(), in.Bytes(40));
        }
        break;
      case 3: {
        // Sizes run from 0 to 4, and the data lengths need not match width times height.
        int wd = in.Byte() % 5, ht = in.Byte() % 5;
        std::string rgb = in.Bytes(75), alpha = in.Bytes(25);
        w.AddRgbImage(wd, ht, rgb, (in.Byte() & 1) ? &alpha : nullptr);
        std::string pixels = in.Bytes(100);
        size_t stride = in.Byte() % 24;
        // The BGRA call reads through a raw pointer with no length, so it is only made when stride
        // times height fits in the pixel bytes.
        if (stride * ht <= pixels.size())
          w.AddBgraImage(wd, ht, pixels.data(), stride, in.Byte() & 1);
        break;
      }
      case 4: w.AddJpeg(in.Bytes(200)); break;
      case 5:
        // Byte() % 4 - 1 is computed in int, so the image index runs from -1 to 2.
        if (page) page->DrawImage(in.Byte() % 4 - 1, in.Number(), in.Number(), in.Number(), in.Number());
        break;
      case 6:
        if (page) {
          double x = in.Number(), y = in.Number();
          page->AddLink(x, y, in.Number(), in.Number(),
                        (in.Byte() & 1) ? twpdf::LinkTarget::Named(names[in.Byte() % 4])
                                        : twpdf::LinkTarget::PageAt(in.Byte() % 5 - 1, in.Number()));
        }
        break;
      case 7:
        if (page) page->AddUriLink(in.Number(), in.Number(), in.Number(), in.Number(), in.Bytes(20));
        break;
      case 8:
        if (page) page->DefineDestination(names[in.Byte() % 4], in.Number(), in.Number());
        break;
      case 9: {
        // The parent index runs from -1 to 6.
        int item = w.AddOutlineItem(in.Byte() % 8 - 1, in.Bytes(20));
        if (in.Byte() & 1) w.SetOutlineTarget(item, twpdf::LinkTarget::Named(names[in.Byte() % 4]));
        break;
      }
      case 10: if (page) page->SaveState(); break;
      case 11: if (page) page->RestoreState(); break;
      case 12: if (page) page->SetFillColor(in.Number(), in.Number(), in.Number()); break;
      case 13:
        if (page) {
          page->Rectangle(in.Number(), in.Number(), in.Number(), in.Number());
          page->ClipToPath();
        }
        break;
      case 14:
        if (page) {
          setup.width_in = in.Number();
          setup.height_in = in.Number();
          setup.margin_top_in = in.Number();
          setup.header_separator = in.Byte() & 1;
          setup.header_center = in.Bytes(10);
          twpdf::DecoratePage(w, *page, setup, twpdf::ComputeGeometry(setup), font);
        }
        break;
      default:
        // Reached only for selector 15. The font index runs from 0 to 3.
        w.TextWidth(in.Byte() % 4, in.Number(), in.Bytes(10));
        break;
    }
  }
  Check(w.Close());
  const std::string& pdf = out.data();
  Check(pdf.compare(0, 8, "%PDF-1.4") == 0);
  Check(pdf.size() > 30 && pdf.compare(pdf.size() - 6, 6, "%%EOF\n") == 0);
  size_t at = pdf.rfind("startxref\n");
  Check(at != std::string::npos);
  // The offset after the 10-character "startxref\n" must land on the cross-reference table.
  size_t xref = std::strtoull(pdf.c_str() + at + 10, nullptr, 10);
  Check(pdf.compare(xref, 5, "xref\n") == 0);
  char* end = nullptr;
  // Adding 7 skips "xref\n0 " to reach the entry count. Then end sits on the newline after the
  // count.
  size_t count = std::strtoull(pdf.c_str() + xref + 7, &end, 10);
  const char* entry = end + 1 + 20;  // past "0 N\n" and the free entry
  // Entries are 20 bytes each, and entry i must give the offset where "i 0 obj\n" begins.
  for (size_t i = 1; i < count; ++i, entry += 20) {
    size_t offset = std::strtoull(entry, nullptr, 10);
    std::string head = std::to_string(i) + " 0 obj\n";
    Check(pdf.compare(offset, head.size(), head) == 0);
  }
  return 0;
}
