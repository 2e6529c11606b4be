/*
 * Turns raw request bodies and query values into typed inputs for the inventory domain, and
 * refuses bad ones with a list of problems instead of stopping at the first. A JSON body goes
 * through two readers: NullableReader first pulls out the members that may be null, then Fields
 * reads what is left. The problems found by the first reader have to be copied into Fields before
 * done() closes the read, or they would be lost. Query values are plain optional strings, so they
 * are checked directly and raise DomainError themselves.
 */
#include "features/inventory/inventory_requests.h"

#include <charconv>

#include "domain/errors.h"
#include "features/inventory/inventory_barcode.h"
#include "features/inventory/inventory_repo.h"
#include "validation/fields.h"

namespace mv::validation {
namespace {

using domain::DomainError;
using domain::ErrorKind;
using nlohmann::json;

// Quantities beyond this are typing mistakes, and keep every product of
// counts far inside 64 bits.
constexpr int64_t kMaxPiecesQ = int64_t{1000000000} * 4;

// Suffixes of the JSON member names, indexed like ItemFields::packages, so index 0 reads
// "quantityInCarton", "itemsPerCarton" and so on. Reordering this list would store one package's
// figures under another.
const char* const kPackageKeys[storage::kPackageCount] = {"Carton", "Roll", "Pack", "Box"};

const std::vector<std::string> kSources = {std::string(domain::kManufacturerSource),
                                           std::string(domain::kGeneratedSource)};

// Bounds are compared in quarters of a piece: 1000000000 pieces is 4000000000 quarters and passes,
// one quarter more does not. An out-of-range value records a problem and comes back as nullopt,
// the same result as when the reader yields no value.
std::optional<domain::Quarters> quantity(Fields& f, const std::string& name) {
  auto q = f.opt_quantity(name.c_str());
  if (q && (q->value < 0 || q->value > kMaxPiecesQ)) {
    f.problem(name + " must be from 0 to 1000000000");
    return std::nullopt;
  }
  return q;
}

// Zero is accepted; only amounts below it are refused. No upper bound is applied here, unlike in
// quantity().
std::optional<domain::Kobo> money(Fields& f, const std::string& name) {
  auto k = f.opt_money(name.c_str());
  if (k && k->value < 0) {
    f.problem(name + " must not be negative");
    return std::nullopt;
  }
  return k;
}

// Members that may be null are taken out of the body before the strict reader
// sees it: null is "none" here, never a type error.
struct NullableReader {
  // A private copy of the body, so removing members leaves the caller's JSON untouched.
  json rest;
  // Kept here because Fields does not exist yet while members are being taken; each caller copies
  // them over.
  std::vector<std::string> problems;

  explicit NullableReader(const json& body) : rest(body) {}

  // The result has three states: unset outer when the member is absent or faulty, set outer with
  // empty inner for null or blank text, and a set string otherwise. Callers rely on this to tell
  // "not sent" from "clear it".
  domain::Nullable<std::string> take(const char* name, size_t max_len) {
    auto it = rest.find(name);
    if (it == rest.end()) return std::nullopt;
    domain::Nullable<std::string> out;
    if (it->is_null()) {
      // Assigning an empty inner optional marks the member as present but none; assigning nullopt
      // would make it look absent.
      out = std::optional<std::string>();
    } else if (!it->is_string()) {
      problems.push_back(std::string(name) + " must be a string or null");
    } else {
      std::string s = it->get<std::string>();
      size_t a = s.find_first_not_of(" \t\r\n");
      // Trims both ends before the length check, so padding never counts against max_len. For " AB
      // " the first kept index is 1 and the last 2, giving a length of 2 - 1 + 1 = 2.
      s = a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
      if (s.size() > max_len) {
        problems.push_back(std::string(name) + " must be at most " + std::to_string(max_len) +
                           " characters");
      } else {
        // Empty text means "none", as null does.
        out = s.empty() ? std::optional<std::string>() : std::optional<std::string>(s);
      }
    }
    // Runs for faulty values too, so the strict reader does not meet the same member again.
    rest.erase(it);
    return out;
  }
};

std::optional<std::string> non_empty(const QueryValue& v) {
  if (!v || v->empty()) return std::nullopt;
  return v;
}

}  // namespace

// The four nullable members must be taken before Fields is built from the remainder. With
// `creating` false, a name or branch that was not sent stays unset, but one that was sent may not
// be empty.
domain::ItemFields read_item(const json& body, bool creating) {
  NullableReader nullable(body);
  domain::ItemFields in;
  in.barcode = nullable.take("barcode", 64);
  in.barcode_source = nullable.take("barcodeSource", 40);
  in.batch_number = nullable.take("batchNumber", 100);
  in.expiry_date = nullable.take("expiryDate", 10);

  Fields f(nullable.rest);
  for (auto& p : nullable.problems) f.problem(p);
  if (creating) {
    in.name = f.text("name");
    in.branch_id = f.text("branchId", 64);
  } else {
    in.name = f.opt_text("name", 200, /*non_empty=*/true);
    in.branch_id = f.opt_text("branchId", 64, /*non_empty=*/true);
  }
  in.category = f.opt_text("category", 100);
  in.size = f.opt_text("size", 100);
  in.total_quantity = quantity(f, "totalQuantity");
  for (int i = 0; i < storage::kPackageCount; ++i) {
    std::string key = kPackageKeys[i];
    domain::PackageFields& p = in.packages[i];
    p.quantity = quantity(f, "quantityIn" + key);
    p.items_per = quantity(f, "itemsPer" + key);
    p.pieces_per = quantity(f, "piecesPer" + key);
    p.buying = money(f, "buyingPricePer" + key);
    p.selling = money(f, "sellingPricePer" + key);
  }
  in.piece_quantity = quantity(f, "quantityInPiece");
  in.piece_buying = money(f, "buyingPricePerPiece");
  in.piece_selling = money(f, "sellingPricePerPiece");

  // The first test asks whether the member was sent, the second whether it holds text; null passes
  // both source and date checks untouched.
  if (in.barcode_source && *in.barcode_source) {
    const std::string& s = **in.barcode_source;
    if (s != domain::kManufacturerSource && s != domain::kGeneratedSource) {
      f.problem("barcodeSource must be one of: MANUFACTURER, MERCAVOLT_GENERATED, or null");
    }
  }
  if (in.expiry_date && *in.expiry_date && !is_iso_day(**in.expiry_date)) {
    f.problem("expiryDate must be a date as YYYY-MM-DD, or null");
  }
  f.done();
  return in;
}

domain::StockAdjustment read_adjustment(const json& body) {
  Fields f(body);
  domain::StockAdjustment a;
  a.type = f.one_of("adjustmentType", {"increase", "decrease", "reset"});
  // Checked separately because quantity() returns nullopt without a problem of its own when there
  // is no value, and value_or would then turn that into a zero.
  if (!f.has("quantity")) f.problem("quantity is required");
  a.quantity = quantity(f, "quantity").value_or(domain::Quarters{});
  a.reason = f.text("reason", 200);
  a.notes = f.opt_text("notes", 1000).value_or("");
  f.done();
  return a;
}

std::pair<std::optional<std::string>, std::optional<std::string>> read_barcode_change(
    const json& body) {
  NullableReader nullable(body);
  auto barcode = nullable.take("barcode", 64);
  auto source = nullable.take("barcodeSource", 40);
  Fields f(nullable.rest);
  for (auto& p : nullable.problems) f.problem(p);
  if (!barcode) f.problem("barcode is required (a code, or null to remove it)");
  if (source && *source && **source != domain::kManufacturerSource &&
      **source != domain::kGeneratedSource) {
    f.problem("barcodeSource must be one of: MANUFACTURER, MERCAVOLT_GENERATED, or null");
  }
  f.done();
  // Collapses the outer and inner optionals. An absent barcode was already reported as a problem
  // above, so an empty code here stands for an explicit null or blank.
  std::optional<std::string> code = barcode ? *barcode : std::nullopt;
  std::optional<std::string> src = source ? *source : std::nullopt;
  // A code sent with no source, or with a null one, is taken as the manufacturer's.
  if (code && !src) src = std::string(domain::kManufacturerSource);
  return {code, src};
}

// Empty values mean "no filter", and has_barcode stays unset unless a status is given, so unset,
// true and false are three different filters. Problems are gathered across the parameters and
// thrown together.
storage::InventoryFilter read_inventory_filter(const QueryValue& search, const QueryValue& category,
                                               const QueryValue& branch_id,
                                               const QueryValue& barcode_status,
                                               const QueryValue& barcode_source) {
  storage::InventoryFilter f;
  std::vector<std::string> problems;
  if (auto s = non_empty(search)) {
    size_t a = s->find_first_not_of(" \t");
    // A search made only of spaces and tabs is dropped rather than matched literally.
    if (a != std::string::npos) {
      std::string t = s->substr(a, s->find_last_not_of(" \t") - a + 1);
      if (t.size() > 100) problems.push_back("search must be at most 100 characters");
      f.search = t;
    }
  }
  f.category = non_empty(category);
  f.branch_id = non_empty(branch_id);
  if (auto s = non_empty(barcode_status)) {
    if (*s == "added") {
      f.has_barcode = true;
    } else if (*s == "missing") {
      f.has_barcode = false;
    } else {
      problems.push_back("barcodeStatus must be one of: added, missing");
    }
  }
  if (auto s = non_empty(barcode_source)) {
    if (*s != domain::kManufacturerSource && *s != domain::kGeneratedSource) {
      problems.push_back("barcodeSource must be one of: MANUFACTURER, MERCAVOLT_GENERATED");
    }
    f.barcode_source = s;
  }
  if (!problems.empty()) throw DomainError(ErrorKind::kInvalid, problems);
  return f;
}

int read_copies(const QueryValue& copies) {
  if (!copies) return 1;
  int v = 0;
  // from_chars skips no whitespace and takes no plus sign, and the end check refuses trailing
  // text, so "5" passes while "", " 5", "+5" and "5x" fail. "0" and "-3" parse but fall to the
  // range check, and a number too large for int fails through ec.
  auto [end, ec] = std::from_chars(copies->data(), copies->data() + copies->size(), v);
  if (ec != std::errc() || end != copies->data() + copies->size() || v < 1 || v > kMaxLabelCopies) {
    throw DomainError(ErrorKind::kInvalid,
                      "copies must be a whole number from 1 to " + std::to_string(kMaxLabelCopies));
  }
  return v;
}

}  // namespace mv::validation
