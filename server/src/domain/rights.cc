#include "domain/rights.h"

#include <algorithm>

namespace mv::domain {

bool is_exempt_role(std::string_view role) { return role == kSuperAdmin || role == kBusinessOwner; }

const std::vector<std::string>& staff_roles() {
  static const std::vector<std::string> roles = {"BRANCH_MANAGER", "SHOP_ATTENDANT",
                                                 "SUPPORT_ADMIN", "FINANCE_ADMIN", "AGGREGATOR"};
  return roles;
}

bool is_staff_role(std::string_view role) {
  const auto& roles = staff_roles();
  return std::find(roles.begin(), roles.end(), role) != roles.end();
}

const std::vector<PermissionGroup>& permission_catalogue() {
  static const std::vector<PermissionGroup> groups = {
      {"Reports & Analytics",
       {{"view_reports", "View Reports"},
        {"view_analytics", "View Analytics"},
        {"view_sells_value_analytics", "View Selling Value Analytics"},
        {"view_buy_value_analytics", "View Buy/Cost Value Analytics"}}},
      {"Inventory",
       {{"view_inventory", "View Inventory"},
        {"manage_inventory", "Manage Inventory"},
        {"create_update_inventory", "Create & Update Inventory"},
        {"view_expiry", "View Expiry Tracking"},
        {"manage_expiry", "Manage Expiry Tracking"}}},
      {"Sales & POS",
       {{"create_sales", "Create Sales (POS)"},
        {"view_sales_history", "View Sales History"},
        {"process_refund", "Process Refunds"},
        {"edit_checkout_selling_price", "Edit Checkout Selling Price / Price Override"},
        {"apply_single_item_discount", "Apply Single Item Discount"},
        {"apply_global_discount", "Apply Global Discount"},
        {"view_buying_price_on_sale", "View Buying Price on Sale / POS"}}},
      {"Expenses", {{"view_expenses", "View Expenses"}, {"manage_expenses", "Manage Expenses"}}},
      {"Debtors", {{"view_debtors", "View Debtors"}, {"manage_debtors", "Manage Debtors"}}},
      {"Documents & Invoices",
       {{"view_invoices", "View Invoices"},
        {"manage_invoices", "Manage Invoices"},
        {"view_estimates", "View Estimates"},
        {"manage_estimates", "Manage Estimates"}}},
      {"Clients & Catalog",
       {{"view_clients", "View Clients"},
        {"manage_clients", "Manage Clients"},
        {"view_catalog", "View Catalog"},
        {"manage_catalog", "Manage Catalog"}}},
      {"Suppliers",
       {{"view_suppliers", "View Suppliers"}, {"manage_suppliers", "Manage Suppliers"}}},
      {"Customers",
       {{"view_customers", "View Customers"}, {"manage_customers", "Manage Customers"}}},
      {"Staff Management",
       {{"view_staff", "View Staff & Roles"}, {"manage_staff", "Manage Staff & Permissions"}}},
      {"Distributors",
       {{"view_distributors", "View Distributors"},
        {"manage_distributors", "Manage Distributors"}}},
      {"Fashion & Tailoring",
       {{"view_fashion_customers", "View Fashion Customers"},
        {"manage_fashion_orders", "Manage Fashion Orders"},
        {"update_order_status", "Update Order Status"},
        {"view_fashion_measurements", "View Measurements"},
        {"manage_fashion_designs", "Manage Designs"},
        {"view_fashion_analytics", "View Analytics"},
        {"manage_fashion_payments", "Manage Payments"}}},
  };
  return groups;
}

bool is_grantable_key(std::string_view key) {
  if (key == "view_selling_value_analytics" || key == "view_buy_cost_value_analytics") return true;
  for (const auto& g : permission_catalogue()) {
    for (const auto& [k, label] : g.keys) {
      if (k == key) return true;
    }
  }
  return false;
}

namespace {

bool granted(const Actor& a, const std::string& key) {
  auto it = a.grants.find(key);
  return it != a.grants.end() && it->second;
}

}  // namespace

bool has_permission(const Actor& a, std::string_view key_view) {
  if (is_exempt_role(a.role)) return true;
  std::string key(key_view);
  if (granted(a, key)) return true;
  // Holding a wider key implies the narrower one.
  static const std::map<std::string, std::vector<std::string>> implied = {
      {"view_inventory", {"manage_inventory", "create_update_inventory"}},
      {"view_sells_value_analytics", {"view_selling_value_analytics", "view_analytics"}},
      {"view_selling_value_analytics", {"view_sells_value_analytics", "view_analytics"}},
      {"view_buy_value_analytics", {"view_buy_cost_value_analytics", "view_analytics"}},
      {"view_buy_cost_value_analytics", {"view_buy_value_analytics", "view_analytics"}},
  };
  auto it = implied.find(key);
  if (it == implied.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const std::string& alt) { return granted(a, alt); });
}

bool allows(const Rule& rule, const Actor& actor) {
  switch (rule.kind) {
    case Rule::Kind::kPublic:
    case Rule::Kind::kSignedIn:
      return true;
    case Rule::Kind::kOwner:
      return is_exempt_role(actor.role);
    case Rule::Kind::kAnyOf:
      return std::any_of(rule.keys.begin(), rule.keys.end(),
                         [&](const std::string& k) { return has_permission(actor, k); });
  }
  return false;
}

}  // namespace mv::domain
