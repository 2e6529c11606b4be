// The words an audit entry is shown with, worked out from the route a write
// came through, so a new write route is recorded without a line here: its
// module is the first segment of its path ("sales"), its action the method's
// verb and the record's kind ("CREATE_SALE"), or the route's own verb when its
// path ends in one ("/debts/:id/repay" → "REPAY_DEBT").
#pragma once

#include <string>

namespace mv::domain {

struct AuditAction {
  std::string action;
  std::string module;
};

// `route`: the pattern below /api/v1, e.g. "/inventory/:id/adjust-stock".
AuditAction audit_action_of(const std::string& method, const std::string& route);

}  // namespace mv::domain
