// pdf_layout_host.h - the layout core's host when pages go to a PDF.
//
//   PdfLayoutHost  fonts are the TrueType fonts the PDF embeds (read through
//                  GDI by GdiFontSource) and text is measured with their own
//                  advance widths, so a line laid out here is exactly as long
//                  in the PDF as the layout thought. Images and style sheets
//                  are read by the GDI host (windowscodecs), which the
//                  painter then asks for the decoded pixels.
//                  A character that the chosen font lacks is measured (and
//                  drawn, see FallbackFor) in the first of some installed
//                  faces of wide coverage that has it, so text in scripts
//                  the page's font does not cover still shows.
//                  Style sheets and images are kept for the whole
//                  conversion (every page of a help file links the same
//                  sheets and shows the same icons): a file is read or
//                  decoded again only when its time or size has changed,
//                  and a sheet is parsed once per version of its file. A
//                  large image that one page alone has shown goes once no
//                  page shows it (kKeptImagePixels). A file found
//                  missing stays missing for the conversion (the help
//                  file's folder does not change while it is converted):
//                  where the system is emulated, looking for a file that
//                  is not there reads the whole folder, and doxygen's
//                  pages ask for the same missing formula images again
//                  and again. The folder of a file found missing is
//                  listed then, once: its other missing names (a
//                  reference's hundreds of formula images) need no look.
//                  Pages are numbered as the conversion is given them
//                  (GivePage), and a layout names its page to the host
//                  (LayingOutPageOnThisThread): a file's time and size read
//                  once page N had been given serve the layouts of pages up
//                  to N without asking the file system again, so a file
//                  changed before a page is given is seen by that page and
//                  the ones after it (asking costs a path walk and a read
//                  of the file's attributes where the system is emulated,
//                  and every page asks for the same sheets and icons).
//                  Pages of one conversion are laid out on several threads
//                  at once: every operation may be called from any thread.
//                  Measuring takes no lock while the font has the
//                  characters (fonts are immutable once read); everything
//                  that reads files, GDI or the caches takes the host's.
//   PdfHostFont    what a FontHandle of this host stands for.
//
// Units are CSS px, as everywhere in the layout core.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gdi/gdi_host.h"
#include "layout/host.h"
#include "pdf_gdi_fonts.h"
#include "sync/locks.h"

namespace twpdf {

struct PdfHostFont {
  std::shared_ptr<const TrueTypeFont> ttf;  // null: the standard font (Helvetica)
  std::string face;                         // the face actually read
  float size = 16;                          // em size in px
  int weight = 400;
  bool italic = false;
};

class PdfLayoutHost : public tw::layout::LayoutHost {
 public:
  PdfLayoutHost();
  ~PdfLayoutHost() override;

  tw::layout::FontHandle OpenFont(const tw::layout::FontRequest& request,
                                  tw::layout::FontMetrics* metrics) override;
  void ReleaseFont(tw::layout::FontHandle font) override;
  void MeasureChars(tw::layout::FontHandle font, const char16_t* text, size_t n, float* advances) override;
  tw::layout::ImageHandle OpenImage(const std::string& url, int* width, int* height) override;
  void ReleaseImage(tw::layout::ImageHandle image) override;
  bool LoadText(const std::string& url, std::string* bytes) override;
  // The GDI host's sheets, parsed once per version of their file.
  std::shared_ptr<const tw::layout::StyleSheet> LoadStyleSheet(const std::string& url) override;

  // The TrueType font for a face, weight and slant as the display list
  // names it (null when no installed font can be embedded at all).
  std::shared_ptr<const TrueTypeFont> FontFor(const std::string& face, int weight, bool italic,
                                              std::string* usedFace = nullptr);
  // A font for a character that |font| lacks: the first installed face of
  // wide coverage that has it, in the same weight and slant. Null when
  // |font| has the character, for spaces and control characters, and when
  // no such face is installed.
  struct Fallback {
    std::shared_ptr<const TrueTypeFont> ttf;
    std::string face;
  };
  const Fallback* FallbackFor(const TrueTypeFont* font, char32_t cp, int weight, bool italic);

  // The installed face for a CSS family list.
  std::string ResolveFamily(const std::string& cssFamilies);

  // Pixels of the images the cache holds decoded (tests, benchmarks).
  uint64_t CachedImagePixels() const;

  // While set, images that layouts on the calling thread release are put
  // into |later| instead of being freed: a page's display lists may still
  // show them after its layout is gone. ReleaseLater frees them.
  static void DeferReleasesOnThisThread(std::vector<tw::layout::ImageHandle>* later);
  // A page given to the conversion: its number, from 1 on.
  uint64_t GivePage() { return ++pagesGiven_; }
  // The page whose layout runs on the calling thread (0: none; files are
  // then asked for their stamps every time).
  static void LayingOutPageOnThisThread(uint64_t page);
  void ReleaseLater(const std::vector<tw::layout::ImageHandle>& later);
  // The decoded image behind a handle of this host.
  static const tw::layout::GdiImage* Image(tw::layout::ImageHandle h) {
    return tw::layout::GdiHost::Image(h);
  }
  static std::string PathFromUrl(const std::string& url) { return tw::layout::GdiHost::PathFromUrl(url); }

 private:
  // What tells one version of a file from another.
  struct FileStamp {
    uint64_t time = 0, size = 0;
    bool operator==(const FileStamp& o) const { return time == o.time && size == o.size; }
  };
  bool StampOf(const std::string& url, FileStamp* stamp);
  // Stamps as last read, with the pages given by then (StampOf). Its own
  // lock: StampOf is called with the host's held and without it.
  struct SeenStamp {
    FileStamp stamp;
    uint64_t given = 0;
  };
  tw::Mutex stampLock_;
  std::unordered_map<std::string, SeenStamp> stamps_;
  static constexpr size_t kMaxStamps = 4096;
  std::atomic<uint64_t> pagesGiven_{0};
  struct CachedImage {
    FileStamp stamp;
    tw::layout::ImageHandle handle = 0;  // 0: the file gives no image, or |freed|
    int width = 0, height = 0;
    int loads = 0;       // layouts that asked for this version
    bool freed = false;  // a large image no layout shows now: decoded again when asked for
  };
  // Limits of what is kept; beyond them files are read as without a cache.
  static constexpr uint64_t kMaxCachedPixels = 16u << 20;  // 64 MB of BGRA
  // An image of more pixels than this (a diagram, a screenshot) is kept
  // once no layout shows it only when more than one page has asked for it:
  // doxygen draws a diagram for nearly every class, and a help file's
  // pages would otherwise hold all of them decoded to the end.
  static constexpr uint64_t kKeptImagePixels = 16384;  // 64 KB of BGRA

  // The same, the lock held.
  std::string ResolveFamilyLocked(const std::string& cssFamilies);
  std::shared_ptr<const TrueTypeFont> FontForLocked(const std::string& face, int weight, bool italic,
                                                    std::string* usedFace);

  // Guards everything below. Layouts on every thread ask for fonts and
  // images through it, tens of thousands of times a conversion: a slim
  // lock, which sleeps without a round trip to a server where the system
  // is emulated (the C++ library's mutex of this tool chain is a kernel
  // event underneath: its waits came to a second, summed over six layout
  // threads, in a conversion of 539 pages).
  mutable tw::Mutex lock_;
  std::set<std::string> decoding_;  // image URLs a thread is decoding, the lock let go
  tw::Condition decoded_;
  tw::layout::GdiHost gdi_;
  GdiFontSource fonts_;
  std::map<std::tuple<std::string, int, bool, float>, std::unique_ptr<PdfHostFont>> open_;
  std::map<std::string, std::string> families_;  // CSS family list -> face
  // Fallback faces as loaded (null: not installed) and the choice per
  // character, weight and slant (-1: none).
  std::map<std::tuple<size_t, int, bool>, std::unique_ptr<Fallback>> fallbackFonts_;
  std::map<std::tuple<char32_t, int, bool>, int> fallbackChoice_;
  std::unordered_map<std::string, CachedImage> images_;  // by url
  struct CachedSheet {
    FileStamp stamp;
    std::shared_ptr<const tw::layout::StyleSheet> sheet;
  };
  std::unordered_map<std::string, CachedSheet> sheets_;  // by url
  size_t sheetBytes_ = 0;
  // Every handle the cache handed out that is still decoded (also those of
  // files since changed, which a page may still show), with the layouts
  // that hold it: released when the last lets it go, unless the cache
  // keeps it, and with the host.
  struct HandleUse {
    std::string url;
    int refs = 0;
    uint64_t pixels = 0;
  };
  std::unordered_map<tw::layout::ImageHandle, HandleUse> cachedHandles_;
  uint64_t imagePixels_ = 0;  // of the handles above
  // A layout let |image| go (the lock held).
  void ReleaseLocked(tw::layout::ImageHandle image);
  // Files (by URL) found missing, or not to be read as files at all.
  std::unordered_set<std::string> missing_;
  static constexpr size_t kMaxMissing = 4096;
  bool KnownMissing(const std::string& url) const;
  void NoteMissing(const std::string& url);
  // The names of each folder where a look found a file missing, listed
  // at that look and upper-cased, by the folder's upper-cased path: a name
  // of the folder that its listing lacks is missing without a look (which,
  // where the system is emulated, reads the whole folder each time; the
  // listing reads it once). Only plain ASCII paths are answered from a
  // listing. Its own lock, taken with the host's held or not.
  bool ListingLacks(const std::string& path);
  void ListFolderOf(const std::string& path);
  tw::Mutex listingLock_;
  std::unordered_map<std::wstring, std::vector<uint64_t>> listings_;  // sorted hashes of the names
  std::atomic<bool> listed_{false};
  static constexpr size_t kMaxListings = 64;
  static constexpr size_t kMaxListedNames = 200000;
};

}  // namespace twpdf
