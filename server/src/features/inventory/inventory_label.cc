/*
 * Renders labels to a PDF held in memory. The barcode picks its symbology and is encoded once by
 * Zint into vector shapes, which are then drawn on each page between the name and the price. Cairo
 * sends the finished document piece by piece through a callback into one string, which is complete
 * only after the surface is finished.
 */
#include "features/inventory/inventory_label.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace mv::labels {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr const char* kFont = "DejaVu Sans";

// False for an empty string, which also keeps `gs1_check_ok` from indexing before the start of the
// code.
bool all_digits(const std::string& s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

// GS1 check digit over any length (UPC-A and EAN-8 use the same weighting
// counted from the right).
bool gs1_check_ok(const std::string& code) {
  // Needs a non-empty code of digits only. The weight flips between 3 and 1, starting with 3
  // beside the check digit: 96385074 sums to 86, so the expected last digit is 4, which matches.
  int sum = 0;
  int n = static_cast<int>(code.size());
  for (int i = n - 2, weight = 3; i >= 0; --i, weight = 4 - weight) sum += (code[i] - '0') * weight;
  return (10 - sum % 10) % 10 == code[n - 1] - '0';
}

// The check digit is tested before the length, so a 13-digit code with a wrong last digit is drawn
// as Code 128 instead of being refused as an EAN.
int symbology_for(const std::string& code) {
  if (all_digits(code) && gs1_check_ok(code)) {
    if (code.size() == 13 || code.size() == 8) return BARCODE_EANX;
    if (code.size() == 12) return BARCODE_UPCA;
  }
  return BARCODE_CODE128;
}

struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Cairo calls this repeatedly with consecutive chunks; `closure` is the `pdf` string of
// `render_label_pdf`, so the chunks must be appended, not assigned.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Shows `text` centred at `y` (baseline) within `max_width`, shrinking the
// font down to `min_size` and then cutting the text with "…" until it fits.
void centred_text(cairo_t* cr, std::string text, double centre_x, double y, double max_width,
                  double size, double min_size, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_text_extents_t ext;
  // Measures at least once, so `ext` is set before it is used below. A name starting at 8 with a
  // minimum of 5 is tried at up to seven sizes, in steps of 0.5.
  for (;; size -= 0.5) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.x_advance <= max_width || size <= min_size) break;
  }
  while (ext.x_advance > max_width && text.size() > 1) {
    // Drop whole UTF-8 characters (and a previous ellipsis) from the end.
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\xE2\x80\xA6") == 0) {
      text.erase(text.size() - 3);
    }
    do {
      text.pop_back();
    } while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80);
    if (!text.empty()) text.pop_back();
    text += "\xE2\x80\xA6";
    cairo_text_extents(cr, text.c_str(), &ext);
  }
  cairo_move_to(cr, centre_x - ext.x_advance / 2 - ext.x_bearing, y);
  cairo_show_text(cr, text.c_str());
}

// Draws the symbol's bars and digits into the box (x, y, w, h), scaled to fit
// and centred horizontally.
void draw_symbol(cairo_t* cr, const zint_vector& v, double x, double y, double w, double h) {
  // One scale for both axes keeps the bar widths in proportion. When the width is the tighter
  // limit, the spare height stays below the symbol.
  double scale = std::min(w / v.width, h / v.height);
  double left = x + (w - v.width * scale) / 2;
  // Saved so that the shift and scale end with this symbol; the price drawn next is placed in page
  // points again.
  cairo_save(cr);
  cairo_translate(cr, left, y);
  cairo_scale(cr, scale, scale);
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
    if (r->colour > 0 && r->colour != 7) continue;  // only foreground (and black) bars
    cairo_rectangle(cr, r->x, r->y, r->width, r->height);
  }
  // The loop only gathers rectangles into one path, which this fills in a single step.
  cairo_fill(cr);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const zint_vector_string* s = v.strings; s; s = s->next) {
    std::string text(reinterpret_cast<const char*>(s->text), static_cast<size_t>(s->length));
    // The size is in the symbol's own units and grows or shrinks with the bars through the scale
    // set above.
    cairo_set_font_size(cr, s->fsize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // `x` is the middle of the text for alignment 0, its right end for 2, and its left end
    // otherwise.
    double tx = s->x;
    if (s->halign == 0) tx -= ext.x_advance / 2;
    if (s->halign == 2) tx -= ext.x_advance;
    cairo_move_to(cr, tx, s->y);
    cairo_show_text(cr, text.c_str());
  }
  cairo_restore(cr);
}

}  // namespace

std::string render_label_pdf(const LabelContent& label, int copies) {
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) throw std::runtime_error("out of memory for the barcode symbol");
  symbol->symbology = symbology_for(label.barcode);
  symbol->show_hrt = 1;
  const auto* data = reinterpret_cast<const unsigned char*>(label.barcode.data());
  int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), data,
                                             static_cast<int>(label.barcode.size()), 0);
  // Return codes below `ZINT_ERROR` are warnings and still give a usable symbol. The vector
  // belongs to `symbol`, which must therefore outlive the page loop.
  if (rc >= ZINT_ERROR || !symbol->vector) {
    throw std::runtime_error(std::string("barcode not drawable: ") + symbol->errtxt);
  }

  const double width = kLabelWidthMm * kPointsPerMm;
  const double height = kLabelHeightMm * kPointsPerMm;
  const double margin = 2.0 * kPointsPerMm;
  // Declared before the surface so that it is destroyed after it: the surface holds a pointer to
  // this string and writes to it until finished.
  std::string pdf;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create_for_stream(append_bytes, &pdf, width, height));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));

  for (int page = 0; page < copies; ++page) {
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    centred_text(cr.get(), label.name, width / 2, margin + 7, width - 2 * margin, 8, 5, false);
    draw_symbol(cr.get(), *symbol->vector, margin, margin + 10, width - 2 * margin,
                height - 2 * margin - 24);
    centred_text(cr.get(), naira_text(label.price), width / 2, height - margin - 1,
                 width - 2 * margin, 11, 7, true);
    cairo_show_page(cr.get());
  }
  cr.reset();
  // Finishing writes out the rest of the document, so it must come before the status check and the
  // return. Drawing and output errors stay recorded on the surface, so one check here covers the
  // pages above.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("label PDF: ") +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  return pdf;
}

}  // namespace mv::labels
