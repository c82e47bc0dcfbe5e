// Parses arbitrary bytes and checks the tree's links and the look-ups.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parser.h"

using namespace tw::html;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ParseOptions options;
  // The first byte picks the fallback code page; odd ones go to a decoder
  // that refuses, so the Windows-1252 fallback is exercised too.
  if (size > 0 && (data[0] & 1)) {
    options.codePage = 1251;
    options.decoder = [](unsigned, std::string_view, std::u16string&) { return false; };
  }
  auto doc = ParseHtml(bytes, options);
  if (!doc->DocumentElement() || !doc->head() || (!doc->body() && !doc->frameset())) std::abort();

  size_t count = 0;
  for (Node* n = doc.get(); n; n = n->NextInTree(doc.get())) {
    ++count;
    for (Node* c = n->FirstChild(); c; c = c->NextSibling()) {
      if (c->Parent() != n) std::abort();
      if (c->NextSibling() && c->NextSibling()->PreviousSibling() != c) std::abort();
      if (!c->NextSibling() && n->LastChild() != c) std::abort();
    }
    if (Element* e = n->AsElement()) {
      for (const Attribute& a : e->attributes())
        if (e->FindAttribute(a.name()) != &a) std::abort();  // unique names
      if (std::string_view id = e->Id(); !id.empty() && !doc->GetElementById(id)) std::abort();
    }
  }
  if (count > doc->NodeCount()) std::abort();
  if (Element* b = doc->body()) {
    (void)b->TextContent();
    (void)b->getElementsByTagName("param");
  }
  if (size < 4096) (void)DumpTree(*doc);
  (void)doc->FindAnchor("a");
  return 0;
}
