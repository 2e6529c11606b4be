// Invoices and estimates: documents the desktop makes and numbers itself, and
// sends here to be kept. They are only added and removed, never changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/deps.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rights.h"
#include "features/documents/document_repo.h"
#include "storage/store.h"

namespace mv::domain {

enum class DocumentKind { kInvoice, kEstimate };

// "invoice" or "estimate", as stored.
const char* kind_name(DocumentKind kind);

struct NewDocument {
  DocumentKind kind = DocumentKind::kInvoice;
  std::string number;  // the desktop's id, "INV-42"
  std::string client;
  Kobo amount;
  std::string date;
  std::string due;       // invoices
  std::string validity;  // estimates
  std::string status;
  std::optional<std::string> client_created_at;
};

struct DocumentPage {
  std::vector<storage::DocumentRow> rows;
  PageMeta meta;
};

storage::DocumentRow add_document(storage::Tx& tx, Deps& deps, const Actor& actor,
                                  const NewDocument& in);
DocumentPage list_documents(storage::Tx& tx, const Actor& actor, DocumentKind kind,
                            const PageRequest& page);
// Removes every document of the kind with that number. A number that names
// none is not an error: the document is gone either way, and a desktop that
// replays a removal must not be stopped by it. Returns how many were removed.
int64_t remove_documents(storage::Tx& tx, const Actor& actor, DocumentKind kind,
                         const std::string& number);

}  // namespace mv::domain
