import { AxiosError, AxiosHeaders } from 'axios';
import { describe, expect, it } from 'vitest';
import type { Customer } from '@/core/records/customers/customer';
import type { Sale } from '@/core/records/sales/sale';
import {
  DELETE_FAILED_TEXT,
  DELETE_HAS_SALES_TEXT,
  capitalisedWords,
  contactParts,
  customerActions,
  customerIdOfTab,
  customerListQuery,
  customerTab,
  deleteFailureText,
  detailStatusBadge,
  listStatusBadge,
  locationText,
  receiptNumber,
  saleItemsCell,
} from './customer-rules';

function refused(status: number, data: unknown) {
  return new AxiosError('refused', 'ERR_BAD_REQUEST', undefined, undefined, {
    status,
    statusText: String(status),
    data,
    headers: {},
    config: { headers: new AxiosHeaders() },
  });
}

describe('customers list rules', () => {
  it.each<[[number, number, string, string], Record<string, unknown>]>([
    [[1, 20, '', ''], { page: 1, limit: 20 }],
    [[2, 50, 'ada', ''], { page: 2, limit: 50, search: 'ada' }],
    [[1, 20, '', 'ARCHIVED'], { page: 1, limit: 20, status: 'ARCHIVED' }],
  ])('asks for %j as %j', (args, expected) => {
    expect(customerListQuery(...args)).toEqual(expected);
  });

  it.each<[Customer, string]>([
    [{ city: 'Ikeja', state: 'Lagos' }, 'Ikeja, Lagos'],
    [{ city: '', state: 'Lagos' }, 'Lagos'],
    [{ city: 'Aba' }, 'Aba'],
    [{ city: '  ', state: '' }, '—'],
    [{}, '—'],
  ])('places %j at %s', (c, text) => {
    expect(locationText(c)).toBe(text);
  });

  it.each<[string, Customer, boolean, string[]]>([
    [
      'an active customer for a manager',
      { status: 'ACTIVE' },
      true,
      ['view', 'edit', 'archive', 'delete'],
    ],
    [
      'an archived customer for a manager',
      { status: 'ARCHIVED' },
      true,
      ['view', 'edit', 'delete'],
    ],
    [
      'an inactive customer for a manager',
      { status: 'INACTIVE' },
      true,
      ['view', 'edit', 'archive', 'delete'],
    ],
    ['any customer without manage_customers', { status: 'ACTIVE' }, false, ['view']],
  ])('%s offers %j', (_, c, canManage, actions) => {
    expect(customerActions(c, canManage)).toEqual(actions);
  });

  it.each<[unknown, [string, string]]>([
    ['ACTIVE', ['Active', 'badge badge-success']],
    ['INACTIVE', ['Inactive', 'badge badge-warning']],
    ['ARCHIVED', ['Archived', 'badge badge-info']],
    ['BLOCKED', ['BLOCKED', 'badge badge-info']],
  ])('lists the status %s as %j', (status, [text, className]) => {
    expect(listStatusBadge(status)).toEqual({ text, className });
  });

  it.each<[unknown, [string, string]]>([
    ['INACTIVE', ['INACTIVE', 'badge badge-warning']],
    ['', ['ACTIVE', 'badge badge-success']],
    [undefined, ['ACTIVE', 'badge badge-success']],
    ['BLOCKED', ['BLOCKED', 'badge badge-info']],
  ])('heads the detail of a %s customer with %j', (status, [text, className]) => {
    expect(detailStatusBadge(status)).toEqual({ text, className });
  });

  it.each<[string, unknown, string]>([
    ['a customer with sales', refused(409, { message: 'Conflict' }), DELETE_HAS_SALES_TEXT],
    ['another refusal with a message', refused(403, { message: 'Not allowed' }), 'Not allowed'],
    ['a refusal without one', refused(500, {}), DELETE_FAILED_TEXT],
    ['no connection', new AxiosError('Network Error', 'ERR_NETWORK'), DELETE_FAILED_TEXT],
  ])('explains a failed delete of %s', (_, err, text) => {
    expect(deleteFailureText(err)).toBe(text);
  });

  it('opens the detail tab with the name and reads it back', () => {
    expect(customerTab({ _id: 'c1', name: 'Ada Obi' })).toEqual({
      id: 'customer_detail:c1',
      title: 'Ada Obi',
      params: { customerId: 'c1', customerName: 'Ada Obi' },
    });
    expect(customerTab({ name: 'no id' })).toBeNull();
    expect(customerIdOfTab('customer_detail:c1', { customerId: 'c1' })).toBe('c1');
    expect(customerIdOfTab('customer_detail:c2', {})).toBe('c2');
  });
});

describe('customer detail rules', () => {
  it('lists the contacts that are present', () => {
    expect(
      contactParts({
        phone: '0803',
        email: '',
        address: '4 Allen Ave',
        city: 'Ikeja',
        state: 'Lagos',
      }),
    ).toEqual([
      { kind: 'phone', text: '0803' },
      { kind: 'place', text: '4 Allen Ave, Ikeja, Lagos' },
    ]);
    expect(contactParts({})).toEqual([]);
  });

  it.each<[string, Sale, { text: string; title: string }]>([
    [
      'three items',
      { items: [{ itemId: { name: 'Rice' }, name: 'old' }, { name: 'Oil' }, {}] },
      { text: 'Rice +2 more', title: 'Rice, Oil, Item' },
    ],
    ['one item', { items: [{ name: 'Milo' }] }, { text: 'Milo', title: 'Milo' }],
    ['no items', { items: [] }, { text: '—', title: '' }],
    ['items missing', {}, { text: '—', title: '' }],
  ])('shows %s', (_, sale, cell) => {
    expect(saleItemsCell(sale)).toEqual(cell);
  });

  it.each<[Sale, string]>([
    [{ invoiceNo: 'INV-7', _id: 'x' }, 'INV-7'],
    [{ _id: '65f0c2a1b3d4e5f6a7b8c9d0' }, 'A7B8C9D0'],
  ])('numbers %j as %s', (sale, text) => {
    expect(receiptNumber(sale)).toBe(text);
  });

  it.each([
    ['cash', 'Cash'],
    ['family_wallet', 'Family_wallet'],
    ['bank transfer', 'Bank Transfer'],
    [undefined, ''],
  ])('writes the method %s as %s', (method, text) => {
    expect(capitalisedWords(method)).toBe(text);
  });
});
