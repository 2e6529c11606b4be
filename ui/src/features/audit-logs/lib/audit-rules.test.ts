import { describe, expect, it } from 'vitest';
import {
  actorOf,
  branchText,
  ipText,
  moduleText,
  readAuditAnswer,
  type AuditEntry,
} from './audit-rules';

describe('audit entry display', () => {
  it.each<[string, AuditEntry, { name: string; email: string }, string, string, string]>([
    [
      'a user acting in a branch',
      {
        userId: { name: 'Ada', email: 'ada@shop.ng' },
        module: 'inventory',
        branch: { branchName: 'Ikeja' },
        ipAddress: '10.0.0.7',
      },
      { name: 'Ada', email: 'ada@shop.ng' },
      'Inventory',
      'Ikeja',
      '10.0.0.7',
    ],
    [
      'the system, with no branch',
      { module: 'sales', branch: { branchName: 'N/A' } },
      { name: 'System', email: '' },
      'Sales',
      '—',
      '—',
    ],
    [
      'a user without a name or e-mail, an empty branch object',
      { userId: {}, module: '', branch: {}, ipAddress: '' },
      { name: 'System', email: '' },
      '',
      '—',
      '—',
    ],
    [
      'a null user and branch; the module keeps its other letters',
      { userId: null, branch: null, module: 'staffAccess' },
      { name: 'System', email: '' },
      'StaffAccess',
      '—',
      '—',
    ],
  ])('%s', (_name, entry, actor, module, branch, ip) => {
    expect(actorOf(entry)).toEqual(actor);
    expect(moduleText(entry)).toBe(module);
    expect(branchText(entry)).toBe(branch);
    expect(ipText(entry)).toBe(ip);
  });

  it.each<[unknown, number, { rows: number; meta: object }]>([
    [
      { data: [{}, {}, {}], meta: { total: 43, page: 3, lastPage: 3, limit: 20 } },
      20,
      { rows: 3, meta: { total: 43, page: 3, lastPage: 3, limit: 20 } },
    ],
    [{ data: [{}] }, 50, { rows: 1, meta: { total: 0, page: 1, lastPage: 1, limit: 50 } }],
    [{ meta: { total: 5 } }, 20, { rows: 0, meta: { total: 5, page: 1, lastPage: 1, limit: 20 } }],
    [[{}], 10, { rows: 0, meta: { total: 0, page: 1, lastPage: 1, limit: 10 } }],
    [null, 10, { rows: 0, meta: { total: 0, page: 1, lastPage: 1, limit: 10 } }],
  ])('answer %j at %d rows per page', (body, limit, want) => {
    const got = readAuditAnswer(body, limit);
    expect({ rows: got.rows.length, meta: got.meta }).toEqual(want);
  });
});
