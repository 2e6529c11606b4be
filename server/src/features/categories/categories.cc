/*
 * Applies the rules for a business's categories between the routes and CategoryRepo: free names,
 * defaults for absent fields, not-found errors and time stamps. Each function works inside the
 * caller's transaction and takes the business from the actor, so a category of another business
 * counts as not found. Checks come before writes and rely on fail not returning.
 */
#include "features/categories/categories.h"

#include "domain/crypto.h"
#include "domain/errors.h"
#include "features/categories/category_repo.h"
#include "storage/store.h"

namespace mv::domain {
namespace {

// except_id names the row being saved, so a category can keep its own name or change only its case
// without clashing with itself.
void require_free_name(storage::Tx& tx, const Actor& actor, const std::string& name,
                       const std::string& except_id) {
  if (tx.get<storage::CategoryRepo>().name_taken(actor.business_id, name, except_id)) {
    fail(ErrorKind::kConflict, "A category named \"" + name + "\" already exists.");
  }
}

}  // namespace

CategoryPage list_categories(storage::Tx& tx, const Actor& actor,
                             const std::optional<std::string>& search, const PageRequest& page) {
  auto& repo = tx.get<storage::CategoryRepo>();
  CategoryPage out;
  // The total comes first because page_window needs it to choose which rows to take and from which
  // end.
  int64_t total = repo.count(actor.business_id, search);
  out.rows =
      repo.list(actor.business_id, search, domain::page_window(total, page.offset(), page.limit));
  out.meta = page_meta(total, page);
  return out;
}

std::vector<storage::CategoryRow> all_categories(storage::Tx& tx, const Actor& actor,
                                                 const std::optional<std::string>& search) {
  // A take of -1 asks the repository for all rows, starting from the first.
  return tx.get<storage::CategoryRepo>().list(actor.business_id, search, {0, -1, false});
}

storage::CategoryRow create_category(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const CategoryFields& in) {
  storage::CategoryRow c;
  c.id = new_id();
  c.business_id = actor.business_id;
  c.name = in.name.value_or("");
  c.description = in.description.value_or("");
  c.is_active = in.is_active.value_or(true);
  // One clock reading for both, so a new category has equal times.
  c.created_at = c.updated_at = deps.clock.now_ms();
  // The new id is not stored yet, so here the exception excludes no existing row.
  require_free_name(tx, actor, c.name, c.id);
  tx.get<storage::CategoryRepo>().insert(c);
  return c;
}

storage::CategoryRow update_category(storage::Tx& tx, Deps& deps, const Actor& actor,
                                     const std::string& id, const CategoryFields& in) {
  auto c = tx.get<storage::CategoryRepo>().find(actor.business_id, id);
  if (!c) fail(ErrorKind::kNotFound, "Category not found.");
  // An absent field keeps its stored value, and without a name the uniqueness check is skipped.
  if (in.name) {
    require_free_name(tx, actor, *in.name, c->id);
    c->name = *in.name;
  }
  if (in.description) c->description = *in.description;
  if (in.is_active) c->is_active = *in.is_active;
  c->updated_at = deps.clock.now_ms();
  tx.get<storage::CategoryRepo>().update(*c);
  return *c;
}

void remove_category(storage::Tx& tx, Deps& deps, const Actor& actor, const std::string& id) {
  auto& repo = tx.get<storage::CategoryRepo>();
  // Checked first, so an unknown id ends the call before items are touched.
  if (!repo.find(actor.business_id, id)) fail(ErrorKind::kNotFound, "Category not found.");
  // Items refer to the category by id, so they are cleared in the same transaction as the delete
  // and none keeps the id of a removed category.
  repo.clear_from_items(actor.business_id, id, deps.clock.now_ms());
  repo.remove(actor.business_id, id);
}

}  // namespace mv::domain
