// Fuzz target: contents files. The input is parsed as HTML and read by the
// engine's contents walk (ContentsWalk.h): the BODY, depth first, UL lists
// as levels, and for each OBJECT its own PARAMs with their Name/Local
// attributes. An even first byte builds the page from .hhc pieces (deep and
// odd nesting, OBJECTs, PARAMs with hostile values) so that the walk sees
// contents-shaped input; an odd one takes the bytes as they are. The sink
// takes every other entry, so that both entries and merged files are seen,
// and checks that lists and merged files end as they began.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ContentsWalk.h"
#include "nsCOMPtr.h"
#include "nsDOMAdapters.h"
#include "nsIDOM.h"
#include "parser.h"

namespace {

const char* const kPieces[] = {
    "<UL>", "</UL>", "<LI>", " <OBJECT type=\"text/sitemap\">", "</OBJECT>",
    "<param name=\"Name\" value=\"", "<param name=\"Local\" value=\"", "\">", "<PARAM NAME=name VALUE=",
    "<param value=\"Name\" name=\"", "x.chm::/a/b.htm", "&amp;", "&#x10FFFF;", "&#0;", "\xC3\xA9", "\xFF\xFE",
    "<OBJECT>", "<object type=\"text/site properties\">", "<BODY>", "</BODY>", "<HTML>", "<table><tr><td>",
    "<p>", "<!--", "-->", "<script>", "</script>", "<frameset>", "<param name=\"Local\">", "\"", "'", ">",
};

std::string FromPieces(const uint8_t* data, size_t size) {
  std::string page = "<HTML><BODY>";
  for (size_t i = 0; i < size; ++i) {
    uint8_t b = data[i];
    if (b < 0xE0) {
      page += kPieces[b % (sizeof kPieces / sizeof kPieces[0])];
    } else {
      // A run of the next bytes as text.
      size_t n = b - 0xE0;
      for (; n > 0 && i + 1 < size; --n) page += char(data[++i]);
    }
  }
  return page;
}

class CheckingSink : public ContentsSink {
 public:
  bool Entry(const ContentsEntry& entry) override {
    if (entry.hasPage) {
      // The page path is what follows "::" (and one separator): a tail of
      // the value.
      std::string value;
      for (char16_t c : entry.page.str()) value += char(c);
      const std::string path = ContentsLocalPath(value);
      if (path.size() > value.size() || value.compare(value.size() - path.size(), path.size(), path) != 0)
        std::abort();
    }
    ++entries_;
    return entries_ % 2 == 1;
  }
  void ListBegin() override { ++lists_; }
  void ListEnd() override {
    if (--lists_ < 0) std::abort();
  }
  void MergedBegin() override { ++merged_; }
  void MergedEnd() override {
    if (--merged_ < 0) std::abort();
  }
  bool Balanced() const { return lists_ == 0 && merged_ == 0; }

 private:
  size_t entries_ = 0;
  int lists_ = 0;
  int merged_ = 0;
};

}  // namespace

// The kit's own components (I/O service, URL parser) are left out of this
// build: the walk asks for none of them.
void NS_RegisterKitComponents() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string page = (data[0] & 1) ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                   : FromPieces(data + 1, size - 1);
  nsCOMPtr<nsIDOMDocument> doc = NS_NewDOMDocument(tw::html::ParseHtml(page));
  if (!doc) std::abort();
  doc->Release();  // the adapter came with a reference; the nsCOMPtr took another
  nsCOMPtr<nsIDOMNodeList> bodies;
  if (NS_FAILED(doc->GetElementsByTagName(nsAutoString(u"BODY"), getter_AddRefs(bodies))) || !bodies) return 0;
  nsCOMPtr<nsIDOMNode> body;
  if (NS_FAILED(bodies->Item(0, getter_AddRefs(body))) || !body) return 0;
  CheckingSink sink;
  WalkContents(body, sink);
  if (!sink.Balanced()) std::abort();
  return 0;
}
