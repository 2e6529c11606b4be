// Thousands of generated malformed bodies sent to every write route the
// service registers, signed in as the owner, with real ids in the paths so
// that each body reaches its route's reader. Every one must be refused with a
// 4xx; afterwards the service still answers and the database holds exactly
// what it held before.
//
// The generator is seeded: a failure prints the seed, and MV_FUZZ_SEED=<n>
// replays the same bodies in the same order.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "features/family.h"
#include "http/router.h"
#include "test_support.h"

namespace mv::test {
namespace {

// Field names the service reads somewhere, so that bad values reach readers
// that know the field instead of stopping at "not an accepted field".
const std::vector<std::string> kFieldNames = {"name",
                                              "branchId",
                                              "items",
                                              "quantity",
                                              "totalQuantity",
                                              "sellingPrice",
                                              "sellingPricePerPiece",
                                              "costPrice",
                                              "email",
                                              "password",
                                              "newPassword",
                                              "permissions",
                                              "barcode",
                                              "barcodeSource",
                                              "adjustmentType",
                                              "reason",
                                              "notes",
                                              "id",
                                              "client",
                                              "amount",
                                              "date",
                                              "due",
                                              "status",
                                              "validity",
                                              "createdAt",
                                              "phone",
                                              "role",
                                              "location",
                                              "branchName",
                                              "paymentMethod",
                                              "customerId",
                                              "customerName",
                                              "globalDiscount",
                                              "discount",
                                              "packageType",
                                              "itemId",
                                              "isSplitPayment",
                                              "splitPayments",
                                              "refreshToken",
                                              "otp",
                                              "businessName",
                                              "ownerEmail",
                                              "isActive",
                                              "categoryId",
                                              "expiryDate",
                                              "address",
                                              "city",
                                              "state",
                                              "amountPaid",
                                              "title",
                                              "description",
                                              "category",
                                              "type",
                                              "partyName",
                                              "dateIncurred",
                                              "dueDate",
                                              "note"};

// Every random choice goes through pick() and its one generator, so a body depends on the seed and
// on each draw made before it. Adding a case, lengthening a list or drawing once more can change
// the bodies that follow, and a seed noted from an earlier failure then no longer replays it.
class BodyGenerator {
 public:
  explicit BodyGenerator(uint64_t seed) : rng_(seed) {}

  // A body that no route may accept: broken JSON, a non-object, too deep, a
  // repeated key, or an object carrying a field no route reads.
  std::string next() {
    // A rejected body has used up its draws too, and the loop simply goes on with the next ones,
    // so the sequence still follows from the seed alone.
    for (;;) {
      std::string body = any();
      // An empty body, or an empty object, is what a write that takes no
      // body is sent: such a route rightly performs it.
      bool blank = body.find_first_not_of(" \t\r\n") == std::string::npos;
      // The parse is told not to throw: malformed text gives a discarded value, which does not
      // equal an empty object, so the body is kept. The size test comes first so that bodies of
      // 4096 bytes or more, such as the very deep ones, are never parsed here.
      if (blank || (body.size() < 4096 && json::parse(body, nullptr, false) == json::object())) {
        continue;
      }
      return body;
    }
  }

 private:
  std::string any() {
    // Cases 0 to 6 each have one chance in nine. The default takes 7 and 8, so two bodies in nine
    // are well-formed objects that can only be refused for their fields or values.
    switch (pick(9)) {
      case 0:
        return truncate(object(0));
      case 1:
        return corrupt(object(0));
      case 2:
        return deep();
      case 3:
        return top_level_non_object();
      case 4: {  // the same key twice, at the top or inside
        // Half of the repeats use a name some reader knows, where taking the first or the last
        // value would quietly pick one of two meanings; the other half use the unknown name.
        std::string key = pick(2) != 0 ? "__fuzz" : field_name();
        std::string inner = "{\"" + key + "\":" + value(1) + ",\"" + key + "\":" + value(1) + "}";
        // The second form puts the repeat inside an object in an array, under a known field. A
        // check that looked only at the top level of the body would miss it.
        return pick(2) != 0 ? inner : "{\"__fuzz\":1,\"" + field_name() + "\":[" + inner + "]}";
      }
      case 5:
        return almost_empty();
      case 6:
        return invalid_tokens();
      default:
        return object(0);
    }
  }

  // Both ends of the distribution are included, so pick(6) gives 0 to 5. n must be at least 1,
  // because 0 - 1 wraps round to the largest size_t and the result would index far outside any
  // list.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  const std::string& field_name() { return kFieldNames[pick(kFieldNames.size())]; }

  // Every object body carries "__fuzz", which no route reads, so that even a
  // route that takes no body has something to refuse.
  std::string object(int depth) {
    // Values sit one level below their object, which is what makes the recursion end: object(0)
    // asks for value(1), and value() stops nesting once the depth passes 4. Nested objects get the
    // unknown field as well, not just the body itself.
    std::string out = "{\"__fuzz\":" + value(depth + 1);
    size_t fields = pick(6);
    for (size_t i = 0; i < fields; ++i) out += ",\"" + field_name() + "\":" + value(depth + 1);
    // Field names are picked at random and may repeat: those bodies are
    // refused for the repeat instead, which is fine.
    return out + "}";
  }

  std::string value(int depth) {
    // These stay as text because several could not survive being held as a number first: 1e400 is
    // beyond a double, and 18446744073709551616 is one more than an unsigned 64-bit integer holds.
    // Each is valid JSON grammar, so it tests how the value is handled and not the syntax.
    static const std::vector<std::string> numbers = {"0",
                                                     "-0",
                                                     "-1",
                                                     "1.5",
                                                     "0.1",
                                                     "1e308",
                                                     "1e400",
                                                     "-1e400",
                                                     "1e-400",
                                                     "2.5e-7",
                                                     "123456789012345678901234567890",
                                                     "-9223372036854775809",
                                                     "9007199254740993",
                                                     "18446744073709551616",
                                                     "0.00001",
                                                     "1E2",
                                                     "99999999999999.99"};
    // Past depth 4 only the six scalar cases can be drawn. A body from object(0) therefore has at
    // most five containers inside each other, well under the nesting limit, and is not refused for
    // depth by accident.
    switch (pick(depth > 4 ? 6 : 9)) {
      case 0:
        return numbers[pick(numbers.size())];
      case 1:
        return text();
      case 2:
        return pick(2) != 0 ? "true" : "false";
      case 3:
        return "null";
      case 4:
        // Shaped like a date but not a day in the calendar, so a check of the pattern alone would
        // let it through.
        return "\"" + std::string("2026-02-30") + "\"";
      case 5:
        return "\"\"";
      case 6: {
        std::string out = "[";
        size_t n = pick(4);
        for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + value(depth + 1);
        return out + "]";
      }
      default:
        // The depth is passed on unchanged because object() adds the one level itself; adding it
        // here as well would count each object twice.
        return object(depth);
    }
  }

  std::string text() {
    // The pieces are already escaped for JSON: "\\n" puts a backslash and an n in the body, not a
    // line break. Each escape is complete within its piece, so joining pieces cannot swallow the
    // closing quote. The lone and reversed surrogate escapes look well formed but stand for no
    // character.
    static const std::vector<std::string> pieces = {"a",
                                                    "Ada",
                                                    " ",
                                                    "\\n",
                                                    "\\r\\n",
                                                    "\\t",
                                                    "\\u0000",
                                                    "\\\"",
                                                    "\\\\",
                                                    "\\ud800",
                                                    "\\udc00\\ud800",
                                                    "\\u00e9",
                                                    "₦",
                                                    "😀",
                                                    "'; DROP TABLE users; --",
                                                    "<script>",
                                                    "%s%n",
                                                    "../../etc/passwd",
                                                    "@",
                                                    ".",
                                                    "\\u202e",
                                                    "NaN",
                                                    "Infinity",
                                                    "null",
                                                    "INV-1",
                                                    "piece",
                                                    "cash"};
    std::string out = "\"";
    // About one text in twenty is a single long run, of 300 or 70000 characters, to reach length
    // limits that a handful of short pieces would not.
    if (pick(20) == 0) return out + std::string(pick(2) != 0 ? 300 : 70000, 'x') + "\"";
    size_t n = 1 + pick(6);
    for (size_t i = 0; i < n; ++i) out += pieces[pick(pieces.size())];
    return out + "\"";
  }

  // The length runs from 1 to one less than the whole, so the closing brace is always lost. The 12
  // bytes of {"__fuzz":0} are cut to between 1 and 11. The input needs at least two bytes, or
  // pick() would be called with 0.
  std::string truncate(const std::string& s) { return s.substr(0, 1 + pick(s.size() - 1)); }

  // A byte changed, inserted or removed; bytes outside ASCII make invalid UTF-8.
  std::string corrupt(std::string s) {
    // The zero byte is built with a count because a plain literal would end at it and give an
    // empty string. Each entry must hold at least one byte, since the overwrite below takes the
    // first.
    static const std::vector<std::string> bad = {"\xff",
                                                 "\xc3\x28",
                                                 "\xc0\xaf",
                                                 "\xed\xa0\x80",
                                                 "\xf4\x90\x80\x80",
                                                 "\x80",
                                                 "\x01",
                                                 std::string(1, '\0'),
                                                 "{",
                                                 "}",
                                                 "[",
                                                 "]",
                                                 ",",
                                                 ":",
                                                 "\"",
                                                 "\\"};
    // One to three edits are made, and the result may still be valid JSON: erasing one underscore
    // from "__fuzz" only makes another name that is not in the field list.
    size_t times = 1 + pick(3);
    for (size_t i = 0; i < times && !s.empty(); ++i) {
      // A position counted from 1. An insertion goes after that byte, so never before the first
      // one but possibly at the very end; the erase and the overwrite act on the byte itself,
      // which can be the opening brace.
      size_t at = 1 + pick(s.size());
      switch (pick(3)) {
        case 0:
          s.insert(std::min(at, s.size()), bad[pick(bad.size())]);
          break;
        case 1:
          s.erase(at - 1, 1);
          break;
        default:
          s[at - 1] = bad[pick(bad.size())][0];
      }
    }
    return s;
  }

  std::string deep() {
    // A few levels past the limit or far past it, objects and arrays mixed,
    // closed or left open.
    size_t levels = pick(2) != 0 ? 65 + pick(20) : 1000 + pick(100000);
    std::string out = "{\"__fuzz\":";
    // Closers are gathered in opening order and written out backwards. An object holding two
    // arrays collects }]] and ends with ]]}, so that each bracket closes its own kind and depth is
    // the only thing wrong with the body.
    std::string closers = "}";
    // Opening a level adds at most five bytes, so eight per level keeps the string from being
    // reallocated while the loop runs.
    out.reserve(levels * 8);
    for (size_t i = 0; i < levels; ++i) {
      if (pick(3) == 0) {
        out += "[";
        closers += "]";
      } else {
        out += "{\"a\":";
        closers += "}";
      }
    }
    out += "1";
    // One body in three is left open, so the depth has to be noticed while reading and not after a
    // complete parse.
    if (pick(3) == 0) return out;
    return out + std::string(closers.rbegin(), closers.rend());
  }

  std::string top_level_non_object() {
    // One entry is the object that creates a category in make_records, wrapped in an array: a
    // reader that unwrapped it would store a record.
    static const std::vector<std::string> tops = {
        "[]",    "[{}]",        "[{\"name\":\"Drinks\"}]", "\"text\"", "42", "true", "null", "-0",
        "1e999", "[[[[[[]]]]]]"};
    if (pick(2) != 0) return tops[pick(tops.size())];
    // The array is itself a level, so its contents start at depth 1.
    return "[" + object(1) + "," + value(1) + "]";
  }

  std::string almost_empty() {
    // Several entries are a complete value followed by more text. A reader that stopped after the
    // first value would take {} {"__fuzz":1} for an empty object, which a write without a body
    // accepts. None of them is blank by the test in next(), so none is filtered out.
    static const std::vector<std::string> near = {std::string(1, '\0'),
                                                  "\xEF\xBB\xBF",
                                                  "{",
                                                  "}",
                                                  "\"\"",
                                                  "{\"\"}",
                                                  "{,}",
                                                  "{:}",
                                                  "{\"__fuzz\"}",
                                                  "{\"__fuzz\":}",
                                                  "{}{}",
                                                  "{} {\"__fuzz\":1}",
                                                  "\x1a",
                                                  "{\"__fuzz\":1}x",
                                                  "{\"__fuzz\":1},"};
    return near[pick(near.size())];
  }

  std::string invalid_tokens() {
    static const std::vector<std::string> tokens = {
        "NaN", "-NaN", "Infinity", "-Infinity", "nan",      "undefined", "0x10", "01",   "+1",
        ".5",  "1.",   "1e",       "--1",       "'single'", "True",      "NULL", "1_000"};
    // The bad token follows a valid field and sits under a known name. Should a lenient parser
    // accept the token, "__fuzz" is still there to be refused.
    return "{\"__fuzz\":1,\"" + field_name() + "\":" + tokens[pick(tokens.size())] + "}";
  }

  std::mt19937_64 rng_;
};

// The fixture supplies both halves of the check: records for the paths to name, and a text picture
// of the database to compare. The records must be made before the first picture is taken, or their
// own rows would count as changes.
class FuzzWrites : public ServiceTest {
 protected:
  // Every table's rows, sorted, except those that sign-ins and answered
  // requests change by design (sessions and tokens).
  std::map<std::string, std::vector<std::string>> dump_tables() {
    std::map<std::string, std::vector<std::string>> out;
    // The names come from the database's own catalogue, so a table added later is compared without
    // being listed here. PostgreSQL is limited to the current schema, which keeps other schemas'
    // tables out of the comparison.
    const char* list = on_postgres()
                           ? "SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"
                           : "SELECT name FROM sqlite_master WHERE type = 'table'";
    const std::set<std::string> changing = {"access_tokens", "refresh_tokens", "session_families"};
    for (const auto& table : sql(list)) {
      const std::string name = table[0].value_or("");
      if (changing.count(name)) continue;
      SqlRows rows;
      try {
        rows = sql("SELECT * FROM \"" + name + "\"");
      } catch (const std::exception&) {
        continue;  // a table SQLite cannot read directly (a full-text index's own)
      }
      // The entry is made before any row is read, so an empty table is still in the map and a
      // first row stored in it shows up as a difference.
      auto& lines = out[name];
      for (const auto& row : rows) {
        std::string line;
        // Null gets its own text so that a change between null and an empty string is seen: a row
        // of null and "" becomes <null>||.
        for (const auto& v : row) line += v.value_or("<null>") + "|";
        lines.push_back(line);
      }
      // A SELECT without ORDER BY promises no order, so unsorted rows could differ with nothing
      // changed. Duplicates are kept, so an extra copy of an existing row is noticed.
      std::sort(lines.begin(), lines.end());
    }
    return out;
  }

  // One record of each kind a write route's path names, keyed by the path
  // segment before the id.
  std::map<std::string, std::string> make_records(const Registered& b) {
    const std::string& t = b.owner.access;
    // Any 2xx status passes. A failure is recorded without stopping, and a key missing from the
    // data gives an empty id.
    auto id_of = [](const Reply& r, const char* key) {
      EXPECT_EQ(r.status / 100, 2) << r.raw;
      return r.body["data"].value(key, std::string());
    };
    std::map<std::string, std::string> ids;
    ids["inventory"] = id_of(api_->post("/api/v1/inventory",
                                        {{"name", "Sachet water"},
                                         {"branchId", b.first_branch_id},
                                         {"totalQuantity", 1},
                                         {"sellingPricePerPiece", 500}},
                                        t),
                             "_id");
    ids["branches"] = id_of(
        api_->post("/api/v1/branches", {{"branchName", "Yaba"}, {"location", "Lagos"}}, t), "_id");
    // Keyed "business" and not "categories", because the lookup uses the segment directly before
    // the id.
    ids["business"] =
        id_of(api_->post("/api/v1/categories/business", {{"name", "Drinks"}}, t), "_id");
    ids["customers"] = id_of(
        api_->post("/api/v1/customers", {{"name", "Ngozi"}, {"phone", "08030000000"}}, t), "_id");
    ids["suppliers"] = id_of(api_->post("/api/v1/suppliers", {{"name", "Nestle"}}, t), "_id");
    ids["users"] = add_staff(b, "clerk@fuzz.ng", "SHOP_ATTENDANT").user.value("_id", "");
    EXPECT_EQ(api_->post("/api/v1/invoices",
                         {{"id", "INV-1"},
                          {"client", "Ada Stores"},
                          {"amount", 1000},
                          {"date", "2026-12-01"},
                          {"due", "2026-12-31"},
                          {"status", "Pending"}},
                         t)
                  .status,
              201);
    // Invoices and estimates are created with an id chosen by the caller, so it is known without
    // reading the reply.
    ids["invoices"] = "INV-1";
    EXPECT_EQ(api_->post("/api/v1/estimates",
                         {{"id", "EST-1"},
                          {"client", "Bayo"},
                          {"amount", 1000},
                          {"date", "2026-12-01"},
                          {"validity", "30 days"},
                          {"status", "Pending"}},
                         t)
                  .status,
              201);
    ids["estimates"] = "EST-1";
    ids["expenses"] = id_of(api_->post("/api/v1/expenses",
                                       {{"title", "Diesel"},
                                        {"amount", 1500},
                                        {"category", "utility"},
                                        {"date", "2026-12-01"},
                                        {"branchId", b.first_branch_id}},
                                       t),
                            "_id");
    ids["debts"] = id_of(api_->post("/api/v1/debts",
                                    {{"type", "PAYABLE"},
                                     {"partyName", "Depot"},
                                     {"amount", 1000},
                                     {"dateIncurred", "2026-12-01"}},
                                    t),
                         "_id");
    json alerts = api_->get("/api/v1/alerts", t).body["data"];
    // No request here creates an alert directly, so the first one listed is used. If there is none
    // the key is left out, and paths that need it are then counted as unknown instead of being
    // built with an empty id.
    if (!alerts.empty()) ids["alerts"] = alerts[0].value("id", "");
    return ids;
  }
};

TEST_F(FuzzWrites, MalformedBodiesOnEveryWriteRouteAreRefusedAndStoreNothing) {
  uint64_t seed = 20261216;
  // Text that does not start with a number parses as 0, so a mistyped variable runs seed 0; the
  // line printed next shows which seed was really used.
  if (const char* s = std::getenv("MV_FUZZ_SEED")) seed = std::strtoull(s, nullptr, 10);
  // std::endl flushes, so the seed is on the output before the first body is sent, even if the
  // process then dies.
  std::cout << "[fuzz] seed " << seed << " (MV_FUZZ_SEED=" << seed << " replays it)" << std::endl;

  Registered b = register_business("fuzz");
  std::map<std::string, std::string> ids = make_records(b);

  // The routes as registered, so that a new write route is fuzzed without
  // anyone listing it here.
  http::Router table(http::Services{service_->store(), service_->deps()});
  features::add_routes(table);
  std::vector<std::pair<std::string, std::string>> writes;
  // Paths with an id this test makes no record for: their routes still get
  // every body, but may answer "not found" instead of reading it.
  std::set<std::pair<std::string, std::string>> unknown_ids;
  for (const auto& [method, pattern] : table.routes()) {
    // Every method other than GET counts as a write.
    if (method == "GET") continue;
    std::string path;
    std::string previous;
    bool made = true;
    std::istringstream parts(pattern);
    // The pattern is rebuilt with real ids: /api/v1/invoices/:id would become
    // /api/v1/invoices/INV-1. The leading slash yields an empty first segment, which is skipped.
    for (std::string seg; std::getline(parts, seg, '/');) {
      if (seg.empty()) continue;
      if (seg[0] == ':') {
        auto it = ids.find(previous);
        // One id without a record is enough to mark the whole path as unknown, even when a later
        // one is found.
        made = made && it != ids.end();
        seg = it != ids.end() ? it->second : "aaaaaaaaaaaaaaaaaaaaaaaa";
      }
      path += "/" + seg;
      // This holds the segment after replacement. With two ids directly in a row, the second would
      // be looked up under the first one's value and not be found.
      previous = seg;
    }
    if (!made) unknown_ids.emplace(method, path);
    writes.emplace_back(method, path);
  }
  // With no routes the loops below would do nothing and the test would pass without having sent a
  // body.
  ASSERT_FALSE(writes.empty());

  auto before = dump_tables();
  BodyGenerator gen(seed);
  constexpr int kRounds = 110;
  int failures = 0;
  // The failure count is only looked at between rounds, so a round that has begun goes through all
  // the routes and the total can pass 20.
  for (int round = 0; round < kRounds && failures < 20; ++round) {
    for (const auto& [method, path] : writes) {
      // Each route takes the next body in turn, so what it receives depends on the number and
      // order of routes as well as the seed. With 40 routes, the first one gets body 1 in round 0
      // and body 41 in round 1; registering another route moves them all.
      std::string body = gen.next();
      Reply r = api_->send_raw(method, path, body, b.owner.access);
      // Every path id names a record, so "not found" would mean the body
      // never reached the route's reader (or was taken for a path).
      bool refused = r.status >= 400 && r.status < 500 &&
                     (r.status != 404 || unknown_ids.count({method, path}) != 0);
      // A refusal must also explain itself. contains() is false for anything but an object, so a
      // 4xx answer that is not a JSON object counts as a failure too.
      if (refused && r.body.contains("message")) continue;
      ++failures;
      // The body may hold invalid UTF-8, or be cut in the middle of a character at 300 bytes, and
      // dump() throws on that by default. The replace handler keeps the report from failing on the
      // bodies it has to show.
      ADD_FAILURE()
          << "seed " << seed << " round " << round << ": " << method << " " << path << " answered "
          << r.status << " " << r.raw.substr(0, 300) << "\nbody (first 300 bytes): "
          << json(body.substr(0, 300)).dump(-1, ' ', true, json::error_handler_t::replace);
      // Checked only after a wrong answer, since a proper refusal already shows the service is
      // alive. If it is not, the test ends here instead of reporting every remaining request.
      ASSERT_EQ(api_->get("/api/v1/branches", b.owner.access).status, 200)
          << "the service stopped answering";
    }
  }

  std::cout << "[fuzz] " << kRounds * writes.size() << " bodies over " << writes.size()
            << " write routes" << std::endl;
  // Printed without failing the test: these routes were still sent every body, but a "not found"
  // from them says nothing about their readers.
  for (const auto& [method, path] : unknown_ids) {
    std::cout << "[fuzz] no record made for " << method << " " << path
              << ": add one to make_records" << std::endl;
  }
  EXPECT_EQ(api_->get("/api/v1/inventory/" + ids["inventory"] + "/details", b.owner.access).status,
            200);
  auto after = dump_tables();
  // An empty first picture would leave the comparison loop nothing to check.
  ASSERT_FALSE(before.empty());
  for (const auto& [table_name, rows] : before) {
    // Indexing a table missing from the second picture gives an empty list, so one that had rows
    // before is reported as changed.
    EXPECT_EQ(after[table_name], rows) << "seed " << seed << ": table " << table_name << " changed";
  }
  // The loop only visits tables known beforehand; the count catches one that appeared during the
  // run.
  EXPECT_EQ(after.size(), before.size());
}

}  // namespace
}  // namespace mv::test
