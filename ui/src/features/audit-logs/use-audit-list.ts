import { useFilteredPages, type PagedSource } from '@/core/paging/use-filtered-pages';
import { getAuditLogs } from './api/audit-service';
import { AUDIT_PAGE_SIZE, readAuditAnswer, type AuditPage } from './lib/audit-rules';

export interface AuditFilters {
  action: string;
}

const source: PagedSource<AuditFilters, AuditPage> = {
  initialFilters: { action: '' },
  pageSize: AUDIT_PAGE_SIZE,
  empty: (limit) => readAuditAnswer(null, limit),
  load: async (filters, page, limit) =>
    readAuditAnswer(await getAuditLogs({ page, limit, action: filters.action }), limit),
  failedText: 'Failed to load audit logs.',
  logTag: 'audit logs',
};

/** The audit log a page at a time, filtered by action text. */
export function useAuditList() {
  return useFilteredPages(source);
}
