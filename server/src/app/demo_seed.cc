/*
 * Fills a store with a demo business and returns the text to print. It first looks up the owner's
 * email in a read transaction, and a hit ends the run with a short note, so a second run adds
 * nothing. Otherwise it registers the business, then acts as the new owner in one write
 * transaction that adds a branch, categories and two staff members. All of it goes through the
 * domain functions, and the sign-in text is built last, from passwords still held in memory.
 */
#include "app/demo_seed.h"

#include <sstream>

#include "features/accounts/accounts.h"
#include "features/branches/branches.h"
#include "features/categories/categories.h"
#include "features/staff/staff.h"
#include "features/staff/user_repo.h"
#include "storage/store.h"

namespace mv::app {

std::string seed_demo(storage::Store& store, domain::Deps& deps, const std::string& outbox) {
  bool exists = false;
  // Only a bool leaves the lambda, so nothing read here is used after its transaction has ended.
  store.read([&](storage::Tx& tx) {
    exists = tx.get<storage::UserRepo>().find_by_email(kDemoOwnerEmail).has_value();
  });
  if (exists) {
    std::ostringstream note;
    // The password is not repeated here, since only the run that creates the demo has it at hand.
    note << "Demo business already set up. Owner: " << kDemoOwnerEmail
         << " (its temporary password was mailed to " << outbox << "/ when it was created).\n";
    return note.str();
  }

  domain::RegisterInput in;
  in.business_name = "Mama Nkechi Provisions";
  in.business_email = "hello@demo.mercavolt.ng";
  in.business_phone = "+234 803 000 0000";
  in.business_address = "12 Herbert Macaulay Way, Yaba, Lagos";
  in.business_type = "POS";
  in.owner_name = "Nkechi Okafor";
  in.owner_email = kDemoOwnerEmail;
  domain::Registered reg = domain::register_business(store, deps, in);

  // The calls below take an actor and nobody has signed in, so one is put together from the ids
  // and role that registration returned.
  domain::Actor owner{reg.owner.id, reg.business.id, reg.owner.role, "", {}};
  // Both are prepared before the write opens and outlive it: the lambda passes them to
  // create_staff, and the closing text reads the generated passwords.
  auto manager_pwd = domain::prepare_staff_password("");
  auto attendant_pwd = domain::prepare_staff_password("");
  store.write([&](storage::Tx& tx) {
    domain::BranchFields ikeja;
    ikeja.branch_name = "Ikeja Branch";
    ikeja.location = "Ikeja, Lagos";
    ikeja.address = "5 Allen Avenue, Ikeja";
    ikeja.phone = "+234 803 000 0001";
    // Kept because the attendant is placed in this branch; the manager goes to the one that
    // registration created.
    auto second = domain::create_branch(tx, deps, owner, ikeja);

    for (const char* name : {"Beverages", "Provisions", "Toiletries", "Grains & Cereals"}) {
      domain::CategoryFields c;
      c.name = name;
      domain::create_category(tx, deps, owner, c);
    }

    domain::NewStaff manager{"Tunde Bello",       "manager@demo.mercavolt.ng",
                             "+234 803 000 0002", "",
                             "BRANCH_MANAGER",    reg.branch.id};
    auto m = domain::create_staff(tx, deps, owner, manager, manager_pwd);
    domain::set_staff_permissions(tx, deps, owner, m.id,
                                  {{"view_reports", true},
                                   {"view_analytics", true},
                                   {"view_inventory", true},
                                   {"manage_inventory", true},
                                   {"create_sales", true},
                                   {"view_sales_history", true},
                                   {"view_staff", true},
                                   {"view_expenses", true},
                                   {"manage_expenses", true}});

    domain::NewStaff attendant{"Aisha Musa",        "attendant@demo.mercavolt.ng",
                               "+234 803 000 0003", "",
                               "SHOP_ATTENDANT",    second.id};
    auto a = domain::create_staff(tx, deps, owner, attendant, attendant_pwd);
    domain::set_staff_permissions(tx, deps, owner, a.id,
                                  {{"create_sales", true},
                                   {"view_sales_history", true},
                                   {"view_customers", true},
                                   {"apply_single_item_discount", true}});
  });

  // Reached only once the write has returned without throwing, so no sign-ins are shown for staff
  // that could not be created.
  std::ostringstream out;
  out << "Demo business \"" << in.business_name << "\" created.\n"
      << "  Owner:          " << kDemoOwnerEmail
      << "  temporary password: " << reg.temporary_password << "\n"
      << "  Branch manager: manager@demo.mercavolt.ng  temporary password: "
      << *manager_pwd.generated << "\n"
      << "  Shop attendant: attendant@demo.mercavolt.ng  temporary password: "
      << *attendant_pwd.generated << "\n"
      << "Each is asked to choose a new password at first sign-in. The same passwords were "
         "mailed to "
      << outbox << "/.\n";
  return out.str();
}

}  // namespace mv::app
