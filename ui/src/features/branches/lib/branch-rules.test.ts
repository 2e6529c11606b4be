import { describe, expect, it } from 'vitest';
import type { Branch } from '@/core/reference/branch-service';
import {
  BLANK_BRANCH_FORM,
  branchStatusBadge,
  branchTab,
  branchTitle,
  branchToForm,
  capitalised,
  cellText,
  customerText,
  readBranch,
  readMetrics,
  readPaged,
  receiptNumber,
  roleLabel,
  staffOfBranch,
  staffStatusBadge,
  tabBranchId,
  type BranchSale,
} from './branch-rules';

describe('branch form', () => {
  it.each<[string, Branch | null, Record<string, string>]>([
    [
      'a new branch starts with five empty fields',
      null,
      { branchName: '', location: '', address: '', email: '', phone: '' },
    ],
    [
      'an edited branch fills what it has and leaves the rest empty',
      { _id: 'b1', branchName: 'Ikeja', location: 'Lagos', status: 'active', phone: undefined },
      { branchName: 'Ikeja', location: 'Lagos', address: '', email: '', phone: '' },
    ],
    [
      'fields that are not text are not carried into the form',
      {
        _id: 'b2',
        branchName: 'Wuse',
        location: null,
        address: { line: 1 },
        email: 'w@x.ng',
      } as unknown as Branch,
      { branchName: 'Wuse', location: '', address: '', email: 'w@x.ng', phone: '' },
    ],
  ])('%s', (_name, branch, form) => {
    expect(branch ? branchToForm(branch) : { ...BLANK_BRANCH_FORM }).toEqual(form);
    // Exactly the five fields go to the service, nothing of the record besides.
    expect(Object.keys(branchToForm(branch))).toEqual([
      'branchName',
      'location',
      'address',
      'email',
      'phone',
    ]);
  });
});

describe('badges and cells', () => {
  it.each<[unknown, string, string, string, string]>([
    // status, branch variant, branch text, staff variant, staff text
    [undefined, 'success', 'active', 'warning', 'active'],
    ['', 'success', 'active', 'warning', 'active'],
    ['active', 'success', 'active', 'success', 'active'],
    ['suspended', 'warning', 'suspended', 'warning', 'suspended'],
    ['inactive', 'success', 'inactive', 'warning', 'inactive'],
  ])('status %j', (status, bVariant, bText, sVariant, sText) => {
    expect(branchStatusBadge(status)).toEqual({ variant: bVariant, text: bText });
    expect(staffStatusBadge(status)).toEqual({ variant: sVariant, text: sText });
  });

  it.each<[unknown, string]>([
    [undefined, '—'],
    ['', '—'],
    [null, '—'],
    ['0803 000 0000', '0803 000 0000'],
  ])('cell %j reads %j', (value, shown) => {
    expect(cellText(value)).toBe(shown);
  });
});

describe('detail tab', () => {
  it('opens a branch by its id with its name as title and parameters', () => {
    expect(branchTab({ _id: 'b1', branchName: 'Ikeja' })).toEqual({
      id: 'branch_detail:b1',
      title: 'Ikeja',
      params: { branchId: 'b1', branchName: 'Ikeja' },
    });
    // An answer with `id` and `name` reads the same.
    expect(branchTab({ id: 'b2', name: 'Wuse' })?.params).toEqual({
      branchId: 'b2',
      branchName: 'Wuse',
    });
    expect(branchTab({ branchName: 'No id' })).toBeNull();
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['branch_detail:b9', { branchId: 'b1' }, 'b1'],
    ['branch_detail:b9', {}, 'b9'],
    ['branches', {}, ''],
  ])('tab %s with %j shows branch %j', (tabId, params, id) => {
    expect(tabBranchId(tabId, params)).toBe(id);
  });

  it.each<[Branch | null, Record<string, unknown>, string]>([
    [{ branchName: 'Loaded' }, { branchName: 'Param' }, 'Loaded'],
    [null, { branchName: 'Param' }, 'Param'],
    [{ location: 'x' }, { branchName: 'Param' }, 'Param'],
    [null, {}, 'Branch'],
  ])('title of %j with %j is %j', (record, params, title) => {
    expect(branchTitle(record, params)).toBe(title);
  });

  it.each<[unknown, Branch | null]>([
    [{ data: { _id: 'b1', branchName: 'A' } }, { _id: 'b1', branchName: 'A' }],
    [
      { _id: 'b1', branchName: 'A' },
      { _id: 'b1', branchName: 'A' },
    ],
    [null, null],
    ['', null],
    [[{ _id: 'b1' }], null],
  ])('record of %j', (body, record) => {
    expect(readBranch(body)).toEqual(record);
  });
});

describe('staff of a branch', () => {
  const users = [
    { _id: 'u1', name: 'No branch' },
    { _id: 'u2', name: 'Empty branch', branchId: '' },
    { _id: 'u3', name: 'Null branch', branchId: null },
    { _id: 'u4', name: 'Here by id', branchId: 'b1' },
    { _id: 'u5', name: 'Elsewhere by id', branchId: 'b2' },
    { _id: 'u6', name: 'Here embedded', branchId: { _id: 'b1', branchName: 'Ikeja' } },
    { _id: 'u7', name: 'Elsewhere embedded', branchId: { _id: 'b2' } },
    { _id: 'u8', name: 'Numeric id', branchId: 7 },
    { _id: 'u9', name: 'Numeric embedded', branchId: { _id: 7 } },
  ];

  it.each<[string, unknown, string[]]>([
    [
      'b1',
      { data: users },
      ['No branch', 'Empty branch', 'Null branch', 'Here by id', 'Here embedded'],
    ],
    // Ids are compared as text, whichever form they come in.
    ['7', users, ['No branch', 'Empty branch', 'Null branch', 'Numeric id', 'Numeric embedded']],
    ['b1', { message: 'no list' }, []],
  ])('branch %s lists the unassigned and its own', (branch, body, names) => {
    expect(staffOfBranch(body, branch).map((u) => u.name)).toEqual(names);
  });

  it.each<[unknown, string]>([
    ['SHOP_ATTENDANT', 'Shop Attendant'],
    ['BRANCH_MANAGER', 'Branch Manager'],
    ['BUSINESS_OWNER', 'Business Owner'],
    ['cashier', 'Cashier'],
    [undefined, ''],
  ])('role %j reads %j', (role, label) => {
    expect(roleLabel(role)).toBe(label);
  });
});

describe('sales rows', () => {
  it.each<[BranchSale, string, string]>([
    [{ _id: '65f1a2b3c4d5e6f7a8b9c0d1', invoiceNo: 'INV-0042' }, 'INV-0042', 'INV-0042'],
    [{ _id: '65f1a2b3c4d5e6f7a8b9c0d1' }, 'A8B9C0D1', '—'],
    [{ _id: 'abc', invoiceNo: '' }, 'ABC', '—'],
    [{ id: 'sale-xyz-12345678' }, '12345678', '—'],
  ])('receipt of %j: %s in the list, %s under recent sales', (sale, listed, recent) => {
    expect(receiptNumber(sale, 'id')).toBe(listed);
    expect(receiptNumber(sale, 'dash')).toBe(recent);
  });

  it.each<[BranchSale, string, string]>([
    [{ customerName: 'Ada', paymentMethod: 'cash' }, 'Ada', 'Cash'],
    [{ customerName: '', paymentMethod: 'bank' }, 'Walk-in', 'Bank'],
    [{}, 'Walk-in', ''],
  ])('customer and payment of %j', (sale, customer, payment) => {
    expect(customerText(sale)).toBe(customer);
    expect(capitalised(sale.paymentMethod)).toBe(payment);
  });

  it.each<[unknown, number, { rows: number; meta: object }]>([
    [
      { data: [{}, {}], meta: { total: 42, page: 2, lastPage: 3, limit: 20 } },
      20,
      { rows: 2, meta: { total: 42, page: 2, lastPage: 3, limit: 20 } },
    ],
    [{ data: [{}] }, 50, { rows: 1, meta: { total: 0, page: 1, lastPage: 1, limit: 50 } }],
    [[{}, {}], 20, { rows: 0, meta: { total: 0, page: 1, lastPage: 1, limit: 20 } }],
    [null, 10, { rows: 0, meta: { total: 0, page: 1, lastPage: 1, limit: 10 } }],
  ])('paged answer %j at %d', (body, limit, want) => {
    const got = readPaged(body, limit);
    expect({ rows: got.rows.length, meta: got.meta }).toEqual(want);
  });
});

describe('metrics', () => {
  it('reads missing parts as empty and missing numbers as 0', () => {
    expect(
      readMetrics({
        data: {
          summary: { totalRevenue: '1500.5', totalSales: 3 },
          weeklySales: [{ _id: 'Mon', count: 2 }, { revenue: 900 }],
          topItems: [{ _id: 'Rice', totalQty: 4 }],
        },
      }),
    ).toEqual({
      summary: { totalRevenue: 1500.5, totalProfit: 0, totalSales: 3, staffCount: 0 },
      weeklySales: [
        { day: 'Mon', count: 2, revenue: 0 },
        { day: '', count: 0, revenue: 900 },
      ],
      topItems: [{ name: 'Rice', totalQty: 4, totalRevenue: 0 }],
      recentSales: [],
    });
  });

  it('keeps the order of the arrays as received', () => {
    const days = ['Sun', 'Sat', 'Mon'];
    const m = readMetrics({ weeklySales: days.map((_id) => ({ _id })), summary: {} });
    expect(m?.weeklySales.map((d) => d.day)).toEqual(days);
  });

  it.each<[unknown, boolean]>([
    [null, false],
    [undefined, false],
    ['', false],
    [[], false],
    [{}, true],
    [{ data: null, summary: { staffCount: 2 } }, true],
  ])('an answer %j has metrics: %s', (body, present) => {
    expect(readMetrics(body) !== null).toBe(present);
  });
});
