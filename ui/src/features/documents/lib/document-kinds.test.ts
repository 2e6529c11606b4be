import { describe, expect, it } from 'vitest';
import {
  KINDS,
  amountFromInput,
  documentFromForm,
  filterDocuments,
  newDocumentNumber,
  statusBadgeClass,
} from './document-kinds';

describe('form defaults', () => {
  it.each([
    ['invoice', { client: '', amount: 0, date: '', fourth: '', status: 'Pending' }],
    ['estimate', { client: '', amount: 0, date: '', fourth: '30 days', status: 'Pending' }],
  ] as const)('%s', (kind, defaults) => {
    expect(KINDS[kind].defaults).toEqual(defaults);
  });
});

describe('the amount field', () => {
  it.each([
    ['', 0],
    ['1500', 1500],
    ['2500.5', 2500.5],
    ['abc', 0],
    ['-3', -3],
  ])('%j holds %d', (text, amount) => {
    expect(amountFromInput(text)).toBe(amount);
  });
});

describe('status badges', () => {
  it.each([
    ['Paid', 'badge badge-success'],
    ['Approved', 'badge badge-success'],
    ['Pending', 'badge badge-warning'],
    ['Overdue', 'badge badge-danger'],
    ['Rejected', 'badge badge-danger'],
    ['Draft', 'badge badge-info'],
    [undefined, 'badge badge-info'],
  ])('%s', (status, className) => {
    expect(statusBadgeClass(status)).toBe(className);
  });
});

describe('document numbers', () => {
  const draws = (...values: number[]) => {
    let i = 0;
    return () => values[i++ % values.length]!;
  };

  it.each([
    ['invoice', 0.4242, 'INV-4242'],
    ['estimate', 0.0007, 'EST-7'],
    ['estimate', 0, 'EST-0'],
    ['invoice', 0.99999, 'INV-9999'],
  ] as const)('a %s drawn at %d is %s, without leading zeros', (kind, r, id) => {
    expect(newDocumentNumber(kind, [], () => r)).toBe(id);
  });

  it('draws again when the number is already in the register', () => {
    const existing = [{ id: 'INV-1' }, { id: 'INV-2' }];
    expect(newDocumentNumber('invoice', existing, draws(0.00015, 0.00025, 0.00035))).toBe('INV-3');
  });

  it('never repeats a number even when the draws keep hitting taken ones', () => {
    const existing = [{ id: 'INV-5' }, { id: 'INV-0' }];
    expect(newDocumentNumber('invoice', existing, () => 0.00055)).toBe('INV-1');
  });
});

describe('the record a form makes', () => {
  it.each([
    [
      'invoice',
      { client: 'Ada Stores', amount: 0, date: '2026-12-01', fourth: '2026-12-31', status: 'Paid' },
      {
        id: 'N',
        client: 'Ada Stores',
        amount: 0,
        date: '2026-12-01',
        due: '2026-12-31',
        status: 'Paid',
      },
    ],
    [
      'estimate',
      { client: 'Bayo', amount: 40000, date: '2026-12-02', fourth: '14 days', status: 'Rejected' },
      {
        id: 'N',
        client: 'Bayo',
        amount: 40000,
        date: '2026-12-02',
        validity: '14 days',
        status: 'Rejected',
      },
    ],
  ] as const)('%s', (kind, form, record) => {
    expect(documentFromForm(kind, 'N', form)).toEqual(record);
  });
});

describe('the register search', () => {
  const rows = [
    { id: 'INV-12', client: 'Ada Stores', status: 'Pending' },
    { id: 'INV-7', client: 'Chika & Sons', status: 'Paid' },
    { id: 'INV-120', client: 'Bayo', status: 'Overdue' },
  ];
  it.each([
    ['', ['INV-12', 'INV-7', 'INV-120']],
    ['   ', ['INV-12', 'INV-7', 'INV-120']],
    ['inv-12', ['INV-12', 'INV-120']],
    ['ADA', ['INV-12']],
    ['paid', ['INV-7']],
    ['nobody', []],
  ])('%j keeps %j in register order', (search, ids) => {
    expect(filterDocuments(rows, search).map((d) => d.id)).toEqual(ids);
  });
});
