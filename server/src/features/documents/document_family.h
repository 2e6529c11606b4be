// How the documents family plugs into the service. Invoices and estimates kept for the desktop's
// document store (/invoices, /estimates).
#pragma once

#include <vector>

#include "features/family.h"

namespace mv::http {
void add_document_routes(Router& router);
}  // namespace mv::http

namespace mv::storage::sqlite {
void add_document_repos(SqliteEngine& engine);
std::vector<Migration> document_migrations();
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_document_repos(PgEngine& engine);
std::vector<Migration> document_migrations();
}  // namespace mv::storage::postgres

namespace mv::features {
Family documents_family();
}  // namespace mv::features
