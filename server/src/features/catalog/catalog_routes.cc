/*
 * Maps the catalogue's HTTP routes onto the domain operations. Each route names the rule for its
 * caller, reads run through ctx.read and changes through ctx.write. Request bodies are turned into
 * catalogue fields before the write begins, and the resulting rows become JSON inside it.
 */
#include "features/catalog/catalog.h"
#include "features/catalog/catalog_family.h"
#include "features/catalog/catalog_requests.h"
#include "features/catalog/catalog_views.h"
#include "http/router.h"
#include "storage/store.h"

namespace mv::http {
namespace {

using domain::Rule;

// The fashion module's designs catalogue is this same list, so its right
// reads and writes it too.
const Rule kViewCatalog =
    Rule::any_of({"view_catalog", "manage_catalog", "manage_fashion_designs"});
// Both rights here also appear in the viewing rule, so whoever may change the catalogue may read
// it; keep that true when adding one.
const Rule kManageCatalog = Rule::any_of({"manage_catalog", "manage_fashion_designs"});

}  // namespace

void add_catalog_routes(Router& r) {
  // The whole catalogue: the interface filters and pages it itself.
  r.add("GET", "/catalog", kViewCatalog, [](RequestContext& ctx) {
    return ctx.read([&](storage::Tx& tx) {
      return ok(catalog_items_json(domain::all_catalog_items(tx, ctx.actor())));
    });
  });

  r.add("POST", "/catalog", kManageCatalog, [](RequestContext& ctx) {
    // Parsing comes before ctx.write, so a refused body never starts a write.
    auto in = validation::read_new_catalog_item(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return created(
          catalog_item_json(domain::create_catalog_item(tx, ctx.deps(), ctx.actor(), in)),
          "Catalog item created.");
    });
  });

  r.add("PATCH", "/catalog/:id", kManageCatalog, [](RequestContext& ctx) {
    auto in = validation::read_catalog_item_changes(ctx.body());
    return ctx.write([&](storage::Tx& tx) {
      return ok(catalog_item_json(
          domain::update_catalog_item(tx, ctx.deps(), ctx.actor(), ctx.param("id"), in)));
    });
  });

  r.add("DELETE", "/catalog/:id", kManageCatalog, [](RequestContext& ctx) {
    return ctx.write([&](storage::Tx& tx) {
      // Throws not found for an unknown id, so the success message is reached only once the
      // removal has run.
      domain::remove_catalog_item(tx, ctx.actor(), ctx.param("id"));
      return ok_message("Catalog item deleted.");
    });
  });
}

}  // namespace mv::http
