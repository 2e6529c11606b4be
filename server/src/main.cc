// mercavolt-server: the business service of Mercavolt. See server/README.md.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/allocator.h"
#include "app/demo_seed.h"
#include "app/options.h"
#include "app/service.h"
#include "domain/errors.h"
#include "features/audit/audit.h"
#include "features/family.h"
#include "features/wallet/super_admin.h"
#include "storage/export/sqlite_to_postgres.h"
#include "storage/postgres/pg_store.h"
#include "storage/sqlite/sqlite_store.h"

namespace {

// Copies the shop's SQLite data into PostgreSQL and says what was copied.
int export_to_postgres(const mv::app::Options& options) {
  try {
    // The copy compares row counts and whole-number totals before it commits and throws on a
    // difference, so a normal return is what backs the success message below.
    auto copied = mv::storage::exporting::copy_sqlite_to_postgres(
        options.data_dir + "/mercavolt.db", mv::features::sqlite_engine(), *options.export_to,
        mv::features::pg_engine());
    for (const auto& table : copied) {
      std::cout << "  " << table.name << ": " << table.rows << " rows\n";
    }
    std::cout << "Copied " << copied.size() << " tables; row counts and totals agree on both sides."
              << std::endl;
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "mercavolt-server: export failed, nothing was written: " << e.what() << std::endl;
    return 1;
  }
}

// Walks every business's audit chain: 0 when all hold, 1 when one is broken
// or the data cannot be read.
int verify_audit(const mv::app::Options& options) {
  try {
    // Holds either engine behind the common interface, so the check below is the same for both; a
    // database URL takes precedence over the data directory.
    std::unique_ptr<mv::storage::Store> store;
    if (options.database_url) {
      store = std::make_unique<mv::storage::postgres::PgStore>(*options.database_url,
                                                               mv::features::pg_engine());
    } else {
      std::string db = options.data_dir + "/mercavolt.db";
      // Tested before the store is opened, so a mistyped data directory ends with this message and
      // not with a check of some other database.
      if (::access(db.c_str(), F_OK) != 0) {
        std::cerr << "mercavolt-server: no database at " << db << std::endl;
        return 1;
      }
      store = std::make_unique<mv::storage::sqlite::SqliteStore>(db, mv::features::sqlite_engine());
    }
    // Remembers a break across the whole loop: one broken chain does not stop the report on the
    // remaining businesses, but it decides the exit code.
    bool broken = false;
    auto reports = mv::domain::verify_audit_chains(*store);
    for (const auto& r : reports) {
      std::cout << "business " << r.business_id << ": " << r.checked << " entries checked, ";
      if (r.broken_at) {
        broken = true;
        std::cout << "chain BROKEN at entry " << *r.broken_at << ": " << r.problem << "\n";
      } else {
        std::cout << "chain intact\n";
      }
    }
    std::cout << reports.size() << (reports.size() == 1 ? " business" : " businesses")
              << " checked; " << (broken ? "a chain is broken." : "every chain holds.")
              << std::endl;
    return broken ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "mercavolt-server: audit check failed: " << e.what() << std::endl;
    return 1;
  }
}

// Creates a super admin and mails the temporary password: 0 when done, 1 when
// the e-mail is taken or the account cannot be made.
int create_super_admin(const mv::app::Options& options) {
  try {
    // Builds the service for its store and mail dependencies only; start() is not called, so this
    // mode does not begin serving.
    mv::app::Service service(options);
    mv::domain::create_super_admin(service.store(), service.deps(), *options.create_super_admin,
                                   options.super_admin_name);
    std::cout << "Super admin " << *options.create_super_admin
              << " created; the password was mailed." << std::endl;
    // A DomainError is handled ahead of the general case, so its own text is printed without the
    // longer prefix used for other failures.
    return 0;
  } catch (const mv::domain::DomainError& e) {
    std::cerr << "mercavolt-server: " << e.what() << std::endl;
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "mercavolt-server: the super admin was not created: " << e.what() << std::endl;
    return 1;
  }
}

// Runs one mode and returns the process exit code: 0 for success, 1 for a failure while working, 2
// for options that could not be parsed. Exceptions not handled here reach main().
int run(int argc, char** argv) {
  // Comes first, ahead of the allocations made for the options and the service.
  mv::app::keep_freed_memory_for_reuse();
  std::vector<std::string> args(argv + 1, argv + argc);
  // The environment is passed in as a lookup function. An unset variable gives nullopt, while one
  // set to nothing gives an empty string, so the parser can tell them apart.
  auto parsed = mv::app::parse_options(args, [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  });
  // The parser returns either an error text or the options, so the text must be ruled out before
  // std::get below.
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::cerr << "mercavolt-server: " << *error << std::endl;
    return 2;
  }
  // Refers into `parsed`, which lives until run() returns.
  const auto& options = std::get<mv::app::Options>(parsed);
  if (options.help) {
    std::cout << mv::app::usage();
    return 0;
  }

  // One-off modes return before the signals are blocked, so Ctrl-C still ends them in the usual
  // way. If several are given, the export wins over the audit check, and that over the super
  // admin.
  if (options.export_to) return export_to_postgres(options);
  if (options.verify_audit) return verify_audit(options);
  if (options.create_super_admin) return create_super_admin(options);

  // Termination signals are taken by one thread that stops the server, so
  // requests in flight finish and the database closes cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Must happen before the service is built: new threads inherit the mask, and a thread without it
  // could receive SIGTERM and end the process at once.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  try {
    mv::app::Service service(options);
    // Seeding runs before start(), so the demo data is in place when the first request arrives.
    if (options.seed_demo) {
      std::cout << mv::app::seed_demo(service.store(), service.deps(), service.outbox_dir())
                << std::flush;
    }
    // The port printed below is the one start() returned, not the one in the options; std::endl
    // flushes the line at once.
    int port = service.start();
    std::cout << "Mercavolt service listening on http://" << options.bind << ":" << port
              << "/api/v1 (data in " << options.data_dir << ")" << std::endl;
    // The signal set is copied into the thread, the service is used by reference. One signal
    // triggers one stop(); later ones stay blocked and do not cut the shutdown short.
    std::thread([&service, signals] {
      int sig = 0;
      sigwait(&signals, &sig);
      service.stop();
    }).detach();
    // Keeps the service object alive in this scope while it serves; its destructor runs after this
    // returns.
    service.wait();
  } catch (const std::exception& e) {
    std::cerr << "mercavolt-server: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Reading the options can fail too (out of memory); end with a message, not
  // an abort.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    // Written in pieces with no string built, since an allocation could fail again when memory has
    // run out.
    std::fputs("mercavolt-server: ", stderr);
    std::fputs(e.what(), stderr);
    std::fputs("\n", stderr);
  } catch (...) {
    std::fputs("mercavolt-server: failed\n", stderr);
  }
  // Reached only after one of the handlers above.
  return 1;
}
