// Shelf labels of inventory items as PDF: the item name, the barcode as bars
// with its digits, and the price, on a 50 × 30 mm page (the common size of
// shop label printers), one page per copy. Zint draws the symbol, Cairo the page.
#pragma once

#include <string>

#include "domain/money.h"

namespace mv::labels {

inline constexpr double kLabelWidthMm = 50.0;
inline constexpr double kLabelHeightMm = 30.0;

struct LabelContent {
  std::string name;
  std::string barcode;
  domain::Kobo price;
};

// The PDF document. EAN-13, UPC-A and EAN-8 codes (with a valid check digit)
// are drawn in their own symbology, anything else as Code 128. Throws
// std::runtime_error when the symbol or the page cannot be drawn.
std::string render_label_pdf(const LabelContent& label, int copies);

// "₦1,250" or "₦83.33": grouped thousands, kobo only when there are any.
using domain::naira_text;

}  // namespace mv::labels
