#include "features/wallet/wallet_family.h"

namespace mv::storage::sqlite {
// No tables yet: the bank list is data in the program.
void add_wallet_repos(SqliteEngine& /*engine*/) {}
}  // namespace mv::storage::sqlite

namespace mv::storage::postgres {
void add_wallet_repos(PgEngine& /*engine*/) {}
}  // namespace mv::storage::postgres

namespace mv::features {

Family wallet_family() {
  return {"wallet",
          http::add_wallet_routes,
          storage::sqlite::add_wallet_repos,
          nullptr,
          storage::postgres::add_wallet_repos,
          nullptr};
}

}  // namespace mv::features
