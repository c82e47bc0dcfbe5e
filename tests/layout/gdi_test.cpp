// The GDI host: fonts measured through GDI, images decoded through WIC,
// display lists painted into a DC (checked pixel by pixel in a DIB).
#include <windows.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gdi/gdi_host.h"
#include "layout/html_layout.h"
#include "parser.h"

using namespace tw;
using layout::Color;
using layout::DisplayItem;
using layout::DisplayList;
using layout::ItemKind;

namespace {

std::string tempDirPath() {
  char buf[MAX_PATH];
  GetTempPathA(MAX_PATH, buf);
  return std::string(buf) + "tw_layout_gdi_" + std::to_string(GetCurrentProcessId());
}

std::string tempDir() {
  std::string d = tempDirPath();
  CreateDirectoryA(d.c_str(), nullptr);
  return d;
}

// The tests' files go with the run.
class TempDirCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(tempDirPath(), ec);
  }
};
const ::testing::Environment* const kTempDirCleanup = ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

std::string fileUrl(const std::string& path) {
  std::string u = "file:///";
  for (char c : path) u += c == '\\' ? '/' : c;
  return u;
}

// A 24-bit BMP of w x h filled with one colour.
void writeBmp(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + DWORD(stride * h);
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  f.write(reinterpret_cast<const char*>(&ih), sizeof ih);
  std::string row(size_t(stride), '\0');
  for (int x = 0; x < w; ++x) {
    row[size_t(x * 3)] = char(b);
    row[size_t(x * 3 + 1)] = char(g);
    row[size_t(x * 3 + 2)] = char(r);
  }
  for (int y = 0; y < h; ++y) f.write(row.data(), stride);
}

// A w x h image of one colour written by the system's encoder for a
// container format (PNG, JPEG); false when it cannot be written.
bool writeEncoded(const std::string& path, const GUID& format, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  IWICImagingFactory* wic = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&wic))))
    return false;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* enc = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  bool ok = false;
  std::wstring wpath(path.begin(), path.end());
  if (SUCCEEDED(wic->CreateStream(&stream)) && SUCCEEDED(stream->InitializeFromFilename(wpath.c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(wic->CreateEncoder(format, nullptr, &enc)) &&
      SUCCEEDED(enc->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(enc->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
      SUCCEEDED(frame->SetSize(UINT(w), UINT(h)))) {
    WICPixelFormatGUID pixels = GUID_WICPixelFormat24bppBGR;
    std::string row;
    for (int x = 0; x < w; ++x) row += {char(b), char(g), char(r)};
    std::string all;
    for (int y = 0; y < h; ++y) all += row;
    ok = SUCCEEDED(frame->SetPixelFormat(&pixels)) && IsEqualGUID(pixels, GUID_WICPixelFormat24bppBGR) &&
         SUCCEEDED(frame->WritePixels(UINT(h), UINT(row.size()), UINT(all.size()),
                                      reinterpret_cast<BYTE*>(&all[0]))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(enc->Commit());
  }
  if (frame) frame->Release();
  if (enc) enc->Release();
  if (stream) stream->Release();
  wic->Release();
  return ok;
}

// A memory DC over a 32-bit DIB for reading pixels back.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const {
    GdiFlush();
    uint32_t p = bits_[size_t(y) * size_t(w_) + size_t(x)];
    return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
  }
  int countNot(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y) != c) ++n;
    return n;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

TEST(GdiHost, FontsAreMeasuredByGdi) {
  layout::GdiHost host;
  layout::FontRequest rq;
  rq.family = "NoSuchFace, sans-serif";
  rq.size = 20;
  layout::FontMetrics m;
  layout::FontHandle f = host.OpenFont(rq, &m);
  ASSERT_NE(f, 0u);
  EXPECT_FALSE(m.face.empty());
  EXPECT_GT(m.ascent, 8);
  EXPECT_GT(m.descent, 1);
  EXPECT_LT(m.ascent + m.descent, 40);
  float adv[3];
  host.MeasureChars(f, u"WiW", 3, adv);
  EXPECT_GT(adv[0], adv[1]);  // W is wider than i
  EXPECT_EQ(adv[0], adv[2]);
  rq.size = 40;
  layout::FontMetrics m2;
  layout::FontHandle f2 = host.OpenFont(rq, &m2);
  float big;
  host.MeasureChars(f2, u"W", 1, &big);
  EXPECT_GT(big, adv[0] * 1.5f);
  host.ReleaseFont(f);
  host.ReleaseFont(f2);
}

// Text is measured as a browser measures it: the font's own advances scaled
// to the size, fractions of a pixel kept (GDI alone gives whole hinted
// pixels at the nearest whole size: monospace at 15.5 px came out 10 px a
// character, 7.5 % wider than a browser's 9.33).
TEST(GdiHost, AdvancesAreTheFontsOwnAtFractionalSizes) {
  layout::GdiHost host;
  if (host.ResolveFamily("monospace") != "DejaVu Sans Mono") GTEST_SKIP() << "fonts-dejavu missing";
  layout::FontRequest rq;
  rq.family = "monospace";
  float at[2];
  for (int i = 0; i < 2; ++i) {
    rq.size = i ? 31 : 15.5f;
    layout::FontMetrics m;
    layout::FontHandle f = host.OpenFont(rq, &m);
    host.MeasureChars(f, u"M", 1, &at[i]);
    host.ReleaseFont(f);
  }
  // DejaVu Sans Mono advances 1233 of 2048 units an em
  EXPECT_NEAR(at[0], 15.5f * 1233 / 2048, 0.02f);
  EXPECT_FLOAT_EQ(at[1], 2 * at[0]);
}

// A character the page's font lacks (doxygen's member marker U+25C6 in
// Liberation Sans) is measured and drawn in a fallback face that has it,
// not as the font's empty box.
TEST(GdiPaint, MissingGlyphsComeFromAFallbackFace) {
  layout::GdiHost host;
  if (host.ResolveFamily("Arial") != "Liberation Sans") GTEST_SKIP() << "Liberation Sans is not Arial's face";
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW lf = {};
  lf.lfHeight = -40;
  lf.lfWeight = 400;
  wcscpy(lf.lfFaceName, L"Liberation Sans");
  const std::wstring face = layout::FallbackFaceFor(dc, lf, L'\x25C6');
  DeleteDC(dc);
  if (face.empty()) GTEST_SKIP() << "no fallback face has U+25C6";
  auto doc = html::ParseHtmlUtf8(
      "<body style='margin:0;font:40px Arial'><span>\xE2\x97\x86</span><span>\xE2\x97\x86</span></body>");
  layout::HtmlLayout l(host);
  l.Load(*doc, "file:///C:/nowhere/page.htm");
  l.Layout(200);
  DisplayList d = l.Paint();
  ASSERT_FALSE(d.items.empty());
  float x0 = -1, w = 0;
  for (const DisplayItem& it : d.items)
    if (it.kind == ItemKind::Text && x0 < 0) x0 = it.rect.x, w = it.rect.w;
  EXPECT_GT(w, 20);  // a diamond of DejaVu Sans: 0.77 em
  Canvas c(200, 60);
  layout::PaintDisplayList(c.dc(), d, layout::PaintOptions());
  // the solid diamond is ink at its centre; a missing glyph's box is hollow
  EXPECT_NE(c.at(int(x0 + w / 2), 26), RGB(255, 255, 255));
}

// Every glyph is drawn where the layout measured it: a run ends where the
// layout put its end, so text after it (a link, inline code) follows at
// the width of one space (under Wine a run drawn with the device font's
// own advances came out a few pixels short, and the boundary a space wide).
TEST(GdiPaint, RunsEndWhereTheLayoutPutTheirEnd) {
  layout::GdiHost host;
  auto doc = html::ParseHtmlUtf8("<body style='margin:0;font:16px Arial'>The library is flexible</body>");
  layout::HtmlLayout l(host);
  l.Load(*doc, "file:///C:/nowhere/page.htm");
  l.Layout(400);
  DisplayList d = l.Paint();
  ASSERT_EQ(d.items.size(), 1u);
  const DisplayItem& run = d.items[0];
  ASSERT_EQ(run.kind, ItemKind::Text);
  Canvas c(400, 30);
  layout::PaintDisplayList(c.dc(), d, layout::PaintOptions());
  int right = -1;
  for (int x = 0; x < 400; ++x)
    for (int y = 0; y < int(run.rect.Bottom()); ++y)
      if (GetRValue(c.at(x, y)) < 128) right = x;
  // the final e's ink ends within its side bearing of the run's end
  EXPECT_GE(right, int(run.rect.Right()) - 3);
  EXPECT_LE(right, int(run.rect.Right()) + 1);
}

// Text is kerned as a browser kerns it: "AVAVAV" in Arial's metrics is set
// tighter than its advances add up to, by the font's own pairs; a run
// without kerned pairs is not.
TEST(GdiHost, TextIsKernedByTheFontsPairs) {
  layout::GdiHost host;
  if (host.ResolveFamily("Arial") != "Arial" && host.ResolveFamily("Arial") != "Liberation Sans")
    GTEST_SKIP() << "no face with Arial's metrics";
  layout::FontRequest rq;
  rq.family = "Arial";
  rq.size = 40;
  layout::FontMetrics m;
  layout::FontHandle f = host.OpenFont(rq, &m);
  float adv[6];
  host.MeasureChars(f, u"AVnnnn", 6, adv);
  ASSERT_TRUE(host.Kerns(f));
  const float av = host.Kerning(f, u"AV", 2), va = host.Kerning(f, u"VA", 2);
  EXPECT_EQ(host.Kerning(f, u"nnnn", 4), 0);
  host.ReleaseFont(f);
  ASSERT_LT(av, -1.0f);  // Arial sets A and V 1.5 px closer at 40 px
  auto doc = html::ParseHtmlUtf8("<body style='margin:0;font:40px Arial'><p>AVAVAV</p><p>nnnn</p></body>");
  layout::HtmlLayout l(host);
  l.Load(*doc, "file:///C:/nowhere/page.htm");
  l.Layout(600);
  DisplayList d = l.Paint();
  std::vector<const DisplayItem*> runs;
  for (const DisplayItem& it : d.items)
    if (it.kind == ItemKind::Text) runs.push_back(&it);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0]->rect.w, 3 * (adv[0] + adv[1]) + 3 * av + 2 * va, 0.01);
  EXPECT_NEAR(runs[1]->rect.w, 4 * adv[2], 0.01);
}

// Page fonts and generic families land on faces with the metrics of the
// fonts the pages were written for (the Liberation faces stand in for the
// Windows core fonts where those are missing), so lines break as there;
// without Courier New, the generic monospace is the face a browser of the
// system takes for it.
TEST(GdiHost, FamiliesMapToMetricCompatibleFaces) {
  layout::GdiHost host;
  if (host.ResolveFamily("Liberation Sans") != "Liberation Sans") GTEST_SKIP() << "fonts-liberation2 missing";
  if (host.ResolveFamily("Arial") == "Arial") GTEST_SKIP() << "the Windows core fonts are installed";
  const struct {
    const char* css;
    const char* face;
  } kCases[] = {
      {"sans-serif", "Liberation Sans"},
      {"Helvetica, sans-serif", "Liberation Sans"},
      {"'Helvetica Neue', Helvetica, Arial", "Liberation Sans"},
      {"Arial, DejaVu Sans", "Liberation Sans"},
      {"Lucida Grande, Verdana, Geneva", "Liberation Sans"},
      {"Segoe UI", "Liberation Sans"},
      {"serif", "Liberation Serif"},
      {"Times, serif", "Liberation Serif"},
      {"\"courier new\", courier, monospace", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
      {"monospace", "DejaVu Sans Mono"},
      {"\"monospace\", monospace", "DejaVu Sans Mono"},
      {"Menlo, Consolas, monospace", "DejaVu Sans Mono"},
      {"DejaVu Sans, Arial", "DejaVu Sans"},
  };
  for (const auto& c : kCases) EXPECT_EQ(host.ResolveFamily(c.css), c.face) << c.css;
}

TEST(GdiHost, ImagesDecodeThroughWicAndBadOnesFail) {
  layout::GdiHost host;
  std::string dir = tempDir();
  writeBmp(dir + "\\red.bmp", 7, 5, 255, 0, 0);
  std::ofstream(dir + "\\bad.gif", std::ios::binary) << "GIF89a this is not an image";
  int w = 0, h = 0;
  layout::ImageHandle img = host.OpenImage(fileUrl(dir + "\\red.bmp"), &w, &h);
  ASSERT_NE(img, 0u);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\bad.gif"), &w, &h), 0u);
  EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\missing.png"), &w, &h), 0u);
  EXPECT_EQ(host.OpenImage("http://example.org/x.png", &w, &h), 0u);
  host.ReleaseImage(img);
  std::string css;
  std::ofstream(dir + "\\s.css") << "p{color:red}";
  EXPECT_TRUE(host.LoadText(fileUrl(dir + "\\s.css"), &css));
  EXPECT_EQ(css, "p{color:red}");
  EXPECT_EQ(layout::GdiHost::PathFromUrl("file:///C:/a%20b/c.htm#frag"), "C:\\a b\\c.htm");
}

// PNG, JPEG, GIF and BMP files are known by their first bytes, whatever
// their name, and decode to their size and colours; other formats (TIFF
// here) are found by the imaging factory; a file that only begins like one
// of them gives no image, as a file of no known format does. Every image
// but the JPEG says that its file is none (the PDF writer then leaves the
// file unread: a JPEG taken for another format would lose its own bytes).
TEST(GdiHost, ImagesDecodeByTheirContent) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::string dir = tempDir();
  ASSERT_TRUE(writeEncoded(dir + "\\green.png", GUID_ContainerFormatPng, 6, 3, 0, 255, 0));
  ASSERT_TRUE(writeEncoded(dir + "\\blue.jpg", GUID_ContainerFormatJpeg, 9, 4, 0, 0, 255));
  ASSERT_TRUE(writeEncoded(dir + "\\yellow.tif", GUID_ContainerFormatTiff, 5, 2, 255, 255, 0));
  writeBmp(dir + "\\magenta.bmp", 3, 7, 255, 0, 255);
  // A 2 x 1 GIF whose two pixels take the first colour of its table (red).
  static const unsigned char kGif[] = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
                                       0xff, 0, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 2, 0, 1, 0, 0,
                                       2, 2, 0x04, 0x0a, 0, 0x3b};
  for (const char* name : {"\\red.gif", "\\red-gif.png"})
    std::ofstream(dir + name, std::ios::binary).write(reinterpret_cast<const char*>(kGif), sizeof kGif);
  std::ofstream(dir + "\\broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not the rest of an image";
  std::ofstream(dir + "\\broken.jpg", std::ios::binary) << "\xff\xd8\xff not the rest of an image";
  std::ofstream(dir + "\\broken.bmp", std::ios::binary) << "BM not the rest of an image";
  struct Case {
    const char* name;
    int w, h;
    uint8_t r, g, b;
    bool notJpeg;
  };
  const Case kCases[] = {
      {"green.png", 6, 3, 0, 255, 0, true},     {"blue.jpg", 9, 4, 0, 0, 255, false},
      {"red.gif", 2, 1, 255, 0, 0, true},       {"red-gif.png", 2, 1, 255, 0, 0, true},
      {"magenta.bmp", 3, 7, 255, 0, 255, true}, {"yellow.tif", 5, 2, 255, 255, 0, true},
  };
  {
    layout::GdiHost host;
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      int w = 0, h = 0;
      layout::ImageHandle img = host.OpenImage(fileUrl(dir + "\\" + c.name), &w, &h);
      ASSERT_NE(img, 0u);
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
      const layout::GdiImage* g = layout::GdiHost::Image(img);
      ASSERT_TRUE(g && g->bitmap);
      EXPECT_FALSE(g->hasAlpha);
      EXPECT_EQ(g->notJpegFile, c.notJpeg);
      DIBSECTION ds = {};
      ASSERT_EQ(GetObject(g->bitmap, sizeof ds, &ds), int(sizeof ds));
      const uint8_t* px = static_cast<const uint8_t*>(ds.dsBm.bmBits) + (size_t(c.h / 2) * size_t(c.w) + size_t(c.w / 2)) * 4;
      EXPECT_NEAR(px[2], c.r, 8);  // JPEG's colours come back nearly
      EXPECT_NEAR(px[1], c.g, 8);
      EXPECT_NEAR(px[0], c.b, 8);
      host.ReleaseImage(img);
    }
    int w = 0, h = 0;
    EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\broken.png"), &w, &h), 0u);
    EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\broken.jpg"), &w, &h), 0u);
    EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\broken.bmp"), &w, &h), 0u);
  }
  CoUninitialize();
}

// An .svg image is drawn into a bitmap of its size in CSS px (viewBox
// mapped onto width/height), transparent where nothing is drawn, and its
// file is no JPEG; one that is not SVG fails like a broken image.
TEST(GdiHost, SvgImagesAreDrawnAndBadOnesFail) {
  layout::GdiHost host;
  std::string dir = tempDir();
  std::ofstream(dir + "\\logo.svg", std::ios::binary)
      << "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" "
         "viewBox=\"0 0 20 10\"><g transform=\"translate(10 0)\"><rect width=\"10\" height=\"10\" "
         "style=\"fill:#ff0000\"/></g><text x=\"0\" y=\"8\" font-size=\"8\">A</text></svg>";
  std::ofstream(dir + "\\bad.svg", std::ios::binary) << "not a drawing";
  int w = 0, h = 0;
  layout::ImageHandle img = host.OpenImage(fileUrl(dir + "\\logo.svg"), &w, &h);
  ASSERT_NE(img, 0u);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 20);
  const layout::GdiImage* g = layout::GdiHost::Image(img);
  ASSERT_TRUE(g && g->bitmap);
  EXPECT_TRUE(g->hasAlpha);
  EXPECT_TRUE(g->notJpegFile);
  DIBSECTION ds = {};
  ASSERT_EQ(GetObject(g->bitmap, sizeof ds, &ds), int(sizeof ds));
  const uint8_t* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
  auto pixel = [&](double fx, double fy) {  // BGRA at a fraction of the bitmap
    int x = int(fx * g->width), y = int(fy * g->height);
    return bits + (size_t(y) * size_t(g->width) + size_t(x)) * 4;
  };
  const uint8_t* red = pixel(0.75, 0.5);  // inside the translated rectangle
  EXPECT_EQ(red[2], 255);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[3], 255);
  EXPECT_EQ(pixel(0.45, 0.05)[3], 0);  // nothing drawn there: transparent
  host.ReleaseImage(img);
  EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\bad.svg"), &w, &h), 0u);
  EXPECT_EQ(host.OpenImage(fileUrl(dir + "\\missing.svg"), &w, &h), 0u);
}

// An SVG in a data: url (an <svg> of the page, a sheet's inline image), as
// escaped text or base64, is drawn as an .svg file is; other data: urls and
// broken ones give no image.
TEST(GdiHost, SvgDataUrlsAreDrawn) {
  layout::GdiHost host;
  const std::string markup =
      "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'><rect x='4' width='4' height='4' "
      "fill='#00ff00'/></svg>";
  static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  for (size_t i = 0; i < markup.size(); i += 3) {
    unsigned v = unsigned((unsigned char)markup[i]) << 16;
    if (i + 1 < markup.size()) v |= unsigned((unsigned char)markup[i + 1]) << 8;
    if (i + 2 < markup.size()) v |= unsigned((unsigned char)markup[i + 2]);
    b64 += kB64[(v >> 18) & 63];
    b64 += kB64[(v >> 12) & 63];
    b64 += i + 1 < markup.size() ? kB64[(v >> 6) & 63] : '=';
    b64 += i + 2 < markup.size() ? kB64[v & 63] : '=';
  }
  std::string escaped;
  for (char c : markup) escaped += c == '#' ? std::string("%23") : c == ' ' ? std::string("%20") : std::string(1, c);
  for (const std::string& url : {"data:image/svg+xml," + escaped, "data:image/svg+xml;base64," + b64,
                                 "DATA:image/SVG+xml;charset=utf-8," + escaped}) {
    SCOPED_TRACE(url);
    int w = 0, h = 0;
    layout::ImageHandle img = host.OpenImage(url, &w, &h);
    ASSERT_NE(img, 0u);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    const layout::GdiImage* g = layout::GdiHost::Image(img);
    ASSERT_TRUE(g && g->bitmap);
    DIBSECTION ds = {};
    ASSERT_EQ(GetObject(g->bitmap, sizeof ds, &ds), int(sizeof ds));
    const uint8_t* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    const uint8_t* right = bits + (size_t(g->height / 2) * size_t(g->width) + size_t(g->width * 3 / 4)) * 4;
    const uint8_t* left = bits + (size_t(g->height / 2) * size_t(g->width) + size_t(g->width / 4)) * 4;
    EXPECT_EQ(right[1], 255);
    EXPECT_EQ(right[3], 255);
    EXPECT_EQ(left[3], 0);
    host.ReleaseImage(img);
  }
  int w = 0, h = 0;
  EXPECT_EQ(host.OpenImage("data:image/svg+xml,not%20a%20drawing", &w, &h), 0u);
  EXPECT_EQ(host.OpenImage("data:text/plain,<svg/>", &w, &h), 0u);
  EXPECT_FALSE(layout::GdiHost::DecodesApart("data:image/svg+xml,<svg/>"));  // drawn with the host's fonts
}

TEST(GdiPaint, FillsTextImagesAndClips) {
  layout::GdiHost host;
  std::string dir = tempDir();
  writeBmp(dir + "\\blue.bmp", 4, 4, 0, 0, 255);
  int w, h;
  layout::ImageHandle img = host.OpenImage(fileUrl(dir + "\\blue.bmp"), &w, &h);
  ASSERT_NE(img, 0u);
  DisplayList d;
  d.width = 100;
  d.height = 60;
  d.background = Color::Rgb(255, 255, 255);
  DisplayItem fill;
  fill.kind = ItemKind::Fill;
  fill.rect = {10, 10, 20, 10};
  fill.color = Color::Rgb(255, 0, 0);
  d.items.push_back(fill);
  layout::DisplayImage di;
  di.url = "blue.bmp";
  di.width = 4;
  di.height = 4;
  di.handle = img;
  DisplayItem im;
  im.kind = ItemKind::Image;
  im.rect = {40, 10, 8, 8};  // scaled 2x
  im.image = d.AddImage(di);
  d.items.push_back(im);
  DisplayItem clip;
  clip.kind = ItemKind::ClipBegin;
  clip.rect = {0, 30, 50, 10};
  d.items.push_back(clip);
  DisplayItem clipped = fill;
  clipped.rect = {0, 25, 100, 20};
  clipped.color = Color::Rgb(0, 128, 0);
  d.items.push_back(clipped);
  DisplayItem end;
  end.kind = ItemKind::ClipEnd;
  d.items.push_back(end);
  layout::FontDesc fd;
  fd.face = "Arial";
  fd.size = 16;
  DisplayItem text;
  text.kind = ItemKind::Text;
  text.font = d.AddFont(fd);
  text.color = Color::Rgb(0, 0, 0);
  d.SetText(text, u"Hi");
  text.baseline = 56;
  text.rect = {60, 42, 20, 18};
  d.items.push_back(text);

  Canvas c(100, 60);
  layout::PaintDisplayList(c.dc(), d, layout::PaintOptions());
  EXPECT_EQ(c.at(15, 15), RGB(255, 0, 0));
  EXPECT_EQ(c.at(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(c.at(44, 14), RGB(0, 0, 255));
  EXPECT_EQ(c.at(49, 14), RGB(255, 255, 255));
  EXPECT_EQ(c.at(10, 35), RGB(0, 128, 0));   // inside the clip
  EXPECT_EQ(c.at(10, 27), RGB(255, 255, 255));  // outside it
  EXPECT_EQ(c.at(70, 35), RGB(255, 255, 255));
  int ink = 0;
  for (int y = 42; y < 60; ++y)
    for (int x = 58; x < 85; ++x)
      if (c.at(x, y) != RGB(255, 255, 255)) ++ink;
  EXPECT_GT(ink, 10);  // the text left ink

  // scaled 2x with an origin: a printer-like device
  Canvas big(220, 140);
  layout::PaintOptions o;
  o.scale = 2;
  o.originX = 10;
  o.originY = 10;
  layout::PaintDisplayList(big.dc(), d, o);
  EXPECT_EQ(big.at(10 + 2 * 15, 10 + 2 * 15), RGB(255, 0, 0));
  EXPECT_EQ(big.at(10 + 2 * 10 - 1, 10 + 2 * 15), RGB(255, 255, 255));
  host.ReleaseImage(img);
}

// A rounded fill leaves its corners unpainted; a rounded band leaves its
// hole unpainted.
TEST(GdiPaint, RoundedFillsAndBands) {
  DisplayList d;
  d.width = 100;
  d.height = 60;
  DisplayItem round;
  round.kind = ItemKind::RoundFill;
  round.rect = {10, 10, 40, 40};
  round.color = Color::Rgb(255, 0, 0);
  for (float& r : round.radii) r = 20;
  d.items.push_back(round);
  DisplayItem band = round;
  band.rect = {60, 10, 30, 30};
  band.color = Color::Rgb(0, 0, 255);
  for (float& r : band.radii) r = 6;
  band.hole = {63, 13, 24, 24};
  d.items.push_back(band);
  Canvas c(100, 60);
  layout::PaintOptions o;
  o.paintBackground = true;
  layout::PaintDisplayList(c.dc(), d, o);
  EXPECT_EQ(c.at(30, 30), RGB(255, 0, 0));      // the circle's centre
  EXPECT_EQ(c.at(30, 11), RGB(255, 0, 0));      // the middle of its top edge
  EXPECT_EQ(c.at(12, 12), RGB(255, 255, 255));  // its corner
  EXPECT_EQ(c.at(61, 25), RGB(0, 0, 255));      // the band
  EXPECT_EQ(c.at(75, 25), RGB(255, 255, 255));  // its hole
  EXPECT_EQ(c.at(60, 10), RGB(255, 255, 255));  // its rounded corner
}

TEST(GdiPaint, LaysOutAndPaintsAPageWithTheRealHost) {
  layout::GdiHost host;
  std::string dir = tempDir();
  writeBmp(dir + "\\pic.bmp", 30, 20, 0, 0, 255);
  auto doc = html::ParseHtmlUtf8(
      "<body style='margin:0'><table cellspacing=0 cellpadding=0><tr><td bgcolor=red width=50 height=30>"
      "</td><td><img src='pic.bmp'></td></tr></table><p>Some <b>text</b> here.</p></body>");
  layout::HtmlLayout l(host);
  l.Load(*doc, fileUrl(dir + "\\page.htm"));
  l.Layout(200);
  DisplayList d = l.Paint();
  Canvas c(200, 120);
  layout::PaintDisplayList(c.dc(), d, layout::PaintOptions());
  EXPECT_EQ(c.at(20, 15), RGB(255, 0, 0));
  EXPECT_EQ(c.at(60, 10), RGB(0, 0, 255));
  EXPECT_GT(c.countNot(RGB(255, 255, 255)), 1500 + 600 + 20);
}

// A list's number and a space end where the item's content starts, as in
// a browser: in Arial's metrics the space is 0.278 em, not half an em.
TEST(GdiPaint, NumberMarkersEndASpaceBeforeTheContent) {
  layout::GdiHost host;
  if (host.ResolveFamily("Arial") != "Arial" && host.ResolveFamily("Arial") != "Liberation Sans")
    GTEST_SKIP() << "no face with Arial's metrics";
  auto doc =
      html::ParseHtmlUtf8("<body style='margin:0; font: 16px Arial'><ol style='margin:0'><li>one</li></ol>");
  layout::HtmlLayout l(host);
  l.Load(*doc, "file:///C:/t/page.htm");
  l.Layout(200);
  DisplayList d = l.Paint();
  bool marker = false;
  for (const layout::DisplayItem& it : d.items)
    if (it.kind == layout::ItemKind::Text && d.TextOf(it) == u"1.") {
      marker = true;
      EXPECT_NEAR(it.rect.Right(), 40 - 16 * 569 / 2048.0, 0.02);  // Arial's space: 569 units an em
    }
  EXPECT_TRUE(marker);
}

}  // namespace

namespace {

TEST(GdiPaint, HugeRunsPaintOnlyTheirVisiblePart) {
  layout::GdiHost host;
  auto doc = html::ParseHtmlUtf8("<body style='margin:0'><pre>" + std::string(2 * 1024 * 1024, 'x') +
                                 "</pre><p>" + std::string(3 * 1024 * 1024, 'y') + " end</p></body>");
  layout::HtmlLayout l(host);
  l.Load(*doc, "file:///C:/nowhere/page.htm");
  l.Layout(200);
  DisplayList d = l.Paint();
  EXPECT_GT(l.Width(), 100000);
  Canvas c(200, 100);
  layout::PaintOptions o;
  o.clip = layout::RectF{5000, 0, 200, 100};  // scrolled far to the right
  o.originX = -5000;
  layout::PaintDisplayList(c.dc(), d, o);
  EXPECT_GT(c.countNot(RGB(255, 255, 255)), 50);
}

}  // namespace
