/*
 * Adds, lists and removes invoices and estimates through the DocumentRepo of the caller's
 * transaction. The business is taken from the actor each time, never from the request's data.
 */
#include "features/documents/documents.h"

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/documents/document_repo.h"
#include "storage/store.h"

namespace mv::domain {

// These words must match the CHECK on documents.kind and the comparison in document_json.
const char* kind_name(DocumentKind kind) {
  return kind == DocumentKind::kInvoice ? "invoice" : "estimate";
}

storage::DocumentRow add_document(storage::Tx& tx, Deps& deps, const Actor& actor,
                                  const NewDocument& in) {
  // Holds also for a NewDocument that did not come from read_document.
  if (in.amount.value < 0) fail(ErrorKind::kInvalid, "amount must not be negative");
  storage::DocumentRow row;
  // A fresh key on each call, so the same number added twice makes two rows.
  row.row_id = new_id();
  row.business_id = actor.business_id;
  row.kind = kind_name(in.kind);
  row.doc_id = in.number;
  row.client = in.client;
  row.amount_kobo = in.amount.value;
  row.date = in.date;
  row.due = in.due;
  row.validity = in.validity;
  row.status = in.status;
  row.client_created_at = in.client_created_at;
  row.created_by = actor.user_id;
  row.created_at = deps.clock.now_ms();
  tx.get<storage::DocumentRepo>().insert(row);
  return row;
}

DocumentPage list_documents(storage::Tx& tx, const Actor& actor, DocumentKind kind,
                            const PageRequest& page) {
  DocumentPage out;
  // Count and list take the same business and kind, so the meta describes the very set the page is
  // cut from.
  out.meta =
      page_meta(tx.get<storage::DocumentRepo>().count(actor.business_id, kind_name(kind)), page);
  out.rows = tx.get<storage::DocumentRepo>().list(actor.business_id, kind_name(kind), page.offset(),
                                                  page.limit);
  return out;
}

int64_t remove_documents(storage::Tx& tx, const Actor& actor, DocumentKind kind,
                         const std::string& number) {
  return tx.get<storage::DocumentRepo>().remove(actor.business_id, kind_name(kind), number);
}

}  // namespace mv::domain
