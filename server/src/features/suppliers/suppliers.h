// The business's directory of suppliers. Nothing links a supplier to the
// debts owed to it: the desktop estimates those by searching payable debts
// for the supplier's name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/suppliers/supplier_repo.h"
#include "storage/store.h"

namespace mv::domain {

// A create or update body; absent fields are kept on update and empty on create.
struct SupplierFields {
  std::optional<std::string> name;
  std::optional<std::string> contact_person;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> address;
  std::optional<std::string> category;
};

struct SupplierPage {
  std::vector<storage::SupplierRow> rows;
  PageMeta meta;
};

SupplierPage list_suppliers(storage::Tx& tx, const Actor& actor,
                            const std::optional<std::string>& search, const PageRequest& page);
std::vector<storage::SupplierRow> all_suppliers(storage::Tx& tx, const Actor& actor,
                                                const std::optional<std::string>& search);
storage::SupplierRow create_supplier(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const SupplierFields& in);
// Another business's supplier is not found (404), as a missing one is.
storage::SupplierRow update_supplier(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::string& id, const SupplierFields& in);
void remove_supplier(storage::Tx& tx, const Actor& actor, const std::string& id);

}  // namespace mv::domain
