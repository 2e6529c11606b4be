#include "storage/export/sqlite_to_postgres.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "storage/postgres/pg_db.h"
#include "storage/postgres/pg_store.h"
#include "storage/sqlite/sqlite_db.h"
#include "storage/sqlite/sqlite_store.h"
#include "storage/store.h"

namespace mv::storage::exporting {
namespace {

// Bookkeeping of each engine, not business data: the target records its own.
bool skipped(const std::string& table) {
  return table == "family_migrations" || table == "schema_migrations" ||
         table == "service_values" || table.rfind("sqlite_", 0) == 0 ||
         table.rfind("inventory_search", 0) == 0 ||
         // Kept by triggers on each side, filled as the rows are copied.
         table == "category_counts" || table == "inventory_live_counts" ||
         table == "inventory_live_blocks";
}

std::string ident(const std::string& name) { return "\"" + name + "\""; }

std::vector<std::string> sqlite_tables(sqlite::Db& db) {
  std::vector<std::string> out;
  sqlite::Query q(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (q.next()) {
    if (!skipped(q.text(0))) out.push_back(q.text(0));
  }
  return out;
}

std::vector<std::string> sqlite_columns(sqlite::Db& db, const std::string& table) {
  std::vector<std::string> out;
  std::string sql = "SELECT name FROM pragma_table_info(?) ORDER BY cid";
  sqlite::Query q(db, sql.c_str());
  q.bind(table);
  while (q.next()) out.push_back(q.text(0));
  return out;
}

bool has_rowid(sqlite::Db& db, const std::string& table) {
  sqlite::Query q(db, "SELECT wr FROM pragma_table_list WHERE name = ? AND schema = 'main'");
  q.bind(table);
  return q.next() && q.int64(0) == 0;
}

struct PgColumn {
  std::string name;
  bool whole_number = false;  // smallint, integer or bigint: summed to check the copy
  bool identity = false;
};

std::map<std::string, std::vector<PgColumn>> pg_tables(postgres::Db& db) {
  std::map<std::string, std::vector<PgColumn>> out;
  postgres::Query q(db,
                    "SELECT table_name, column_name, data_type, is_identity FROM "
                    "information_schema.columns WHERE table_schema = current_schema() "
                    "ORDER BY table_name, ordinal_position");
  while (q.next()) {
    if (skipped(q.text(0))) continue;
    std::string type = q.text(2);
    out[q.text(0)].push_back({q.text(1),
                              type == "bigint" || type == "integer" || type == "smallint",
                              q.text(3) == "YES"});
  }
  return out;
}

// Tables in an order where every table comes after the tables its foreign
// keys point to.
std::vector<std::string> in_reference_order(postgres::Db& db, const std::vector<std::string>& all) {
  std::map<std::string, std::set<std::string>> needs;
  postgres::Query q(db,
                    "SELECT c.conrelid::regclass::text, c.confrelid::regclass::text FROM "
                    "pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace WHERE "
                    "c.contype = 'f' AND n.nspname = current_schema()");
  while (q.next()) {
    if (q.text(0) != q.text(1)) needs[q.text(0)].insert(q.text(1));
  }
  std::vector<std::string> out;
  std::set<std::string> placed;
  while (out.size() < all.size()) {
    bool progress = false;
    for (const auto& t : all) {
      if (placed.count(t)) continue;
      bool ready = std::all_of(needs[t].begin(), needs[t].end(), [&](const std::string& n) {
        return placed.count(n) || std::find(all.begin(), all.end(), n) == all.end();
      });
      if (!ready) continue;
      out.push_back(t);
      placed.insert(t);
      progress = true;
    }
    if (!progress)
      throw StorageError("the tables' foreign keys form a cycle; cannot order the copy");
  }
  return out;
}

int64_t pg_count(postgres::Db& db, const std::string& table) {
  std::string sql = "SELECT count(*) FROM " + ident(table);
  postgres::Query q(db, sql.c_str());
  q.next();
  return q.int64(0);
}

// The sum of a whole-number column as exact text ("" for no rows), so that
// sums past the int64 range still compare.
std::string pg_total(postgres::Db& db, const std::string& table, const std::string& column) {
  std::string sql =
      "SELECT COALESCE(SUM(" + ident(column) + "::numeric), 0)::text FROM " + ident(table);
  postgres::Query q(db, sql.c_str());
  q.next();
  return q.text(0);
}

std::string sqlite_total(sqlite::Db& db, const std::string& table, const std::string& column) {
  // wide_sum clamps at the int64 range; an exact decimal sum needs no more
  // for the figures a shop holds, and a clamp on one side shows as a mismatch.
  std::string sql = "SELECT COALESCE(wide_sum(" + ident(column) + "), 0) FROM " + ident(table);
  sqlite::Query q(db, sql.c_str());
  q.next();
  return q.text(0);
}

}  // namespace

std::vector<CopiedTable> copy_sqlite_to_postgres(const std::string& sqlite_path,
                                                 sqlite::SqliteEngine sqlite_engine,
                                                 const std::string& pg_url,
                                                 postgres::PgEngine pg_engine) {
  if (!std::filesystem::exists(sqlite_path)) {
    throw StorageError("there is no database to copy at " + sqlite_path);
  }
  // A database holding tables of anything else is refused before the
  // migrations touch it.
  {
    postgres::Db probe(pg_url);
    postgres::Query ours(probe, "SELECT to_regclass('family_migrations') IS NOT NULL");
    ours.next();
    postgres::Query tables(probe,
                           "SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                           "current_schema()");
    tables.next();
    if (ours.text(0) != "t" && tables.int64(0) > 0) {
      throw StorageError(
          "the PostgreSQL database is not empty (it holds tables of another program); export "
          "only into a new, empty database");
    }
  }
  // Opening each store migrates it to this program's schema.
  { sqlite::SqliteStore source_store(sqlite_path, std::move(sqlite_engine)); }
  { postgres::PgStore target_store(pg_url, std::move(pg_engine)); }

  sqlite::Db source(sqlite_path);
  postgres::Db target(pg_url);
  auto target_tables = pg_tables(target);

  std::vector<std::string> tables = sqlite_tables(source);
  for (const auto& [name, columns] : target_tables) {
    if (int64_t n = pg_count(target, name)) {
      throw StorageError("the PostgreSQL database is not empty (" + name + " holds " +
                         std::to_string(n) + " rows); export only into a new, empty database");
    }
  }
  for (const auto& t : tables) {
    if (!target_tables.count(t)) {
      throw StorageError("table " + t + " has no counterpart on PostgreSQL; nothing was copied");
    }
  }

  // Whole copy in one transaction, which sees no other writer.
  target.exec("BEGIN ISOLATION LEVEL SERIALIZABLE");
  std::vector<CopiedTable> copied;
  try {
    for (const auto& table : in_reference_order(target, tables)) {
      std::vector<std::string> columns = sqlite_columns(source, table);
      std::set<std::string> on_target;
      for (const auto& c : target_tables[table]) on_target.insert(c.name);
      std::string names;
      std::string slots;
      for (size_t i = 0; i < columns.size(); ++i) {
        if (!on_target.count(columns[i])) {
          throw StorageError("column " + table + "." + columns[i] +
                             " has no counterpart on PostgreSQL; nothing was copied");
        }
        names += (i ? ", " : "") + ident(columns[i]);
        slots += (i ? ", $" : "$") + std::to_string(i + 1);
      }
      std::string insert = "INSERT INTO " + ident(table);
      insert.append(" (").append(names).append(") VALUES (").append(slots).append(")");
      // In the order SQLite keeps them, so that rows written in the same
      // millisecond keep their order where PostgreSQL numbers them as they come.
      std::string select = "SELECT " + names + " FROM " + ident(table) +
                           (has_rowid(source, table) ? " ORDER BY rowid" : "");
      sqlite::Query rows(source, select.c_str());
      int64_t count = 0;
      while (rows.next()) {
        postgres::Query put(target, insert.c_str());
        for (size_t i = 0; i < columns.size(); ++i) put.bind(rows.opt_text(static_cast<int>(i)));
        put.run();
        ++count;
      }
      copied.push_back({table, count});
    }

    // Both sides must agree, row count and every whole-number column's total
    // (money, quantities, times), before anything is kept.
    for (const auto& [table, rows] : copied) {
      if (pg_count(target, table) != rows) {
        throw StorageError("the copy of " + table + " does not hold the same number of rows");
      }
      std::string count_sql = "SELECT count(*) FROM " + ident(table);
      sqlite::Query source_count(source, count_sql.c_str());
      source_count.next();
      if (source_count.int64(0) != rows) {
        throw StorageError("the SQLite table " + table + " changed during the copy");
      }
      std::vector<std::string> source_columns = sqlite_columns(source, table);
      for (const auto& column : target_tables[table]) {
        // Columns only PostgreSQL has (numbered as rows arrive) have no
        // source total to agree with.
        if (!column.whole_number || std::find(source_columns.begin(), source_columns.end(),
                                              column.name) == source_columns.end()) {
          continue;
        }
        if (pg_total(target, table, column.name) != sqlite_total(source, table, column.name)) {
          throw StorageError("the copy of " + table + "." + column.name +
                             " does not add up to the same total");
        }
      }
      // Identity columns continue after the copied rows.
      for (const auto& column : target_tables[table]) {
        if (!column.identity) continue;
        std::string sql = "SELECT setval(pg_get_serial_sequence($1, $2), GREATEST(COALESCE(MAX(" +
                          ident(column.name) + "), 0), 1)) FROM " + ident(table);
        postgres::Query(target, sql.c_str()).bind(table).bind(column.name).run();
      }
    }
    target.exec("COMMIT");
  } catch (...) {
    try {
      target.exec("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  return copied;
}

}  // namespace mv::storage::exporting
