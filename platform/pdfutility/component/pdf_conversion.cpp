// pdf_conversion.cpp - laying out loaded pages and writing them as PDF pages.
#include "pdf_conversion.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "IPdfJob.h"
#include "PageSetupRec.h"
#include "heap_hooks.h"
#include "layout/html_layout.h"
#include "nsFileURL.h"
#include "nsURLParser.h"
#include "pdf_layout_host.h"
#include "pdf_format.h"
#include "pdf_page_painter.h"
#include "pdf_text.h"
#include "stage_clock.h"
#include "task_threads.h"
#include "text/link_bytes.h"
#include "text/utf8.h"

namespace twpdf {
namespace {

const double kPointsPerPx = PdfPagePainter::kPointsPerPx;
const size_t kMaxImageFile = 64u << 20;
// The side of a block of small tiles drawn as one image, in image pixels.
const int kTileBlockPx = 256;

std::string Utf8Of(const nsString* s) {
  if (!s) return std::string();
  return Utf16ToUtf8(reinterpret_cast<const wchar_t*>(s->get()), s->Length());
}

// The job's strings are copied into the caller's buffer without a size;
// they are short texts (paths, document information), and this buffer is
// far larger than any of them.
class JobText {
 public:
  JobText() : buffer_(1u << 18, '\0') {}
  template <typename Getter>
  std::string Get(IPdfJob* job, Getter getter) {
    buffer_[0] = '\0';
    if (job) (job->*getter)(&buffer_[0]);
    buffer_.back() = '\0';
    return std::string(&buffer_[0]);
  }

 private:
  std::vector<char> buffer_;
};

std::string Today() {
  char text[128] = "";
  if (!GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, sizeof text))
    text[0] = '\0';
  return AnsiToUtf8(text);
}

bool IsJpeg(const std::string& bytes) {
  return bytes.size() > 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool ReadSmallFile(const std::string& path, std::string* out) {
  if (path.empty()) return false;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  char chunk[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (out->size() + n > kMaxImageFile) {
      ok = false;
      break;
    }
    out->append(chunk, n);
  }
  fclose(f);
  return ok;
}

unsigned long long g_next_token = 0;

// Escapes of a file link that form no UTF-8 are bytes of the ANSI code page
// (pages of old help files), as the page view reads them: the link in UTF-8,
// so that it is equal to the URL the job gives that file.
std::string Utf8FileLink(const std::string& url) {
  nsLocalFileRef file;
  if (url.find('%') == std::string::npos || !NS_FileURLToLocalFile(url, file) ||
      (tw::text::IsValidUtf8(file.path) && tw::text::IsValidUtf8(file.ref)))
    return url;
  std::string out = NS_LocalPathToFileURL(tw::text::LinkBytesToUtf8(file.path));
  if (file.hasRef) out += '#' + NS_EscapeURLPath(tw::text::LinkBytesToUtf8(file.ref));
  return out;
}

// Workers when the options leave the choice: the processors less the
// job's thread and the writer's, within reason.
int AutomaticLayoutThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n <= 3 ? 1 : std::min(6, int(n) - 2);
}

}  // namespace

// One loaded document on its way into the PDF.
struct PdfConversion::PendingPage {
  Parser parse;  // gives the document, on the worker
  std::shared_ptr<const tw::html::Document> doc;
  std::string url;       // as loaded, with its fragment
  std::string page_url;  // without it
  bool use_current = false;
  int top_id = 0;
  size_t bytes = 0;
  bool read_ahead = false;  // its file was read before its layout started
  uint64_t number = 0;      // as the host numbers the pages given (GivePage)

  // Laid out (a worker's; read by others once |laid_out| is set).
  bool laid_out = false;
  bool failed = false;  // could not be laid out: no PDF pages
  double scale = 1;
  // Images the page's layout released; the lists may show them until the
  // page is written.
  std::vector<tw::layout::ImageHandle> images;
  // One per PDF page: the cut display lists (only their links and
  // positions once painted) and the PDF pages painted of them.
  std::vector<tw::layout::DisplayList> parts;
  std::vector<Page> painted;
  // The images each painted page shows (a page image's tag is its index):
  // made into the document's when the page is written.
  struct ImageRequest {
    tw::layout::DisplayImage image;
    int bx = 1, by = 1;  // a block of copies of a tiled image
  };
  std::vector<std::vector<ImageRequest>> image_requests;

  // Taken (the job's ids, in points on the page).
  struct Anchor {
    int id;
    double x, top;
  };
  struct Link {
    double x0, y0, x1, y1;
    LinkKind kind;
    std::string uri;  // kUri
    int id;           // kInternal
  };
  std::vector<std::vector<Anchor>> anchors;
  std::vector<std::vector<Link>> links;

  // The PDF pages painted in page order so far: those before |ready| can be
  // taken (guarded by the conversion's lock). A page painted whole has it
  // set when laid out; one handing its PDF pages on (|handing|, see
  // kHandOnParts) has them taken and written while the rest are made, and
  // |done| marks the ones painted (under the lock).
  size_t ready = 0;
  size_t announced = 0;  // |ready| when the job's thread was last woken for it
  bool handing = false;
  std::vector<char> done;
  size_t taken = 0;  // PDF pages taken (the job's thread)
  // Set once the job's thread takes the page (every page before it taken),
  // and the PDF pages the writer is done with (both under the lock).
  bool taking = false;
  size_t written = 0;
};

PageSetup PageSetupFromRecord(const PageSetupRec* r) {
  PageSetup s;
  if (!r) return s;
  const double k = r->unit == 1 ? 1 / 2.54 : 1.0;  // to inches
  s.width_in = r->width * k;
  s.height_in = r->height * k;
  s.landscape = r->orientation == 1;
  s.margin_left_in = r->marginLeft * k;
  s.margin_top_in = r->marginTop * k;
  s.margin_right_in = r->marginRight * k;
  s.margin_bottom_in = r->marginBottom * k;
  s.header_separator = r->headerSeparator != 0;
  s.footer_separator = r->footerSeparator != 0;
  s.header_left = Utf8Of(r->headerLeft);
  s.header_center = Utf8Of(r->headerCenter);
  s.header_right = Utf8Of(r->headerRight);
  s.footer_left = Utf8Of(r->footerLeft);
  s.footer_center = Utf8Of(r->footerCenter);
  s.footer_right = Utf8Of(r->footerRight);
  return s;
}

std::string ExpandFieldCodes(const std::string& text, int pageNumber, const std::string& date,
                             const std::string& url) {
  if (text.find('&') == std::string::npos) return text;
  static const struct {
    const char* code;
    int which;
  } kCodes[] = {{"&PageNo", 0}, {"&Date", 1}, {"&URL", 2}};
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    bool matched = false;
    if (text[i] == '&') {
      for (const auto& c : kCodes) {
        size_t n = strlen(c.code);
        if (text.compare(i, n, c.code) == 0) {
          out += c.which == 0 ? std::to_string(pageNumber) : c.which == 1 ? date : url;
          i += n;
          matched = true;
          break;
        }
      }
    }
    if (!matched) out += text[i++];
  }
  return out;
}

LinkKind ClassifyLink(const std::string& url, std::string* target) {
  target->clear();
  std::string scheme;
  if (!NS_URLScheme(url, scheme)) return LinkKind::kNone;
  if (scheme.empty() || scheme == "file") {
    // a relative reference, a file URL or a drive path
    if (scheme.empty())
      *target = url;  // into the caller's room, without a copy between
    else
      *target = Utf8FileLink(url);
    return LinkKind::kInternal;
  }
  if (scheme == "ms-its" || scheme == "mk" || scheme == "its") {
    size_t sep = url.find("::");
    if (sep == std::string::npos) return LinkKind::kNone;
    std::string inside = url.substr(sep + 2);
    while (!inside.empty() && (inside[0] == '/' || inside[0] == '\\')) inside.erase(0, 1);
    if (inside.empty()) return LinkKind::kNone;
    *target = inside;
    return LinkKind::kInternal;
  }
  if (scheme == "javascript" || scheme == "vbscript" || scheme == "about" || scheme == "data")
    return LinkKind::kNone;
  *target = url;
  return LinkKind::kUri;
}

PdfConversion::PdfConversion(IPdfJob* job, const WriterOptions& options)
    : options_(options), writer_(options), host_(new PdfLayoutHost()) {
  JobText text;
  path_ = text.Get(job, &IPdfJob::GetPdfFile);
  DocumentInfo info;
  info.title = AnsiToUtf8(text.Get(job, &IPdfJob::GetTitle).c_str());
  info.author = AnsiToUtf8(text.Get(job, &IPdfJob::GetAuthor).c_str());
  info.subject = AnsiToUtf8(text.Get(job, &IPdfJob::GetSubject).c_str());
  info.keywords = AnsiToUtf8(text.Get(job, &IPdfJob::GetKeywords).c_str());
  info.creator = AnsiToUtf8(text.Get(job, &IPdfJob::GetCreator).c_str());
  info.producer = AnsiToUtf8(text.Get(job, &IPdfJob::GetProducer).c_str());
  writer_.SetInfo(info);
  PageSetupRec* record = nullptr;
  if (job) job->GetPageSetup(&record);
  setup_ = PageSetupFromRecord(record);
  geometry_ = ComputeGeometry(setup_);
  date_ = options.reproducible ? std::string() : Today();
  token_ = "tomewise-pdf-" + std::to_string(++g_next_token);
  if (job) job->SetStringA(token_.c_str());
  layoutThreads_ = options.threads == 1  ? 0
                   : options.threads > 1 ? std::min(options.threads, 64)
                                         : AutomaticLayoutThreads();
  if (layoutThreads_ > 0) {
    layoutPool_.reset(new TaskThreads(layoutThreads_));
    readerThread_.reset(new TaskThreads(1));
    writerThread_.reset(new TaskThreads(1));
    // Page contents are compressed by the layout threads too.
    TaskThreads* pool = layoutPool_.get();
    writer_.SetPacker([pool](std::function<void()> task) { pool->PostFirst(std::move(task)); });
  }
}

PdfConversion::~PdfConversion() {
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    discarding_ = true;
    written_.notify_all();
  }
  // Pages still on their way are given up; no thread outlives this. The
  // writer ends first: the page it may be writing hands its contents to the
  // layout threads for compressing, and waits for the contents of earlier
  // pages, so the layout threads and their queue stay until it is done.
  if (writerThread_) writerThread_->Discard();
  writerThread_.reset();
  // The reader posts layouts: it ends before the layout threads.
  if (readerThread_) readerThread_->Discard();
  readerThread_.reset();
  if (layoutPool_) layoutPool_->Discard();
  layoutPool_.reset();
  if (opened_ && !writer_.Failed()) writer_.Abort();
}

int PdfConversion::PageCount() const {
  std::lock_guard<tw::Mutex> hold(lock_);
  return pagesWritten_;
}

int PdfConversion::PagesWrittenEarly() const {
  std::lock_guard<tw::Mutex> hold(lock_);
  return writtenEarly_;
}

uint64_t PdfConversion::LayoutTasks() const { return layoutPool_ ? layoutPool_->Ran() : 0; }

int PdfConversion::MostPagesInFlight() const {
  std::lock_guard<tw::Mutex> hold(lock_);
  return mostInFlight_;
}

bool PdfConversion::BelongsTo(IPdfJob* job) const {
  // Asked at every load: the buffer is made once.
  return job && markText_.Get(job) == token_;
}

std::string PdfConversion::MarkText::Get(IPdfJob* job) const {
  // The job copies without a length; its strings are short, and this
  // buffer is as large as the one the job's other readers use.
  if (buffer_.empty()) buffer_.assign(1u << 18, '\0');
  buffer_[0] = '\0';
  job->GetStringA(&buffer_[0]);
  buffer_.back() = '\0';
  return std::string(&buffer_[0]);
}

bool PdfConversion::EnsureOpen() {
  if (!opened_) {
    opened_ = true;
    writer_.Open(path_);  // an empty path fails, and Close then says so
  }
  return !writer_.Failed();
}

// The fonts and images of one PDF page as it is painted, on a layout thread:
// what the painter names is looked up here without the writer, and kept in
// the page and in its pending page's image requests.
class PdfConversion::PagePainting : public PdfPagePainter::Resources {
 public:
  PagePainting(PdfLayoutHost& host, Page& page, std::vector<PendingPage::ImageRequest>& requests)
      : host_(host), page_(page), requests_(requests) {}

  int PageFont(const std::string& face, int weight, bool italic) override {
    std::shared_ptr<const TrueTypeFont> ttf = host_.FontFor(face, weight, italic);
    // A font the licence keeps out of documents gives the standard font.
    if (!ttf) return page_.UseFont(nullptr);
    return page_.UseFont(ttf, SyntheticStyle::For(*ttf, weight, italic));
  }

  int PageImage(const tw::layout::DisplayList& list, int index) override {
    if (index < 0 || size_t(index) >= list.images.size()) return -1;
    const tw::layout::DisplayImage& di = list.images[size_t(index)];
    return Use(di, KeyOf(di), 1, 1, [&] { return PixelsOf(di, nullptr) || StartsAsJpeg(di.url); });
  }

  int PageTileBlock(const tw::layout::DisplayList& list, int index, double across, double down, int* rx,
                    int* ry) override {
    *rx = *ry = 1;
    if (index < 0 || size_t(index) >= list.images.size()) return -1;
    const tw::layout::DisplayImage& di = list.images[size_t(index)];
    const tw::layout::GdiImage* img = PdfLayoutHost::Image(di.handle);
    if (!PixelsOf(di, nullptr) || img->width <= 0 || img->height <= 0) return -1;
    // Blocks of about kTileBlockPx pixels a side; one size per image and
    // direction, so that every band of a page shares the same few blocks.
    const int bx = across > 1 ? std::max(1, kTileBlockPx / img->width) : 1;
    const int by = down > 1 ? std::max(1, kTileBlockPx / img->height) : 1;
    if (bx * by == 1) return -1;
    const int used = Use(di, KeyOf(di) + "\n" + std::to_string(bx) + "x" + std::to_string(by), bx, by,
                         [] { return true; });
    if (used >= 0) {
      *rx = bx;
      *ry = by;
    }
    return used;
  }

  static std::string KeyOf(const tw::layout::DisplayImage& di) {
    return di.url.empty() ? "#" + std::to_string(di.handle) : di.url;
  }
  // Whether the image is decoded into 32-bit pixels the writer can take;
  // |ds| (when given) receives their description.
  static bool PixelsOf(const tw::layout::DisplayImage& di, DIBSECTION* ds) {
    const tw::layout::GdiImage* img = PdfLayoutHost::Image(di.handle);
    DIBSECTION own = {};
    if (!ds) ds = &own;
    return img && img->bitmap && GetObjectA(img->bitmap, sizeof *ds, ds) == sizeof *ds && ds->dsBm.bmBits &&
           ds->dsBm.bmBitsPixel == 32;
  }

 private:
  static bool StartsAsJpeg(const std::string& url) {
    const std::string path = PdfLayoutHost::PathFromUrl(url);
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[3] = {};
    const bool jpeg = fread(head, 1, 3, f) == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
    fclose(f);
    return jpeg;
  }

  template <typename Usable>
  int Use(const tw::layout::DisplayImage& di, const std::string& key, int bx, int by, Usable usable) {
    auto it = used_.find(key);
    if (it != used_.end()) return it->second;
    int used = -1;
    if (usable()) {
      requests_.push_back(PendingPage::ImageRequest{di, bx, by});
      used = page_.UseImage(int(requests_.size() - 1));
    }
    used_.emplace(key, used);
    return used;
  }

  PdfLayoutHost& host_;
  Page& page_;
  std::vector<PendingPage::ImageRequest>& requests_;
  std::map<std::string, int> used_;  // image key -> page image (-1: unusable)
};

int PdfConversion::WriterFont(const std::string& face, int weight, bool italic) {
  std::string key = face + '|' + std::to_string(weight) + '|' + (italic ? '1' : '0');
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::shared_ptr<const TrueTypeFont> ttf = host_->FontFor(face, weight, italic);
  const int id = ttf ? WriterFontOf(ttf, SyntheticStyle::For(*ttf, weight, italic))
                     : WriterFontOf(nullptr, SyntheticStyle());
  fonts_[key] = id;
  return id;
}

int PdfConversion::WriterFontOf(const std::shared_ptr<const TrueTypeFont>& ttf, SyntheticStyle style) {
  int id = -1;
  if (ttf) {
    // Faces that end up as one installed font (a missing face replaced by
    // the same fallback as another) share one embedded font.
    std::string same = "\x01" + ttf->PostscriptName() + '|' + std::to_string(ttf->GlyphCount()) + '|' +
                       (style.bold ? 'b' : '-') + (style.italic ? 'i' : '-');
    auto found = fonts_.find(same);
    if (found != fonts_.end()) return found->second;
    id = writer_.AddFont(ttf, nullptr, style);
    if (id >= 0) fonts_[same] = id;
  }
  if (id < 0) {
    if (standardFont_ < 0) standardFont_ = writer_.AddStandardFont();
    id = standardFont_;
  }
  return id;
}

int PdfConversion::WriterImage(const tw::layout::DisplayImage& di) {
  std::string key = PagePainting::KeyOf(di);
  auto it = images_.find(key);
  if (it != images_.end()) return it->second;
  int id = -1;
  std::string bytes;
  // A JPEG file goes in as it is; everything else as decoded pixels. A
  // file its decoder saw begin otherwise is not opened again.
  const tw::layout::GdiImage* decoded = PdfLayoutHost::Image(di.handle);
  if (!(decoded && decoded->notJpegFile) && ReadSmallFile(PdfLayoutHost::PathFromUrl(di.url), &bytes) &&
      IsJpeg(bytes))
    id = writer_.AddJpeg(bytes);
  DIBSECTION ds = {};
  if (id < 0 && PagePainting::PixelsOf(di, &ds)) {
    const tw::layout::GdiImage* img = PdfLayoutHost::Image(di.handle);
    id = writer_.AddBgraImage(img->width, img->height, ds.dsBm.bmBits, size_t(ds.dsBm.bmWidthBytes), true);
  }
  if (images_.size() < 100000) images_[key] = id;
  return id;
}

int PdfConversion::WriterTileBlock(const tw::layout::DisplayImage& di, int bx, int by) {
  const std::string key = PagePainting::KeyOf(di) + "\n" + std::to_string(bx) + "x" + std::to_string(by);
  auto it = images_.find(key);
  if (it != images_.end()) return it->second;
  int id = -1;
  DIBSECTION ds = {};
  if (PagePainting::PixelsOf(di, &ds)) {
    const tw::layout::GdiImage* img = PdfLayoutHost::Image(di.handle);
    const int w = img->width, h = img->height;
    const size_t stride = size_t(ds.dsBm.bmWidthBytes), row = size_t(w) * 4;
    std::string pixels(row * bx * size_t(h) * by, '\0');
    const char* bits = static_cast<const char*>(ds.dsBm.bmBits);
    for (int y = 0; y < h * by; ++y)
      for (int i = 0; i < bx; ++i)
        std::memcpy(&pixels[(size_t(y) * bx + i) * row], bits + size_t(y % h) * stride, row);
    id = writer_.AddBgraImage(w * bx, h * by, pixels.data(), row * bx, true);
  }
  if (images_.size() < 100000) images_[key] = id;
  return id;
}

void PdfConversion::Bind(Page& page, const PendingPage& pending, size_t part) {
  for (int i = 0; i < page.UsedFontCount(); ++i)
    page.BindFont(i, WriterFontOf(page.used_font(i), page.UsedFontStyle(i)));
  if (part >= pending.image_requests.size()) return;
  const std::vector<PendingPage::ImageRequest>& requests = pending.image_requests[part];
  for (int i = 0; i < page.UsedImageCount(); ++i) {
    const size_t tag = size_t(page.UsedImageTag(i));
    if (tag >= requests.size()) continue;
    const PendingPage::ImageRequest& r = requests[tag];
    page.BindImage(i, r.bx * r.by > 1 ? WriterTileBlock(r.image, r.bx, r.by) : WriterImage(r.image));
  }
}

PdfConversion::UrlDigest PdfConversion::DigestOf(std::string_view url) {
  // Two 64-bit hashes of different multipliers, 8 bytes a step, in one
  // pass: a false match would need a 128-bit collision.
  const uint64_t ka = 0xFF51AFD7ED558CCDull, kb = 0x100000001B3ull;
  uint64_t a = 0x9E3779B97F4A7C15ull ^ url.size(), b = 14695981039346656037ull;
  const char* p = url.data();
  const size_t n = url.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, sizeof w);
    a = (a ^ w) * ka;
    a ^= a >> 29;
    b = (b ^ w) * kb;
    b ^= b >> 31;
  }
  for (; i < n; ++i) {
    a = (a ^ static_cast<unsigned char>(p[i])) * ka;
    b = (b ^ static_cast<unsigned char>(p[i])) * kb;
  }
  UrlDigest d;
  d.a = a ^ (a >> 32);
  d.b = b ^ (b >> 32);
  return d;
}

const int* PdfConversion::TargetIds::Find(const UrlDigest& key) const {
  uint32_t i;
  if (!slots_.Find(
          size_t(key.a), [&](uint32_t at) { return entries_[at].key == key; }, &i))
    return nullptr;
  return &entries_[i].id;
}

void PdfConversion::TargetIds::Add(const UrlDigest& key, int id) {
  entries_.push_back(Entry{key, id});
  slots_.Add(entries_.size(), [this](uint32_t i) { return size_t(entries_[i].key.a); });
}

int PdfConversion::TargetId(IPdfJob* job, const std::string& url) {
  tw::stats::count(tw::stats::Count::LinkIds);
  const UrlDigest key = DigestOf(url);
  if (const int* known = targetIds_.Find(key)) return *known;
  tw::stats::count(tw::stats::Count::JobLinkIds);
  int id = 0;
  if (NS_FAILED(job->AddLinkTarget(url.c_str(), &id)) || id < 0) id = 0;
  targetIds_.Add(key, id);
  return id;
}

int PdfConversion::IdOf(IPdfJob* job, const std::string& url, const char* anchor, bool useCurrent) {
  int id = 0;
  std::string& full = positionUrl_;
  full = url;
  if (anchor) {
    full += '#';
    full += anchor;
  }
  if ((id = TargetId(job, full)) > 0) return id;
  // A page outside the folder list: the job still names its positions
  // through its current page.
  id = 0;
  if (useCurrent && NS_SUCCEEDED(job->GetLinkId(anchor, &id)) && id > 0) return id;
  return 0;
}

PdfConversion::TocIds PdfConversion::TocIdsOf(IPdfJob* job, const char* page) {
  TocIds ids;
  if (!page || !*page) return ids;
  std::string ref = NS_EscapeFilePath(page);
  ids.entry = TargetId(job, ref);
  // For an entry whose anchor is not on its page: the page's top.
  size_t hash = ref.find('#');
  if (hash != std::string::npos) ids.page = TargetId(job, ref.substr(0, hash));
  return ids;
}

LinkTarget PdfConversion::TocTarget(const TocIds& ids) const {
  if (ids.entry > 0 && Defined(ids.entry)) return LinkTarget::Named(std::to_string(ids.entry));
  if (ids.page > 0 && Defined(ids.page)) return LinkTarget::Named(std::to_string(ids.page));
  return LinkTarget();
}

// The job numbers its link targets from 1 up, one per target it keeps:
// a bit per id costs less than any target.
void PdfConversion::Define(int id) {
  if (id <= 0) return;
  if (size_t(id) >= defined_.size()) defined_.resize(std::max(size_t(id) + 1, defined_.size() * 2));
  defined_[size_t(id)] = true;
}

bool PdfConversion::Defined(int id) const {
  return id > 0 && size_t(id) < defined_.size() && defined_[size_t(id)];
}

void PdfConversion::FinishPage(Page& page, const PendingPage& pending, size_t part) {
  const PageGeometry& g = geometry_;
  for (const PendingPage::Anchor& a : pending.anchors[part]) {
    page.DefineDestination(std::to_string(a.id), a.x, a.top);
    Define(a.id);
  }
  for (const PendingPage::Link& l : pending.links[part]) {
    if (l.kind == LinkKind::kInternal)
      page.AddLink(l.x0, l.y0, l.x1, l.y1, LinkTarget::Named(std::to_string(l.id)));
    else
      page.AddUriLink(l.x0, l.y0, l.x1, l.y1, l.uri);
  }

  // Header and footer, their codes filled in for this page.
  PageSetup fields = setup_;
  const int number = page.index() + 1;
  for (std::string* s : {&fields.header_left, &fields.header_center, &fields.header_right,
                         &fields.footer_left, &fields.footer_center, &fields.footer_right})
    *s = ExpandFieldCodes(*s, number, date_, pending.url);
  if (headerFont_ < 0) {
    const std::string face = host_->ResolveFamily("Arial, sans-serif");
    headerFont_ = WriterFont(face, 400, false);
  }
  DecoratePage(writer_, page, fields, g, headerFont_);
}

int PdfConversion::AddPage(IPdfJob* job, std::shared_ptr<const tw::html::Document> doc,
                           const std::string& url) {
  if (!doc) return 0;
  // A page's weight in the lag is its HTML; a parsed one counts its nodes.
  const size_t bytes = doc->NodeCount() * 64;
  return AddPage(
      job, [doc] { return doc; }, bytes, url);
}

int PdfConversion::AddPage(IPdfJob* job, Parser parse, size_t bytes, const std::string& url,
                           std::function<void()> read) {
  if (!job || !parse || !EnsureOpen()) return 0;
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    if (writeFailed_) return 0;
  }
  PagePtr page = std::make_shared<PendingPage>();
  page->number = host_->GivePage();
  page->parse = std::move(parse);
  page->url = url;
  page->bytes = bytes;
  // The page's own URL, without the fragment it was loaded with.
  page->page_url = url.substr(0, url.find('#'));
  // The job copies its current page without a length: a buffer as large as
  // the job allows, made once per conversion rather than once per page.
  if (currentBuffer_.empty()) currentBuffer_.assign(kCurrentPageBuffer, '\0');
  currentBuffer_[0] = '\0';
  job->GetCurrentPage(&currentBuffer_[0]);
  currentBuffer_.back() = '\0';
  // The job's own naming through its current page works only when that
  // page is the one loaded, without a fragment.
  const std::string currentPage(&currentBuffer_[0]);
  page->use_current = !currentPage.empty() && currentPage.find('#') == std::string::npos;
  // The page's top is named now, while the job's current page is this one.
  page->top_id = TargetId(job, page->page_url);
  const bool outsideFolder = page->top_id <= 0;
  if (outsideFolder && page->use_current) {
    int id = 0;
    if (NS_SUCCEEDED(job->GetLinkId(nullptr, &id)) && id > 0) page->top_id = id;
  }

  // No more pages on their way than the bound allows.
  // Large pages count by their size: a few of them fill the bound.
  // (Only the pages taken count: the writer cannot finish the others.)
  WaitForWriter(kMaxPagesInFlight - 1,
                untakenBytes_ + (kMaxBytesInFlight > bytes ? kMaxBytesInFlight - bytes : 0));
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    mostInFlight_ = std::max(mostInFlight_, ++inFlight_);
    inFlightBytes_ += bytes;
  }
  untaken_.push_back(page);
  untakenBytes_ += page->bytes;
  if (layoutPool_) {
    PendingPage* raw = page.get();
    // A large page is laid out before the small ones waiting: it takes as
    // long as dozens of them, and started last it would end the run alone.
    auto postLayout = [this, raw, bytes] {
      if (bytes >= kLongPageBytes)
        layoutPool_->PostAhead([this, raw] { LayOut(*raw); });
      else
        layoutPool_->Post([this, raw] { LayOut(*raw); });
    };
    if (read)
      readerThread_->Post([this, raw, bytes, read, postLayout] {
        // Read ahead while what waits read for the layout threads is
        // little: behind a long page the queue grows, and its pages need
        // not wait in memory (their layout reads them). A read that fails
        // leaves it to the parse to find out.
        if (readAheadBytes_.load() + bytes <= kMaxReadAheadBytes) {
          readAheadBytes_ += bytes;
          raw->read_ahead = true;
          try {
            read();
          } catch (const std::exception&) {
          }
        }
        postLayout();
      });
    else
      postLayout();
  }
  if (outsideFolder && page->use_current) {
    // Its positions too are named through the job's current page, which
    // moves on with the next load: this page is taken at once, with every
    // page before it.
    return TakeAll(job);
  }
  int taken = 0;
  while (!untaken_.empty() && (untaken_.size() > size_t(kTakeLag) || untakenBytes_ > kTakeLagBytes))
    taken += TakeFront(job);
  return taken;
}

int PdfConversion::TakeFront(IPdfJob* job) {
  PagePtr front = untaken_.front();
  untaken_.pop_front();
  untakenBytes_ -= front->bytes;
  return Take(job, front);
}

int PdfConversion::TakeAll(IPdfJob* job) {
  int taken = 0;
  while (!untaken_.empty()) taken += TakeFront(job);
  return taken;
}

int PdfConversion::TakeUntilWanted(IPdfJob* job, bool* left) {
  int taken = 0;
  while (!untaken_.empty()) {
    taken += TakeFront(job);
    FolderFileRec* wanted = nullptr;
    if (NS_SUCCEEDED(job->GetNextExtraPage(&wanted)) && wanted) break;
  }
  *left = !untaken_.empty();
  return taken;
}

void PdfConversion::LayOut(PendingPage& page) {
  using tw::stats::Stage;
  using tw::stats::StageTimer;
  bool failed = false;
  if (page.read_ahead) readAheadBytes_ -= page.bytes;
  struct PageOnThread {
    explicit PageOnThread(uint64_t n) { PdfLayoutHost::LayingOutPageOnThisThread(n); }
    ~PageOnThread() { PdfLayoutHost::LayingOutPageOnThisThread(0); }
  } pageOnThread(page.number);
  try {
    const double contentW = (geometry_.right - geometry_.left) / kPointsPerPx;
    const double contentH = (geometry_.top - geometry_.bottom) / kPointsPerPx;
    // Style sheets see a print medium of the page box, as a browser's print.
    tw::layout::LayoutOptions layoutOptions;
    layoutOptions.media.type = tw::layout::MediaContext::Type::Print;
    layoutOptions.media.width = float(contentW);
    layoutOptions.media.height = float(contentH);
    // The document goes as soon as its boxes are built (the layout keeps
    // nothing of it), and the layout as soon as the page's lists are made,
    // before they are painted (a long page's nodes, boxes and lists each
    // take about as much memory), on the thread that made them (freeing
    // here is cheaper than on the writer's); the images the lists show stay
    // until the page is written.
    std::unique_ptr<tw::layout::HtmlLayout> made(new tw::layout::HtmlLayout(*host_, layoutOptions));
    struct Release {
      PendingPage& page;
      std::unique_ptr<tw::layout::HtmlLayout>& layout;
      void Now() {
        PdfLayoutHost::DeferReleasesOnThisThread(&page.images);
        layout.reset();
        PdfLayoutHost::DeferReleasesOnThisThread(nullptr);
        page.doc.reset();
        page.parse = nullptr;
      }
      ~Release() { Now(); }
    } release{page, made};
    page.doc = page.parse();
    if (!page.doc) throw std::bad_alloc();  // the page could not be parsed
    tw::layout::HtmlLayout& layout = *made;
    page.parse = nullptr;  // the parsed page it holds
    // A long page's document, held here alone, goes as its boxes are built
    // (on a short page the walk that finds what may go is not worth it).
    if (page.bytes >= kLongPageBytes && page.doc.use_count() == 1)
      layout.LoadAndDrop(const_cast<tw::html::Document&>(*page.doc), page.page_url);
    else
      layout.Load(*page.doc, page.page_url);
    page.doc.reset();
    // The heap keeps freed large blocks for the next requests of their
    // sizes; a long page's document fills those lists with its chunks,
    // which its layout's lines and lists do not ask for: they would lie
    // idle at the page's highest point, its lists beside its boxes.
    if (page.bytes >= kReleaseKeptBytes) tw::heap::ReleaseKeptBlocks();
    StageTimer layoutTime(Stage::Layout);
    // Content wider than the page (wide tables, long preformatted lines) is
    // scaled down to the page's width, within limits, rather than cut off.
    page.scale = layout.LayoutForPrint(float(contentW));
    layoutTime.stop();
    StageTimer paginateTime(Stage::Paginate);
    const std::vector<tw::layout::PageSlice> slices = layout.Paginate(float(contentH / page.scale));
    paginateTime.stop();
    // So do the layout's working blocks, which the lists do not ask for.
    if (page.bytes >= kReleaseKeptBytes) tw::heap::ReleaseKeptBlocks();
    if (slices.size() >= kHandOnParts) {
      PaintHandingOn(page, layout, slices, [&release] { release.Now(); });
    } else {
    // Painted straight into the PDF pages' lists: the whole page's list of
    // items is never made.
    StageTimer listTime(Stage::DisplayList);
    page.parts = layout.PaintPages(slices);
    listTime.stop();
    release.Now();
    Paint(page);
    }
  } catch (const std::exception&) {
    // Out of memory on one page: that page is missing from the PDF, the
    // conversion goes on, as on one thread.
    failed = true;
  }
  // (A page handing its PDF pages on keeps those painted before the
  // failure: some may be written already.)
  if (failed && !page.handing) {
    page.parts.clear();
    page.painted.clear();
    page.image_requests.clear();
  }
  std::lock_guard<tw::Mutex> hold(lock_);
  page.failed = failed;
  if (!page.handing) page.ready = page.painted.size();
  page.laid_out = true;
  if (awaitedPage_ == &page) changed_.notify_all();
}

void PdfConversion::PaintPart(PendingPage& page, size_t i) {
  Page& pdf = page.painted[i];
  tw::layout::DisplayList& part = page.parts[i];
  PagePainting resources(*host_, pdf, page.image_requests[i]);
  PdfPagePainter(resources, *host_, pdf, geometry_, page.scale).Paint(part);
  pdf.Trim();
  // It waits for the writer compressed (pages behind a long one wait
  // long); the work is the same as the writer's.
  if (options_.compress) pdf.Pack();
  // Of the list only its links and positions are still wanted, when the
  // page is taken: the rest goes now, on this thread.
  std::vector<tw::layout::DisplayItem>().swap(part.items);
  std::vector<tw::layout::FontDesc>().swap(part.fonts);
  std::vector<tw::layout::DisplayImage>().swap(part.images);
  std::u16string().swap(part.text);
}

void PdfConversion::PaintHandingOn(PendingPage& page, tw::layout::HtmlLayout& layout,
                                   const std::vector<tw::layout::PageSlice>& slices,
                                   std::function<void()> release) {
  const size_t n = slices.size();
  page.parts.clear();
  page.parts.resize(n);
  page.painted.clear();
  page.painted.reserve(n);
  for (size_t i = 0; i < n; ++i) page.painted.emplace_back(geometry_.width, geometry_.height);
  page.image_requests.assign(n, {});
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    page.done.assign(n, 0);
    page.handing = true;
  }
  // The lists made and not yet being painted. Free layout threads paint
  // them, the oldest first, as helpers (a few at once, each while any
  // waits); when too many wait, this thread paints one itself. Helpers that
  // come once the page is done find none and touch nothing of it.
  struct Queue {
    tw::Mutex lock;
    tw::Condition idle;
    std::deque<size_t> waiting;
    int busy = 0;
    int helpers = 0;  // posted and not yet gone
    bool failed = false;
  };
  const int mostHelpers = std::max(1, layoutThreads_ - 1);
  auto queue = std::make_shared<Queue>();
  PendingPage* raw = &page;
  // Paints the oldest list waiting; false when none waits (a helper then
  // goes, in the same step).
  auto paintNext = [this, queue, raw](bool helper) {
    size_t i;
    {
      std::lock_guard<tw::Mutex> hold(queue->lock);
      if (queue->waiting.empty()) {
        if (helper) --queue->helpers;
        return false;
      }
      i = queue->waiting.front();
      queue->waiting.pop_front();
      ++queue->busy;
    }
    if (layoutPool_) {
      // Only behind the job's thread taking this page: every page before
      // it is taken then, and the lowest PDF page not painted never waits,
      // so the writer always has the next ones coming.
      tw::stats::StageTimer waitTime(tw::stats::Stage::WaitWriter);
      std::unique_lock<tw::Mutex> hold(lock_);
      written_.wait(hold, [&] { return !raw->taking || i < raw->written + kMostAheadOfWriter || discarding_; });
    }
    bool ok = true;
    try {
      tw::stats::StageTimer partTime(tw::stats::Stage::PdfPaint);
      PaintPart(*raw, i);
    } catch (const std::exception&) {
      ok = false;
    }
    if (ok) Painted(*raw, i);
    std::lock_guard<tw::Mutex> hold(queue->lock);
    if (!ok) queue->failed = true;
    --queue->busy;
    queue->idle.notify_all();
    return true;
  };
  // Whatever happens, the page is left only once no helper paints it.
  struct Drain {
    Queue& q;
    ~Drain() {
      std::unique_lock<tw::Mutex> hold(q.lock);
      q.waiting.clear();
      q.idle.wait(hold, [this] { return q.busy == 0; });
    }
  } drain{*queue};
  tw::stats::StageTimer listTime(tw::stats::Stage::DisplayList);
  // The layout's lines go as they are painted, in the order they were
  // made: the runs of the heap they filled come free one after another,
  // and a long page's go back to the system, for the writer's growing
  // state and the PDF pages in flight not to come on top of them.
  const bool trim = page.bytes >= kReleaseKeptBytes;
  layout.PaintPagesDroppingLines(slices, [&](size_t p, tw::layout::DisplayList&& list) {
    if (trim && p % kTrimEveryParts == kTrimEveryParts - 1) tw::heap::TrimFreeRuns();
    page.parts[p] = std::move(list);
    size_t waiting;
    bool post = false;
    {
      std::lock_guard<tw::Mutex> hold(queue->lock);
      queue->waiting.push_back(p);
      waiting = queue->waiting.size();
      if (layoutPool_ && queue->helpers < mostHelpers) {
        ++queue->helpers;
        post = true;
      }
    }
    if (post)
      layoutPool_->PostFirst([paintNext] {
        while (paintNext(true)) {
        }
      });
    if (!layoutPool_ || waiting > kMaxListsWaiting) paintNext(false);
  });
  listTime.stop();
  release();
  while (paintNext(false)) {
  }
  std::unique_lock<tw::Mutex> hold(queue->lock);
  queue->idle.wait(hold, [&] { return queue->busy == 0; });
  if (queue->failed) throw std::bad_alloc();
}

void PdfConversion::Painted(PendingPage& page, size_t part) {
  std::unique_lock<tw::Mutex> hold(lock_);
  page.done[part] = 1;
  const size_t before = page.ready;
  while (page.ready < page.done.size() && page.done[page.ready]) ++page.ready;
  if (page.ready == before) return;
  if (awaitedPage_ == &page &&
      (page.ready - page.announced >= kReadyBatch || page.ready == page.done.size())) {
    page.announced = page.ready;
    changed_.notify_all();
  }
  // One thread: taken and written now, between the lists.
  if (!layoutPool_ && takingJob_) {
    const size_t to = page.ready;
    hold.unlock();
    TakeParts(takingJob_, page, nullptr, to, false);
  }
}

void PdfConversion::Paint(PendingPage& page) {
  tw::stats::StageTimer paintTime(tw::stats::Stage::PdfPaint);
  const size_t n = page.parts.size();
  page.painted.clear();
  page.painted.reserve(n);
  for (size_t i = 0; i < n; ++i) page.painted.emplace_back(geometry_.width, geometry_.height);
  page.image_requests.assign(n, {});
  auto paint = [this, &page](size_t i) { PaintPart(page, i); };
  const int helpers = layoutPool_ ? std::min<int>(layoutThreads_ - 1, int(n / kPartsPerPainter)) : 0;
  if (helpers <= 0) {
    for (size_t i = 0; i < n; ++i) paint(i);
    return;
  }
  // A long page's PDF pages are painted by the layout threads that are free
  // too: each thread takes the next page not started, this one included,
  // and this one waits only for pages others have started. A helper that
  // comes late finds nothing left and touches nothing of the page.
  struct Shared {
    std::atomic<size_t> next{0};
    size_t done = 0;
    bool failed = false;
    tw::Mutex lock;
    tw::Condition finished;
  };
  auto shared = std::make_shared<Shared>();
  auto work = [shared, paint, n] {
    for (size_t i; (i = shared->next.fetch_add(1)) < n;) {
      bool ok = true;
      try {
        tw::stats::StageTimer partTime(tw::stats::Stage::PdfPaint);
        paint(i);
      } catch (const std::exception&) {
        ok = false;
      }
      std::lock_guard<tw::Mutex> hold(shared->lock);
      if (!ok) shared->failed = true;
      if (++shared->done == n) shared->finished.notify_all();
    }
  };
  for (int h = 0; h < helpers; ++h) layoutPool_->PostFirst(work);
  paintTime.stop();
  work();
  std::unique_lock<tw::Mutex> hold(shared->lock);
  shared->finished.wait(hold, [&] { return shared->done == n; });
  if (shared->failed) throw std::bad_alloc();
}

int PdfConversion::Take(IPdfJob* job, const PagePtr& page) {
  if (!layoutPool_) {
    takingJob_ = job;
    LayOut(*page);
    takingJob_ = nullptr;
    TakeParts(job, *page, page, page->ready, true);
    return int(page->taken);
  }
  for (;;) {
    size_t to;
    bool last;
    {
      tw::stats::StageTimer waitTime(tw::stats::Stage::WaitLayout);
      std::unique_lock<tw::Mutex> hold(lock_);
      page->taking = true;
      awaitedPage_ = page.get();
      changed_.wait(hold, [&] { return page->laid_out || page->ready > page->taken; });
      awaitedPage_ = nullptr;
      last = page->laid_out;
      to = page->ready;
    }
    TakeParts(job, *page, page, to, last);
    if (last) return int(page->taken);
  }
}

int PdfConversion::TakeParts(IPdfJob* job, PendingPage& pending, const PagePtr& keep, size_t to, bool last) {
  const size_t from = pending.taken;
  if (to < from) to = from;
  if (to == from && !last) return 0;
  // The ids of its positions and links, in the order of its pages; named
  // positions first, so that a link to a position of this same page finds
  // the id the position got.
  tw::stats::StageTimer idsTime(tw::stats::Stage::TakeIds);
  const PageGeometry& g = geometry_;
  const double k = kPointsPerPx * pending.scale;
  auto X = [&](double x) { return g.left + x * k; };
  auto Y = [&](double y) { return g.top - y * k; };
  if (from == 0) {
    // (before the writer has any of them)
    pending.anchors.resize(pending.parts.size());
    pending.links.resize(pending.parts.size());
  }
  size_t linkCount = 0;
  for (size_t p = from; p < to; ++p) linkCount += pending.parts[p].links.size();
  size_t slots = 16;
  while (slots < 2 * linkCount) slots *= 2;
  // (a table of a power of two, probed on; made for the PDF pages taken and
  // gone with their take: a long page's would otherwise stay as large)
  std::vector<KnownTarget> knownTargets(slots);
  for (size_t p = from; p < to; ++p) {
    tw::layout::DisplayList& list = pending.parts[p];
    for (const tw::layout::DisplayAnchor& a : list.anchors) {
      if (a.name.empty()) continue;
      int id = IdOf(job, pending.page_url, a.name.c_str(), pending.use_current);
      if (id <= 0) continue;
      pending.anchors[p].push_back(
          PendingPage::Anchor{id, std::max(0.0, X(a.x)), std::min(g.height, std::max(0.0, Y(a.y)))});
    }
    std::string target;
    for (const tw::layout::DisplayLink& l : list.links) {
      // Only the part of the link inside the content box counts.
      double x0 = std::max(g.left, X(l.rect.x)), x1 = std::min(g.right, X(l.rect.Right()));
      double y0 = std::max(g.bottom, Y(l.rect.Bottom())), y1 = std::min(g.top, Y(l.rect.y));
      if (!(x1 > x0) || !(y1 > y0)) continue;
      // (an id once given to a URL stays its id: the first answer holds
      // for the target's other links)
      KnownTarget* known = nullptr;
      if (const void* key = l.target.get()) {
        size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 40) & (slots - 1);
        while (knownTargets[i].target && knownTargets[i].target != key) i = (i + 1) & (slots - 1);
        known = &knownTargets[i];
        if (known->target && known->id >= 0) {
          if (known->id > 0)
            pending.links[p].push_back(PendingPage::Link{x0, y0, x1, y1, LinkKind::kInternal, {}, known->id});
          continue;
        }
        known->target = key;
        known->id = -1;
      }
      switch (ClassifyLink(l.Destination(), &target)) {
        case LinkKind::kInternal: {
          int id = TargetId(job, target);
          if (known) known->id = std::max(id, 0);
          if (id > 0)
            pending.links[p].push_back(PendingPage::Link{x0, y0, x1, y1, LinkKind::kInternal, {}, id});
          break;
        }
        case LinkKind::kUri:
          pending.links[p].push_back(PendingPage::Link{x0, y0, x1, y1, LinkKind::kUri, target, 0});
          break;
        case LinkKind::kNone:
          if (known) known->id = 0;
          break;
      }
    }
    // Taken: the painter may let go of the links' targets.
    std::vector<tw::layout::DisplayAnchor>().swap(list.anchors);
    std::vector<tw::layout::DisplayLink>().swap(list.links);
  }
  idsTime.stop();
  pending.taken = to;
  if (writerThread_) {
    PagePtr page = keep;
    writerThread_->Post([this, page, from, to, last] { Write(*page, from, to, last); });
  } else {
    Write(pending, from, to, last);
  }
  return int(to - from);
}

void PdfConversion::Write(PendingPage& pending, size_t from, size_t to, bool last) {
  using tw::stats::Stage;
  using tw::stats::StageTimer;
  bool failed;
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    failed = writeFailed_;
  }
  int written = 0;
  try {
    for (size_t p = from; p < to && !failed; ++p) {
      StageTimer writeTime(Stage::PdfWrite);
      Page& page = writer_.BeginPage(std::move(pending.painted[p]));
      Bind(page, pending, p);
      if (p == 0 && pending.top_id > 0) {
        page.DefineDestination(std::to_string(pending.top_id), 0, geometry_.height);
        Define(pending.top_id);
      }
      FinishPage(page, pending, p);
      if (!writer_.EndPage())
        failed = true;
      else
        ++written;
    }
  } catch (const std::exception&) {
    // Out of memory while writing: the page's remaining PDF pages are
    // missing, as on one thread.
  }
  tw::stats::count(tw::stats::Count::PdfPages, uint64_t(written));
  if (pending.handing)
    for (size_t p = from; p < to; ++p) {
      // what is left of these PDF pages goes as they are written
      pending.parts[p] = tw::layout::DisplayList();
      pending.painted[p] = Page(0, 0);
      std::vector<PendingPage::ImageRequest>().swap(pending.image_requests[p]);
      std::vector<PendingPage::Anchor>().swap(pending.anchors[p]);
      std::vector<PendingPage::Link>().swap(pending.links[p]);
    }
  if (!last) {
    std::lock_guard<tw::Mutex> hold(lock_);
    pending.written = to;
    written_.notify_all();
    if (failed || writer_.Failed()) writeFailed_ = true;
    pagesWritten_ += written;
    if (!pending.laid_out) writtenEarly_ += written;
    if (awaitingWriter_) changed_.notify_all();
    return;
  }
  // What the page held goes now, not when the last reference does. Its
  // lists are empty shells by now (their items went as each PDF page was
  // painted, their links and positions when taken): freed here, where
  // handing them to a layout thread would wake one for every page.
  pending.parts.clear();
  pending.parts.shrink_to_fit();
  pending.painted.clear();
  pending.painted.shrink_to_fit();
  pending.image_requests.clear();
  host_->ReleaseLater(pending.images);
  pending.images.clear();
  std::lock_guard<tw::Mutex> hold(lock_);
  if (failed || writer_.Failed()) writeFailed_ = true;
  pagesWritten_ += written;
  --inFlight_;
  inFlightBytes_ -= pending.bytes;
  if (awaitingWriter_) changed_.notify_all();
}

void PdfConversion::WaitForWriter(int pages_at_most, size_t bytes_at_most) {
  tw::stats::StageTimer waitTime(tw::stats::Stage::WaitWriter);
  std::unique_lock<tw::Mutex> hold(lock_);
  awaitingWriter_ = true;
  changed_.wait(hold, [&] {
    return inFlight_ <= pages_at_most && (inFlightBytes_ <= bytes_at_most || inFlight_ == 0);
  });
  awaitingWriter_ = false;
}

bool PdfConversion::Finish(IPdfJob* job, std::string* error) {
  tw::stats::StageTimer finishTime(tw::stats::Stage::Finish);
  // Bookmarks: one per contents record, nested as the records are; a
  // record's value keeps its bookmark for the records inside it. They are
  // made, and their ids asked of the job, while the last pages are still
  // laid out; where they lead is known once every page is written.
  struct Bookmark {
    int item;
    TocIds ids;
  };
  std::vector<Bookmark> bookmarks;
  bool failed;
  {
    std::lock_guard<tw::Mutex> hold(lock_);
    failed = writeFailed_;
  }
  if (job && !failed) {
    std::set<int> items;
    for (int guard = 0; guard < 50000000; ++guard) {
      TocRecord* rec = nullptr;
      if (NS_FAILED(job->GetNextPendingTocRecord(&rec)) || !rec) break;
      int parent = 0;
      if (rec->parent && rec->parent->handled && items.count(rec->parent->value)) parent = rec->parent->value;
      const int item = writer_.AddOutlineItem(parent, Utf8Of(rec->name));
      bookmarks.push_back(Bookmark{item, TocIdsOf(job, rec->page)});
      items.insert(item);
      job->SetPendingTocRecordValue(item);
      rec->handled = 1;
    }
  }
  TakeAll(job);
  WaitForWriter(0, 0);
  EnsureOpen();
  for (const Bookmark& b : bookmarks) writer_.SetOutlineTarget(b.item, TocTarget(b.ids));
  bool ok = writer_.Close();
  opened_ = false;
  if (!ok && error) {
    *error = writer_.Error().empty() ? "the PDF file could not be written" : writer_.Error();
    if (path_.empty()) *error = "no PDF file was named";
  }
  return ok;
}

}  // namespace twpdf
