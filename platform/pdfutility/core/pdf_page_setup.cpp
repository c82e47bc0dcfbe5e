/*
 * Turns a PageSetup into page and content-box sizes in points, then draws the header and footer
 * rows and separator lines inside the margins. ComputeGeometry clamps the paper size and fits the
 * margins. DecoratePage takes that result to place its text, so it must run with the geometry of
 * the same setup.
 */
#include "pdf_page_setup.h"

#include <algorithm>
#include <cmath>

#include "pdf_document.h"

namespace twpdf {
namespace {

const double kPointsPerInch = 72;

// NaN, infinities, zero and negatives all become 0.
double Positive(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// Keeps two opposite margins inside the page.
void FitMargins(double extent, double& a, double& b) {
  a = std::min(Positive(a), extent);
  b = std::min(Positive(b), extent);
  // The margins are scaled only once they take more than 90% of the extent, and then to exactly
  // half of it. For extent 612 with a = b = 300, the sum 600 > 550.8, so scale = 306/600 = 0.51,
  // which gives 153 + 153.
  if (a + b > extent * 0.9) {
    double scale = extent * 0.5 / (a + b);
    a *= scale;
    b *= scale;
  }
}

}  // namespace

PageGeometry ComputeGeometry(const PageSetup& setup) {
  PageGeometry g;
  double w = Positive(setup.width_in), h = Positive(setup.height_in);
  // A4 is 21 by 29.7 cm, about 8.27 by 11.69 inches.
  if (w == 0 || h == 0) {  // unknown paper: A4
    w = 21.0 / 2.54;
    h = 29.7 / 2.54;
  }
  // Only a portrait size is swapped, so a size already wider than tall stays so.
  if (setup.landscape && w < h) std::swap(w, h);  // the long side across
  // Clamped to 3 to 14400 points. For example, 8.5 in gives 612.
  g.width = std::min(std::max(w * kPointsPerInch, 3.0), 14400.0);
  g.height = std::min(std::max(h * kPointsPerInch, 3.0), 14400.0);
  // The margins may be negative or NaN here, and FitMargins brings them to 0.
  double l = setup.margin_left_in * kPointsPerInch, r = setup.margin_right_in * kPointsPerInch;
  double t = setup.margin_top_in * kPointsPerInch, b = setup.margin_bottom_in * kPointsPerInch;
  FitMargins(g.width, l, r);
  FitMargins(g.height, t, b);
  g.left = l;
  g.right = g.width - r;
  g.bottom = b;
  g.top = g.height - t;
  return g;
}

void DecoratePage(DocumentWriter& writer, Page& page, const PageSetup& setup, const PageGeometry& g, int font,
                  double size) {
  double topBand = g.height - g.top, bottomBand = g.bottom;
  // Baselines centred in their margins; a band too narrow for the text
  // keeps the text on the page.
  double headerY = g.height - std::max(topBand, 2 * size) / 2 - 0.35 * size;
  double footerY = std::max(bottomBand, 2 * size) / 2 - 0.35 * size;
  auto row = [&](double y, const std::string& left, const std::string& centre, const std::string& right) {
    if (!left.empty()) page.ShowText(font, size, g.left, y, left);
    if (!centre.empty())
      page.ShowText(font, size, (g.left + g.right - writer.TextWidth(font, size, centre)) / 2, y, centre);
    if (!right.empty()) page.ShowText(font, size, g.right - writer.TextWidth(font, size, right), y, right);
  };
  bool header = !setup.header_left.empty() || !setup.header_center.empty() || !setup.header_right.empty();
  bool footer = !setup.footer_left.empty() || !setup.footer_center.empty() || !setup.footer_right.empty();
  // Nothing to draw, so no state is saved.
  if (!header && !footer && !setup.header_separator && !setup.footer_separator) return;
  // Save and restore keep the black colours and the 0.5 line width from affecting later drawing on
  // the page.
  page.SaveState();
  page.SetFillColor(0, 0, 0);
  page.SetStrokeColor(0, 0, 0);
  page.SetLineWidth(0.5);
  if (header) row(headerY, setup.header_left, setup.header_center, setup.header_right);
  if (footer) row(footerY, setup.footer_left, setup.footer_center, setup.footer_right);
  if (setup.header_separator) {
    // The header rule sits below the header baseline, and the footer rule sits 1.05 × size above
    // the footer baseline, past the text height.
    double y = headerY - 0.4 * size;
    page.StrokeLine(g.left, y, g.right, y);
  }
  if (setup.footer_separator) {
    double y = footerY + 1.05 * size;
    page.StrokeLine(g.left, y, g.right, y);
  }
  page.RestoreState();
}

}  // namespace twpdf
