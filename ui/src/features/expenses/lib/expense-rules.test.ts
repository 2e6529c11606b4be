import { describe, expect, it } from 'vitest';
import { businessToday } from '@/core/business-day';
import {
  buildExpenseBody,
  createdByLabel,
  expenseFormOf,
  expenseListQuery,
  expensesCacheKey,
  expenseTotals,
  newExpenseForm,
  type Expense,
} from './expense-rules';

describe('expense body', () => {
  it.each([
    {
      name: 'an amount typed as 1500 goes as the number 1500',
      form: { amount: '1500', description: 'Fuel' },
      expected: { amount: 1500, description: 'Fuel' },
    },
    {
      name: 'kobo survive the trip',
      form: { amount: '2500.75', description: '' },
      expected: { amount: 2500.75, description: '' },
    },
    {
      name: 'an empty description goes as empty text',
      form: { amount: '10', description: '' },
      expected: { amount: 10, description: '' },
    },
  ])('$name', ({ form, expected }) => {
    const body = buildExpenseBody({ ...newExpenseForm('b1', '2026-12-16'), title: 'T', ...form });
    expect(body).toEqual({
      title: 'T',
      category: 'operations',
      date: '2026-12-16',
      branchId: 'b1',
      ...expected,
    });
    expect(Object.keys(body)).toHaveLength(6);
  });
});

describe('the edit form of a row', () => {
  it.each<{ name: string; row: Expense; expected: Record<string, string> }>([
    {
      name: 'branch as an object preselects its id',
      row: { title: 'Gen', amount: 300, branchId: { _id: 'b7', branchName: 'Yaba' } },
      expected: { branchId: 'b7', amount: '300', category: 'operations' },
    },
    {
      name: 'branch as an id; an ISO time is cut to its day',
      row: { branchId: 'b2', date: '2026-11-30T22:15:00.000Z', category: 'welfare' },
      expected: { branchId: 'b2', date: '2026-11-30', category: 'welfare', title: '' },
    },
    {
      name: 'no date takes the day given, no branch leaves it empty',
      row: {},
      expected: { branchId: '', date: '2026-12-16', amount: '', description: '' },
    },
  ])('$name', ({ row, expected }) => {
    expect(expenseFormOf(row, '2026-12-16')).toMatchObject(expected);
  });
});

describe('running totals', () => {
  it.each<{ name: string; rows: Expense[]; expected: [number, number, number] }>([
    { name: 'no rows', rows: [], expected: [0, 0, 0] },
    {
      name: 'queued rows count; missing amounts count as 0; kobo add exactly',
      rows: [
        { amount: 0.1, category: 'utility', _pendingSync: true },
        { amount: 0.2, category: 'operations' },
        { category: 'operations' },
        { amount: 1000, category: 'marketing' },
      ],
      expected: [1000.3, 0.1, 0.2],
    },
    {
      name: 'Utilities matches any case of utility or utilities; Operations only the exact value',
      rows: [
        { amount: 5, category: 'Utilities' },
        { amount: 7, category: 'UTILITY bills' },
        { amount: 11, category: 'Operations' },
      ],
      expected: [23, 12, 0],
    },
  ])('$name', ({ rows, expected }) => {
    const t = expenseTotals(rows);
    expect([t.total, t.utilities, t.operations]).toEqual(expected);
  });

  it('with the utility filter on, Utilities equals the page total', () => {
    const rows = [
      { amount: 120.5, category: 'utility' },
      { amount: 80, category: 'utility' },
    ];
    expect(expenseTotals(rows).utilities).toBe(expenseTotals(rows).total);
  });
});

describe('list query and cache key', () => {
  it.each([
    [expenseListQuery(3, 20, '', ''), { page: 3, limit: 20 }],
    [
      expenseListQuery(1, 20, 'fuel', 'utility'),
      { page: 1, limit: 20, search: 'fuel', category: 'utility' },
    ],
  ])('%j', (query, expected) => {
    expect(query).toEqual(expected);
  });

  it('keeps empty slots in place', () => {
    expect(expensesCacheKey('', 'fuel', 2, 20)).toBe('expenses::fuel:2:20');
  });
});

describe('the new expense date', () => {
  it.each([
    ['late evening in Lagos is already the next day', '2026-12-15T23:30:00Z', '2026-12-16'],
    ['just before midnight in Lagos', '2026-12-15T22:59:59Z', '2026-12-15'],
    ['new year in Lagos', '2026-12-31T23:00:00Z', '2027-01-01'],
  ])('%s', (_name, at, expected) => {
    expect(newExpenseForm(null, businessToday(new Date(at))).date).toBe(expected);
  });
});

describe('created by', () => {
  it.each<[Expense['createdBy'], string]>([
    [{ name: 'Ngozi' }, 'Ngozi'],
    ['user-id-only', 'System'],
    [undefined, 'System'],
  ])('%j', (createdBy, expected) => {
    expect(createdByLabel({ createdBy })).toBe(expected);
  });
});
