// The SQLite side of invoices, estimates and expenses.
#pragma once

#include <memory>

#include "storage/repositories.h"

namespace mv::storage::sqlite {

class Db;

// The tables of documents and expenses (one migration).
const char* documents_schema_sql();

std::unique_ptr<DocumentRepo> make_document_repo(Db& db);
std::unique_ptr<ExpenseRepo> make_expense_repo(Db& db);

// Dismissed stock alerts (migration 6).
const char* alert_dismissals_schema_sql();
std::unique_ptr<AlertDismissalRepo> make_alert_dismissal_repo(Db& db);

}  // namespace mv::storage::sqlite
