// Unit tests of the rules that need no service: rights, paging, money,
// passwords, limits, options, mail formatting and migrations.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/options.h"
#include "domain/crypto.h"
#include "domain/money.h"
#include "domain/paging.h"
#include "domain/rate_limiter.h"
#include "domain/rights.h"
#include "features/business/business_repo.h"
#include "features/family.h"
#include "mail/outbox_mailer.h"
#include "storage/sqlite/migrations.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_store.h"
#include "storage/store.h"
#include "test_support.h"

namespace mv {
namespace {

using domain::Actor;
using domain::has_permission;

// Only the role and the grants vary between cases. The three other fields are fixed, so a
// different answer can only come from the role or the map.
Actor member(std::string role, std::map<std::string, bool> grants) {
  return Actor{"u", "b", std::move(role), "f", std::move(grants)};
}

// The map explicitly denies manage_staff, so a true answer shows that the role outranks the map.
// The owner rule accepts both exempt roles and turns away a branch manager.
TEST(Rights, ExemptRolesHoldEveryPermissionWhateverTheirMapSays) {
  for (const char* role : {"BUSINESS_OWNER", "SUPER_ADMIN"}) {
    Actor a = member(role, {{"manage_staff", false}});
    EXPECT_TRUE(has_permission(a, "manage_staff"));
    EXPECT_TRUE(domain::allows(domain::Rule::owner(), a));
  }
  EXPECT_FALSE(domain::allows(domain::Rule::owner(), member("BRANCH_MANAGER", {})));
}

// Implication runs one way and only from a grant that is true: manage_inventory gives
// view_inventory, but view_inventory does not give manage_inventory, and a false entry implies
// nothing. The view_analytics grant reaches the buy and sells values but stops short of
// view_reports.
TEST(Rights, ImpliedGrantsFollowTheTable) {
  struct Case {
    std::map<std::string, bool> grants;
    const char* asked;
    bool expected;
  };
  const std::vector<Case> cases = {
      {{{"manage_inventory", true}}, "view_inventory", true},
      {{{"create_update_inventory", true}}, "view_inventory", true},
      {{{"manage_inventory", false}}, "view_inventory", false},
      {{{"view_analytics", true}}, "view_sells_value_analytics", true},
      {{{"view_analytics", true}}, "view_buy_value_analytics", true},
      {{{"view_buy_cost_value_analytics", true}}, "view_buy_value_analytics", true},
      {{{"view_selling_value_analytics", true}}, "view_sells_value_analytics", true},
      {{{"view_analytics", true}}, "view_reports", false},
      {{{"view_inventory", true}}, "manage_inventory", false},
      {{}, "create_sales", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_permission(member("SHOP_ATTENDANT", c.grants), c.asked), c.expected) << c.asked;
  }
}

TEST(Rights, TheCatalogueHasTheGrantableKeysAndStaffRolesExcludeOwners) {
  EXPECT_TRUE(domain::is_grantable_key("manage_fashion_payments"));
  EXPECT_TRUE(domain::is_grantable_key("view_buy_cost_value_analytics"));
  EXPECT_TRUE(domain::is_grantable_key("manage_creditors"));
  EXPECT_FALSE(domain::is_grantable_key("staff_management"));
  EXPECT_TRUE(domain::is_staff_role("SUPPORT_ADMIN"));
  EXPECT_FALSE(domain::is_staff_role("BUSINESS_OWNER"));
  EXPECT_FALSE(domain::is_staff_role("SUPER_ADMIN"));
  // Adds up the group sizes, so a key listed in two groups would count twice. Both totals are
  // pinned: whoever adds or removes a permission or a group has to change them here too.
  size_t keys = 0;
  for (const auto& g : domain::permission_catalogue()) keys += g.keys.size();
  EXPECT_EQ(domain::permission_catalogue().size(), 13u);
  EXPECT_EQ(keys, 45u);
}

// An empty list still has page 1. With 20 rows a page, 45 rows need a third, partly filled page,
// while 40 rows fill exactly two and must not open another.
TEST(Paging, LastPageIsNeverBelowOneAndRoundsUp) {
  EXPECT_EQ(domain::page_meta(0, {1, 20}).last_page, 1);
  EXPECT_EQ(domain::page_meta(45, {3, 20}).last_page, 3);
  EXPECT_EQ(domain::page_meta(40, {1, 20}).last_page, 2);
  // The offset skips the pages before this one: (3 - 1) × 20 = 40. The extra parentheses keep the
  // macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ((domain::PageRequest{3, 20}.offset()), 40);
}

TEST(Money, NairaBecomeExactKoboAndFractionsOfAKoboAreRefused) {
  // 19.99 has no exact binary form, so simply cutting off the fraction after multiplying by 100
  // could lose a kobo.
  EXPECT_EQ(domain::kobo_from_naira(19.99)->value, 1999);
  EXPECT_EQ(domain::kobo_from_naira(0.1)->value, 10);
  EXPECT_EQ(domain::kobo_from_naira(-250)->value, -25000);
  // 12345678901 kobo does not fit in 32 bits, so this also guards the width of the amount.
  EXPECT_EQ(domain::kobo_from_naira(123456789.01)->value, 12345678901);
  // Refusal is an empty result, not a rounded amount: 1.005 naira would be 100.5 kobo, and 1e300
  // is beyond any 64-bit integer.
  EXPECT_FALSE(domain::kobo_from_naira(1.005));
  EXPECT_FALSE(domain::kobo_from_naira(1e300));
  // Summing a price many times stays exact, unlike floating-point naira.
  domain::Kobo total;
  for (int i = 0; i < 1000; ++i) total = total + *domain::kobo_from_naira(0.1);
  EXPECT_EQ(total.value, 10000);
}

TEST(Money, QuantitiesAreWholeQuartersAndPricesRoundToTheKobo) {
  // A quantity is held as a count of quarters: 1.25 × 4 = 5. For 0.3 the product is 1.2, not a
  // whole number, so no value comes back.
  EXPECT_EQ(domain::quarters_from_quantity(1.25)->value, 5);
  EXPECT_EQ(domain::quarters_from_quantity(3)->value, 12);
  EXPECT_FALSE(domain::quarters_from_quantity(0.3));
  // The price is quarters × unit price in kobo ÷ 4, here 5 × 1000 ÷ 4 = 1250.
  EXPECT_EQ(domain::price_of({5}, {1000}).value, 1250);  // 1¼ × ₦10.00
  EXPECT_EQ(domain::price_of({1}, {333}).value, 83);     // ¼ × ₦3.33 = 83.25 kobo
  EXPECT_EQ(domain::price_of({1}, {2}).value, 1);        // 0.5 kobo rounds up
  // -1 × 2 ÷ 4 is -0.5, which goes to -1: halves round away from zero, so a negative quantity
  // mirrors the positive one exactly.
  EXPECT_EQ(domain::price_of({-1}, {2}).value, -1);
}

TEST(Passwords, TheStrengthRuleMatchesTheForcedChange) {
  EXPECT_TRUE(domain::is_strong_password("Abcdef1#"));
  EXPECT_FALSE(domain::is_strong_password("Abcde1#"));     // 7 characters
  EXPECT_FALSE(domain::is_strong_password("abcdefgh"));    // no upper, digit, special
  EXPECT_FALSE(domain::is_strong_password("Abcdef1# x"));  // a space
  EXPECT_FALSE(domain::is_strong_password("Abcdef12"));    // no special
  EXPECT_FALSE(domain::is_strong_password("Abcdef1^"));    // ^ is not allowed
  // Each crypto test calls this itself because a filter can run either one alone. In a full run it
  // is called twice in one process, so it has to tolerate that.
  domain::init_crypto();
  // The password differs from call to call, so one good draw would prove little. Repeating gives a
  // generator that sometimes misses a required kind of character a chance to show it.
  for (int i = 0; i < 50; ++i)
    EXPECT_TRUE(domain::is_strong_password(domain::new_temporary_password()));
}

TEST(Passwords, HashesVerifyOnlyTheirPasswordAndNeverHoldIt) {
  domain::init_crypto();
  std::string h = domain::hash_password("Secret#123");
  EXPECT_EQ(h.find("Secret"), std::string::npos);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // for the argon2id format.
  EXPECT_EQ(h.rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(domain::verify_password(h, "Secret#123"));
  EXPECT_FALSE(domain::verify_password(h, "Secret#124"));
  EXPECT_NE(domain::hash_secret("a"), domain::hash_secret("b"));
  EXPECT_EQ(domain::new_numeric_code().size(), 6u);
}

// Three attempts at time 100 use up the limit, and the window runs until 1100. At 500 the fourth
// attempt is refused and told to wait 1100 - 500 = 600; a return of 0 means admitted. Another key
// has its own count, and at 1101 the first key is free again.
TEST(Limiter, BlocksAfterTheLimitUntilTheWindowPasses) {
  domain::MemoryAttemptStore store(10000);
  domain::WindowLimit l(store, "k:", 3, 1000);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l.take("k", 100), 0);
  EXPECT_TRUE(l.full("k", 500));
  EXPECT_EQ(l.take("k", 500), 600) << "the wait until the window ends";
  EXPECT_FALSE(l.full("other", 500));
  EXPECT_FALSE(l.full("k", 1101));
  EXPECT_EQ(l.take("k", 1200), 0);
}

// Looks variables up in the given map instead of the process environment, so results do not depend
// on the machine running the tests. A caller that passes its own map replaces the default whole,
// HOME included. The result holds either the options or an error message.
std::variant<app::Options, std::string> parse(const std::vector<std::string>& args,
                                              std::map<std::string, std::string> env = {
                                                  {"HOME", "/home/ada"}}) {
  return app::parse_options(args, [&](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

// std::get throws if parsing gave a message, which fails the test at once. XDG_DATA_HOME wins when
// both variables are set; otherwise .local/share is added under HOME.
TEST(Options, DefaultsFollowTheBuildAndTheDesktopDataFolder) {
  auto o = std::get<app::Options>(parse({}));
  EXPECT_EQ(o.port, MERCAVOLT_DEFAULT_PORT);
  EXPECT_EQ(o.bind, "127.0.0.1");
  EXPECT_EQ(o.data_dir, "/home/ada/.local/share/mercavolt-server");
  EXPECT_EQ(o.cors_origins, std::vector<std::string>{"mercavolt://app"});
  EXPECT_FALSE(o.smtp);
  auto x = std::get<app::Options>(parse({}, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}));
  EXPECT_EQ(x.data_dir, "/x/mercavolt-server");
}

TEST(Options, EveryOptionIsReadAndMistakesAreExplained) {
  auto o = std::get<app::Options>(
      parse({"--data-dir", "/d", "--port", "0", "--bind", "0.0.0.0", "--cors-origin", "http://a",
             "--cors-origin", "http://b", "--seed-demo", "--access-token-ttl", "5",
             "--refresh-token-ttl", "60", "--reset-code-ttl", "30"}));
  EXPECT_EQ(o.data_dir, "/d");
  EXPECT_EQ(o.port, 0);
  // Repeating the option adds origins, and the given ones replace the default: two remain, not
  // three.
  EXPECT_EQ(o.cors_origins.size(), 2u);
  EXPECT_TRUE(o.seed_demo);
  // Lifetimes are given in seconds and kept in milliseconds, so 5 becomes 5000.
  EXPECT_EQ(o.lifetimes.access_token_ms, 5000);
  EXPECT_EQ(o.lifetimes.refresh_token_ms, 60000);
  EXPECT_EQ(o.lifetimes.reset_code_ms, 30000);

  EXPECT_TRUE(std::holds_alternative<std::string>(parse({"--port", "70000"})));
  EXPECT_TRUE(std::holds_alternative<std::string>(parse({"--access-token-ttl", "0"})));
  EXPECT_TRUE(std::holds_alternative<std::string>(parse({"--frobnicate"})));
  EXPECT_TRUE(std::holds_alternative<std::string>(parse({"--smtp-url", "smtp://m:25"})));
  // The SMTP password never travels on the command line.
  EXPECT_TRUE(std::holds_alternative<std::string>(
      parse({"--smtp-url", "smtp://m:587", "--smtp-from", "a@b.ng", "--smtp-user", "u"})));
  // The same arguments were refused just above; supplying the password through the environment is
  // what makes them acceptable.
  auto smtp = std::get<app::Options>(
      parse({"--smtp-url", "smtp://m:587", "--smtp-from", "a@b.ng", "--smtp-user", "u"},
            {{"HOME", "/h"}, {"MERCAVOLT_SMTP_PASSWORD", "pw"}}));
  EXPECT_EQ(smtp.smtp->password, "pw");
}

TEST(Mail, HeaderValuesCannotAddHeaders) {
  std::string text = mail::format_message(
      "Mercavolt <no-reply@x>", {"a@b.ng\r\nBcc: evil@x", "Hi\nBcc: evil@x", "line 1\nline 2\n"});
  // The text "Bcc:" may survive inside a value; what must not happen is that it starts a line,
  // where a mail server would read it as a header.
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nline 1\r\nline 2\r\n"), std::string::npos);
}

TEST(Storage, MigrationsRunOnceAndANewerDatabaseIsRefused) {
  test::TempDir dir;
  std::string path = dir.path() + "/db.sqlite";
  { storage::sqlite::SqliteStore first(path, features::sqlite_engine()); }
  { storage::sqlite::SqliteStore again(path, features::sqlite_engine()); }
  {
    // The table holds one row per migration, so the row count must equal the sum over all families
    // even though the store was opened twice.
    size_t known = 0;
    const auto engine = features::sqlite_engine();
    for (const auto& family : engine.migrations()) {
      known += family.migrations.size();
    }
    storage::sqlite::Db db(path);
    storage::sqlite::Query q(db, "SELECT COUNT(*) FROM family_migrations");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(0), static_cast<int64_t>(known));
    // SQLite records WAL mode in the database file, so a connection opened later still reports it.
    storage::sqlite::Query mode(db, "PRAGMA journal_mode");
    ASSERT_TRUE(mode.next());
    EXPECT_EQ(mode.text(0), "wal");
  }
  {
    // Version 9999 plays a migration this build does not know. The scope closes the connection
    // before the store opens the file again, and opening itself must then throw.
    storage::sqlite::Db db(path);
    db.exec("INSERT INTO family_migrations(family, version) VALUES ('accounts', 9999)");
  }
  EXPECT_THROW(storage::sqlite::SqliteStore newer(path, features::sqlite_engine()),
               storage::StorageError);
}

TEST(Storage, AFailedWriteLeavesNothingBehind) {
  test::TempDir dir;
  storage::sqlite::SqliteStore store(dir.path() + "/db.sqlite", features::sqlite_engine());
  storage::BusinessRow b;
  b.id = "b1";
  b.name = "B";
  b.business_type = "POS";
  // The insert comes first and the throw second, so there is something to roll back. The exception
  // must also reach the caller of write with its type intact.
  EXPECT_THROW(store.write([&](storage::Tx& tx) {
    tx.get<storage::BusinessRepo>().insert(b);
    throw std::runtime_error("mail failed");
  }),
               std::runtime_error);
  // Starts as true so that the test fails if the read never runs its callback.
  bool found = true;
  store.read(
      [&](storage::Tx& tx) { found = tx.get<storage::BusinessRepo>().find("b1").has_value(); });
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace mv
