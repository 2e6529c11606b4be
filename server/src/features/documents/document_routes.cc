#include "features/documents/document_family.h"
#include "features/documents/document_requests.h"
#include "features/documents/document_views.h"
#include "features/documents/documents.h"
#include "http/router.h"
#include "storage/store.h"
#include "validation/query.h"

namespace mv::http {
namespace {

using domain::DocumentKind;
using domain::Rule;

// Every signed-in member keeps invoices and estimates: the desktop offers the
// two registers and all their actions to everyone, and a refusal here would
// hold its document queue up for good.
const Rule kDocuments = Rule::signed_in();

void add_family(Router& r, const std::string& base, DocumentKind kind, const char* deleted) {
  r.add("GET", base, kDocuments, [kind](RequestContext& ctx) {
    auto page = validation::page_request(ctx.query("page"), ctx.query("limit"))
                    .value_or(domain::PageRequest{});
    return ctx.read([&](storage::Tx& tx) {
      auto p = domain::list_documents(tx, ctx.actor(), kind, page);
      return page_reply(documents_json(p.rows), p.meta);
    });
  });

  r.add("POST", base, kDocuments, [kind](RequestContext& ctx) {
    auto in = validation::read_document(ctx.body(), kind);
    return ctx.write([&](storage::Tx& tx) {
      return created(document_json(domain::add_document(tx, ctx.deps(), ctx.actor(), in)));
    });
  });

  r.add("DELETE", base + "/:id", kDocuments, [kind, deleted](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      domain::remove_documents(tx, ctx.actor(), kind, ctx.param("id"));
      return ok_message(deleted);
    });
  });
}

}  // namespace

void add_document_routes(Router& r) {
  add_family(r, "/invoices", DocumentKind::kInvoice, "Invoice deleted.");
  add_family(r, "/estimates", DocumentKind::kEstimate, "Estimate deleted.");
}

}  // namespace mv::http
