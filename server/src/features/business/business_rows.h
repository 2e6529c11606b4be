// How both storage engines read and write the business record. Only the SQL
// around these differs between engines (placeholders); the column list, the
// order values are bound in and the way a row is read back exist once, here.
// `Query` is either engine's.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "features/business/business_repo.h"

// A column list as a macro so that each engine's query stays one string literal.
#define MV_BUSINESS_COLUMNS                                                  \
  "id, name, email, phone, address, business_type, website, contact_email, " \
  "contact_phone, logo, owner_signature, brand_colors, created_at"

namespace mv::storage {

// Brand colours are kept in one text column: comma-separated, in order.
inline std::string join_colors(const std::vector<std::string>& colors) {
  std::string out;
  for (const auto& c : colors) {
    if (!out.empty()) out += ',';
    out += c;
  }
  return out;
}

inline std::vector<std::string> split_colors(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// Binds a new business's values in the order of MV_BUSINESS_COLUMNS.
template <class Query>
Query& bind_business(Query& q, const BusinessRow& r) {
  return q.bind(r.id)
      .bind(r.name)
      .bind(r.email)
      .bind(r.phone)
      .bind(r.address)
      .bind(r.business_type)
      .bind(r.website)
      .bind(r.contact_email)
      .bind(r.contact_phone)
      .bind(r.logo)
      .bind(r.owner_signature)
      .bind(join_colors(r.brand_colors))
      .bind(r.created_at);
}

// Binds the branding members, then the id, for an UPDATE that sets them in
// this order.
template <class Query>
Query& bind_branding(Query& q, const BusinessRow& r) {
  return q.bind(r.website)
      .bind(r.contact_email)
      .bind(r.contact_phone)
      .bind(r.logo)
      .bind(r.owner_signature)
      .bind(join_colors(r.brand_colors))
      .bind(r.id);
}

// Reads a row selected as MV_BUSINESS_COLUMNS.
template <class Query>
BusinessRow read_business(const Query& q) {
  BusinessRow r;
  r.id = q.text(0);
  r.name = q.text(1);
  r.email = q.text(2);
  r.phone = q.text(3);
  r.address = q.text(4);
  r.business_type = q.text(5);
  r.website = q.text(6);
  r.contact_email = q.text(7);
  r.contact_phone = q.text(8);
  r.logo = q.text(9);
  r.owner_signature = q.text(10);
  r.brand_colors = split_colors(q.text(11));
  r.created_at = q.int64(12);
  return r;
}

}  // namespace mv::storage
