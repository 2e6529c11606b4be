/*
 * Gathers the document routes, and a repository and migration function for each storage engine,
 * into one Family.
 */
#include "features/documents/document_family.h"

namespace mv::features {

Family documents_family() {
  return {"documents",
          http::add_document_routes,
          storage::sqlite::add_document_repos,
          storage::sqlite::document_migrations,
          storage::postgres::add_document_repos,
          storage::postgres::document_migrations};
}

}  // namespace mv::features
