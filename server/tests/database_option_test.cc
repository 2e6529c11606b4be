// --database-url on the command line: which addresses are taken, and why the
// others are refused (a password never travels on the command line, where
// every user of the machine can read it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace mv {
namespace {

std::variant<app::Options, std::string> parse(std::vector<std::string> args) {
  args.insert(args.begin(), {"--data-dir", "/d"});
  return app::parse_options(args,
                            [](const char*) -> std::optional<std::string> { return std::nullopt; });
}

TEST(DatabaseOption, AddressesWithoutAPasswordAreTakenAndOthersAreRefused) {
  struct Case {
    std::string url;
    std::string refusal;  // a part of the message; empty: taken
  };
  const Case cases[] = {
      {"postgresql://mv@db.local:5432/shop", ""},
      {"postgres://db.local/shop", ""},
      {"postgresql://mv@[::1]:5432/shop?sslmode=require", ""},
      {"postgresql://mv@db.local/shop?application_name=a:b", ""},
      {"postgresql://mv:secret@db.local/shop", "PGPASSWORD"},
      {"postgresql://mv:@db.local/shop", "PGPASSWORD"},
      {"postgresql://mv@db.local/shop?password=secret", "pgpass"},
      {"postgresql://mv@db.local/shop?sslmode=require&password=secret", "pgpass"},
      {"mysql://mv@db.local/shop", "postgresql://"},
      {"db.local", "postgresql://"},
  };
  for (const auto& c : cases) {
    auto parsed = parse({"--database-url", c.url, "--outbox-dir", "/shared/outbox", "--upload-dir",
                         "/shared/uploads"});
    if (c.refusal.empty()) {
      ASSERT_TRUE(std::holds_alternative<app::Options>(parsed))
          << c.url << ": " << std::get<std::string>(parsed);
      EXPECT_EQ(std::get<app::Options>(parsed).database_url, c.url);
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.url;
      const std::string& message = std::get<std::string>(parsed);
      EXPECT_NE(message.find(c.refusal), std::string::npos) << c.url << ": " << message;
      EXPECT_EQ(message.find("secret"), std::string::npos) << "the password was repeated";
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// Instances on one database do not share a data directory, so mail written to
// one instance's own folder would be lost to the others' readers.
TEST(DatabaseOption, MailNeedsSmtpOrASharedOutbox) {
  const std::string url = "postgresql://mv@db.local/shop";
  auto alone = parse({"--database-url", url, "--upload-dir", "/srv/uploads"});
  ASSERT_TRUE(std::holds_alternative<std::string>(alone));
  EXPECT_NE(std::get<std::string>(alone).find("--outbox-dir"), std::string::npos);

  auto shared = std::get<app::Options>(
      parse({"--database-url", url, "--outbox-dir", "/srv/mail", "--upload-dir", "/srv/uploads"}));
  EXPECT_EQ(shared.outbox_dir, "/srv/mail");
  auto smtp = parse({"--database-url", url, "--smtp-url", "smtp://m:25", "--smtp-from", "a@b.ng",
                     "--upload-dir", "/srv/uploads"});
  EXPECT_TRUE(std::holds_alternative<app::Options>(smtp));

  // Without a database the outbox stays in the data directory unless moved.
  EXPECT_FALSE(std::get<app::Options>(parse({})).outbox_dir);
  EXPECT_FALSE(std::get<app::Options>(parse({})).database_url);
}

}  // namespace
}  // namespace mv
