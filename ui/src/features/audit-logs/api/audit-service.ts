// The audit service: the one read of the business's audit log. The page
// reports failures itself, so the request goes out with `suppressToast`.

import { apiClient } from '@/core/api/api-client';

export interface AuditLogQuery {
  page: number;
  limit: number;
  /** Matched by the service; left out when empty. */
  action: string;
}

/** GET /audit-logs: `{ data, meta }`. */
export async function getAuditLogs(query: AuditLogQuery): Promise<unknown> {
  const params: Record<string, string | number> = { page: query.page, limit: query.limit };
  if (query.action) params.action = query.action;
  return (await apiClient.get('/audit-logs', { params, suppressToast: true })).data;
}
