// pdf_document.h - the streaming PDF writer.
//
//   DocumentWriter  writes one PDF file from start to end: each page is
//                   written out when it ends, images when they are added;
//                   fonts (subsetted to the glyphs used), link annotations
//                   whose targets must first be known, the outline, named
//                   destinations, the page tree, the document information,
//                   the cross-reference table and the trailer at Close.
//                   Memory held between pages: one entry per page, font,
//                   glyph used, link, destination and outline item.
//   Page            the page being written: drawing, text, images, links
//                   and destinations in PDF user space (points, origin at
//                   the bottom left).
//   LinkTarget      where a link or an outline item leads: a named
//                   destination (defined by some page with
//                   Page::DefineDestination, before or after) or a page
//                   index and height.
//   Readers' limits are kept: the page tree and the tree of named
//   destinations are balanced trees of small nodes, not one long array.
//
//   DocumentInfo    title, author, subject, keywords, creator, producer
//                   (UTF-8; written as PDFDocEncoding or UTF-16BE).
//
// Errors: output errors stick. Once a write fails every later call does
// nothing, Close() returns false, error() says what failed, and a file that
// the writer created is removed, so no partial file remains looking like a
// result. Content problems (a link to a destination no page defined, a
// character the font lacks) are not errors: the link is left out, the
// character shows the font's missing-glyph box; Warnings() lists them.
#pragma once

#include <deque>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_object.h"
#include "position_table.h"
#include "pdf_output.h"

namespace twpdf {

class TrueTypeFont;

struct WriterOptions {
  bool compress = true;       // Flate-compress content, fonts and raw images
  bool reproducible = false;  // no dates; the file ID depends on the content only
  // Threads that lay pages out while the next ones load: 0 chooses from
  // the processors; 1 does everything on the thread that adds the pages.
  int threads = 0;
};

struct DocumentInfo {
  std::string title, author, subject, keywords, creator, producer;
};

// Styles a font lacks that the writer imitates: bold by stroking the glyph
// outlines along with filling them, italic by slanting the text.
struct SyntheticStyle {
  bool bold = false;
  bool italic = false;
  // What a font needs to look like |weight| (400 regular, 700 bold) and
  // |italic| when the system handed a face without that style.
  static SyntheticStyle For(const TrueTypeFont& font, int weight, bool italic);
};

struct LinkTarget {
  enum class Kind { kNone, kNamed, kPage };
  Kind kind = Kind::kNone;
  std::string name;
  int page = 0;     // 0-based page index
  double top = -1;  // height on that page; negative: the page's top

  static LinkTarget Named(const std::string& name);
  static LinkTarget PageAt(int page, double top = -1);
};

class DocumentWriter;

class Page {
 public:
  // A page painted away from the writer, on any thread: it names its own
  // fonts and images (UseFont, UseImage) and keeps its links and positions
  // until the writer takes it (DocumentWriter::BeginPage(Page&&)). Such a
  // page depends on nothing the writer holds, so pages painted in any order
  // give the same file once taken in page order.
  Page(double width, double height);
  Page(Page&&) = default;
  Page& operator=(Page&&) = default;

  double width() const { return width_; }
  double height() const { return height_; }
  int index() const { return index_; }  // -1 until the writer takes the page

  // Painted, and now to wait for the writer: what only finding the glyphs
  // met for the first time needs (a table of 8 KB per font) goes. Painting
  // on afterwards (the header and footer) gives the same page as without it.
  void Trim();
  // Compresses what is painted so far, for a page that is to wait for the
  // writer (its content stream is then compressed whatever the writer's
  // options). What is painted afterwards (the header and footer) is
  // compressed after it when the page ends, into the one stream; a page
  // packed at the same point gives the same bytes. False (the page stays
  // as it was) when zlib fails.
  bool Pack();

  // Graphics state.
  void SaveState();
  void RestoreState();
  // Colour components 0..1.
  void SetFillColor(double r, double g, double b);
  void SetStrokeColor(double r, double g, double b);
  void SetLineWidth(double width);
  // Strokes as dashes of `on` with gaps of `off`, from the start of each
  // path, with square-cut ends; on <= 0: solid again.
  void SetDash(double on, double off);

  // Paths.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void ClosePath();
  void Rectangle(double x, double y, double w, double h);
  void Stroke();
  void Fill();
  void FillEvenOdd();
  void ClipToPath();  // intersects the clip with the current path (W n)
  void StrokeLine(double x0, double y0, double x1, double y1);
  void FillRect(double x, double y, double w, double h);

  // Text in a font of the writer, with its baseline starting at (x, y);
  // returns the advance in points (0 on a page the writer has not taken).
  double ShowText(int font, double size, double x, double y, const std::string& utf8);
  // The same for |n| code points.
  double ShowText(int font, double size, double x, double y, const char32_t* text, size_t n);
  // An image added to the writer, drawn into the rectangle.
  void DrawImage(int image, double x, double y, double w, double h);

  // The page's own fonts: a TrueType font in a synthetic style, or null for
  // the standard font (so is a font whose licence forbids embedding). The
  // same font and style give the same number.
  int UseFont(std::shared_ptr<const TrueTypeFont> font, SyntheticStyle style = SyntheticStyle());
  double ShowTextIn(int usedFont, double size, double x, double y, const char32_t* text, size_t n);
  // The page's own images: |tag| tells the page's painter which image it
  // is; it is bound to a writer image before the page ends (one left
  // unbound draws nothing).
  int UseImage(int tag);
  void DrawUsedImage(int usedImage, double x, double y, double w, double h);

  // What a taken page uses, for binding before it ends. A font left
  // unbound is added to the writer as it is.
  int UsedFontCount() const { return static_cast<int>(usedFonts_.size()); }
  const std::shared_ptr<const TrueTypeFont>& used_font(int i) const { return usedFonts_[i].font; }
  SyntheticStyle UsedFontStyle(int i) const { return usedFonts_[i].style; }
  void BindFont(int usedFont, int writerFont);
  int UsedImageCount() const { return static_cast<int>(usedImages_.size()); }
  int UsedImageTag(int i) const { return usedImages_[i].tag; }
  void BindImage(int usedImage, int writerImage);

  // Link areas (x0, y0 lower left; x1, y1 upper right).
  void AddUriLink(double x0, double y0, double x1, double y1, const std::string& uri);
  void AddLink(double x0, double y0, double x1, double y1, const LinkTarget& target);
  // Names a position on this page; the first definition of a name counts.
  void DefineDestination(const std::string& name, double x, double top);

 private:
  friend class DocumentWriter;
  void Op(std::string_view op);

  DocumentWriter* writer_ = nullptr;  // set when the writer takes the page
  int index_ = -1;
  double width_, height_;
  std::string content_;
  PackedParts packed_;             // content compressed before content_ (Pack)
  // The fill colour's operands ("r g b ") per saved state: short, and
  // copied at every save.
  struct FillOperands {
    char text[32];
    size_t size;
  };
  std::vector<FillOperands> fill_;
  // The last few operand texts written: a page sets a few colours and
  // fonts again and again (hundreds of thousands of times in a help
  // file), and each text is written once. Colours by their components'
  // bits ("r g b "); font selections by the page's font and the size
  // ("BT /F1 9.6 Tf ").
  struct RecentText {
    uint64_t key[3];
    uint8_t size;  // 0: empty
    char text[75];  // room for a colour's three numbers (3 * (kMaxNumberChars + 1))
  };
  static constexpr int kRecent = 8;
  RecentText recentColors_[kRecent] = {};
  RecentText recentFonts_[kRecent] = {};
  uint8_t nextColor_ = 0, nextFont_ = 0;
  const RecentText& ColorOperands(double r, double g, double b);
  const RecentText& FontSelection(int number, double size);
  struct UsedFont {
    std::shared_ptr<const TrueTypeFont> font;  // null: the standard font
    SyntheticStyle style;
    int writer_font = -1;
    std::vector<uint64_t> seen;  // by glyph id: met on this page (a bit each, as far as the highest met)
    std::vector<std::pair<uint16_t, char32_t>> glyphs;  // in the order met, with their first character
  };
  std::vector<UsedFont> usedFonts_;  // named /F1, /F2, ... in this order
  struct UsedImage {
    int tag;
    int writer_image;
  };
  std::vector<UsedImage> usedImages_;  // named /Im1, /Im2, ...
  struct PendingUri {
    double rect[4];
    std::string uri;
  };
  std::vector<PendingUri> uris_;
  struct PendingLink {
    double rect[4];
    LinkTarget target;
  };
  std::vector<PendingLink> links_;
  struct PendingDestination {
    std::string name;
    double x, top;
  };
  std::vector<PendingDestination> destinations_;
  std::vector<std::string> warnings_;
};

class DocumentWriter {
 public:
  explicit DocumentWriter(const WriterOptions& options = WriterOptions());
  ~DocumentWriter();  // a document not closed is discarded
  DocumentWriter(const DocumentWriter&) = delete;
  DocumentWriter& operator=(const DocumentWriter&) = delete;

  // Creates |path| (or writes to |output|, which must outlive the writer)
  // and writes the header.
  bool Open(const std::string& path);
  bool Open(OutputStage& output);

  // Attributes.
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }
  int page_count() const { return static_cast<int>(pageObjects_.size()); }
  uint64_t BytesWritten() const { return counter_ ? counter_->count() : 0; }

  // Fonts. Refuses (-1, with |error|) a font whose licence forbids
  // embedding; the caller then picks another font. The same font added
  // again gives the same id; with another synthetic style, a new id that
  // shares the embedded font.
  int AddFont(std::shared_ptr<const TrueTypeFont> font, std::string* error = nullptr,
              SyntheticStyle style = SyntheticStyle());
  // Helvetica, not embedded: only for when no TrueType font can be
  // embedded at all (see pdf_standard_font.h). One id however often asked.
  int AddStandardFont();
  double TextWidth(int font, double size, const std::string& utf8) const;
  // Null for the standard font and for unknown ids.
  const TrueTypeFont* font(int id) const;

  // Images, written at once; an image added again (same bytes) gives the
  // id of the first, so icons repeated on every page are stored once.
  // -1 with |error| for data that cannot be used.
  int AddJpeg(const std::string& jpeg, std::string* error = nullptr);
  // |rgb|: width * height * 3 bytes, rows top to bottom; |alpha| (optional):
  // width * height bytes of opacity.
  int AddRgbImage(int width, int height, const std::string& rgb, const std::string* alpha,
                  std::string* error = nullptr);
  // 32-bit BGRA pixels as image decoders give them: rows top to bottom,
  // |stride| bytes apart; |premultiplied| when colours carry the alpha.
  int AddBgraImage(int width, int height, const void* pixels, size_t stride, bool premultiplied,
                   std::string* error = nullptr);

  // Pages. BeginPage ends a page still open. Sizes are clamped to the
  // range readers accept (3 to 14400 points). The Page reference stays
  // valid until the page ends (EndPage, the next BeginPage, Close);
  // graphics states still saved at its end are restored.
  Page& BeginPage(double width, double height);
  // Takes a page painted away from the writer as the next page; it can be
  // drawn on further (headers, links) until it ends.
  Page& BeginPage(Page&& painted);
  Page* CurrentPage() { return page_.get(); }
  bool EndPage();

  // A page's content stream is written kStreamLag pages after the page
  // ends (or at Close), compressed meanwhile by tasks given to |post| (which
  // runs them on other threads) when one is set, else when it is written:
  // the file is the same byte for byte either way.
  static constexpr size_t kStreamLag = 16;
  void SetPacker(std::function<void(std::function<void()>)> post) { post_ = std::move(post); }

  // Outline: items under |parent| (0 = top level) in the order added.
  int AddOutlineItem(int parent, const std::string& titleUtf8, const LinkTarget& target = LinkTarget());
  void SetOutlineTarget(int item, const LinkTarget& target);

  void SetInfo(const DocumentInfo& info) { info_ = info; }

  // Ends the open page, writes everything that waits for the end and the
  // trailer, and closes the output. A document without pages gets one
  // empty page, so the result always opens.
  bool Close();
  // Gives up: closes and removes the file.
  void Abort();

 private:
  friend class Page;
  struct FontEntry {
    std::shared_ptr<const TrueTypeFont> font;  // null: the standard font
    SyntheticStyle style;
    int base = -1;   // the entry of the same font added first: it is embedded once
    int object = 0;  // the font object, allocated at first use
    std::set<uint16_t> glyphs;
    std::map<uint16_t, char32_t> unicode;
    std::vector<bool> seen;  // by glyph id: already in |glyphs| (empty until the first text)
  };
  // Names of positions and of links' targets, each kept once with the
  // position it names (page -1: none yet): a help file names tens of
  // thousands of positions, and its links name them again.
  class NamePool {
   public:
    // The name's number, the name added when new.
    uint32_t Intern(std::string_view name);
    // False when the name was never added.
    bool Find(std::string_view name, uint32_t* id) const;
    std::string_view Name(uint32_t id) const {
      return std::string_view(chars_.data() + starts_[id], starts_[id + 1] - starts_[id]);
    }
    size_t size() const { return starts_.size() - 1; }

   private:
    static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }
    std::string chars_;                // the names side by side
    std::vector<uint32_t> starts_{0};  // name i is chars_[starts_[i], starts_[i + 1])
    PositionTable slots_;              // the names' numbers by hash
  };
  struct Destination {
    int page = -1;  // -1: the name is only a link's target so far
    double x = 0, top = 0;
  };
  // A link of a written page, its target resolved at Close: 24 bytes, for
  // a help file's tens of thousands of links wait for it.
  struct DeferredLink {
    // The rectangle as written (ScaledNumber), or when that does not fit
    // 32 bits, |rect[0]| is its place in wideRects_.
    int32_t rect[4];
    uint32_t target;  // kNamed: in names_; kPage: in pageTargets_
    uint8_t kind;     // a LinkTarget::Kind
    bool wide;
  };
  struct OutlineItem {
    int parent = 0, first = 0, last = 0, next = 0, prev = 0, children = 0;
    std::string title;
    LinkTarget target;
  };
  struct DeferredAnnotations {
    int array_object;
    int page;
    std::vector<int> uri_annotations;
    size_t first_link, end_link;  // in deferredLinks_
  };
  Page& StartPage(std::unique_ptr<Page> page);
  int WriteUriAnnotation(const Page::PendingUri& uri);
  int EmptyImage();

  struct PendingStream;
  bool WritePendingStream();
  int Allocate();
  bool Emit(const std::string& bytes);
  bool BeginObject(int number);
  bool WriteObject(int number, const Object& object);
  bool WriteStream(int number, Object dict, const std::string& data, bool compress);
  // As WriteStream for data given a piece at a time (Deflater::PackPieces).
  bool WriteStreamPieces(int number, Object dict, size_t size, size_t piece,
                         const std::function<size_t(char*)>& fill);
  void Fail(const std::string& message);
  void Warn(const std::string& message);
  int FontObject(int font);
  bool ResolveTarget(const LinkTarget& target, Object& dest);
  bool ResolveTarget(LinkTarget::Kind kind, uint32_t name, int page, double top, Object& dest);
  bool WriteFont(FontEntry& entry);
  bool WriteOutline(int& outlineRoot);
  static std::string ImageKey(const std::string& kind, const std::string& a, const std::string* b);
  // The same key from the digests of |a| and |b| (ImageDigests).
  static std::string ImageKey(const std::string& kind, size_t aSize, size_t bSize, const uint64_t digests[2]);
  int AddImageStreams(int width, int height, const std::string& key, bool masked,
                      const std::function<bool(int maskNumber)>& writeMask,
                      const std::function<bool(int number, Object dict)>& writeImage);
  int WritePageTree();
  int WriteDestinations();

  WriterOptions options_;
  std::unique_ptr<FileOutput> file_;
  std::unique_ptr<CountingOutput> counter_;
  Deflater deflater_;
  bool open_ = false;
  bool failed_ = false;
  std::string error_;
  std::vector<std::string> warnings_;
  std::vector<uint64_t> offsets_;  // by object number; 0 = not written yet
  std::vector<int> pageObjects_;
  std::vector<int> pageNodes_;  // the page tree's lowest nodes, one per kFanOut pages
  double lastWidth_ = 595.276, lastHeight_ = 841.89;
  std::unique_ptr<Page> page_;
  std::deque<std::shared_ptr<PendingStream>> pendingStreams_;  // oldest first
  std::function<void(std::function<void()>)> post_;
  std::vector<FontEntry> fonts_;
  std::vector<int> images_;               // image id -> object number
  int standardFont_ = -1;                 // AddStandardFont's
  int emptyImage_ = -1;                   // what an unbound image of a page shows
  std::map<std::string, int> imageKeys_;  // content digest -> image id
  NamePool names_;
  std::vector<Destination> destinations_;  // by name number
  size_t destinationCount_ = 0;            // names with a position
  std::vector<DeferredAnnotations> deferred_;
  std::vector<DeferredLink> deferredLinks_;
  std::vector<std::pair<int, double>> pageTargets_;   // page and top of deferred kPage links
  std::vector<std::array<long long, 4>> wideRects_;  // of deferred links, rarely any
  std::vector<OutlineItem> outline_;  // [0] is the root
  DocumentInfo info_;
};

}  // namespace twpdf
