// The SQLite side of sales, customers and debts.
#pragma once

#include <memory>

#include "storage/repositories.h"

namespace mv::storage::sqlite {

class Db;

// The tables of sales, their lines, customers and debts (one migration).
const char* sales_schema_sql();

std::unique_ptr<SaleRepo> make_sale_repo(Db& db);
std::unique_ptr<CustomerRepo> make_customer_repo(Db& db);
std::unique_ptr<DebtRepo> make_debt_repo(Db& db);

}  // namespace mv::storage::sqlite
