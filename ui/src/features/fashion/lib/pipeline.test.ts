import { describe, expect, it } from 'vitest';
import type { QueuedMutation } from '@/offline/queues/mutation-queue';
import type { TailoringOrder } from './fashion-types';
import {
  BLANK_ORDER_FORM,
  checkNewOrder,
  matchingClients,
  ORDER_FORM_ERRORS,
  orderCustomerName,
  overlayQueuedOrders,
  PIPELINE_CHIPS,
  queuedOrderCard,
  statusLabel,
} from './pipeline';

const order = (over: Partial<TailoringOrder>): TailoringOrder => ({
  _id: 'o1',
  orderNumber: 'ORD-0001',
  status: 'order_received',
  totalAmount: 0,
  ...over,
});

describe('the pipeline stages', () => {
  it('offers every order first, then the stages in pipeline order', () => {
    expect(PIPELINE_CHIPS.map((c) => [c.key, c.label])).toEqual([
      ['', 'All Orders'],
      ['order_received', 'Order Received'],
      ['measurement_taken', 'Measurement Taken'],
      ['cutting', 'Cutting'],
      ['sewing', 'Sewing'],
      ['finishing', 'Finishing'],
      ['ready_for_pickup', 'Ready for Pickup'],
      ['delivered', 'Delivered'],
    ]);
  });

  it.each([
    ['ready_for_pickup', 'Ready for Pickup'],
    ['measurement_taken', 'Measurement Taken'],
    ['archived', 'archived'],
    ['constructor', 'constructor'],
  ])('labels %s as %s', (status, label) => {
    expect(statusLabel(status)).toBe(label);
  });
});

describe("a card's client", () => {
  it.each([
    ['the expanded client', { customerId: { _id: 'c1', name: 'Ngozi Eze' } }, 'Ngozi Eze'],
    [
      'the kept name when the client is not expanded',
      { customerId: 'c1', customerName: 'Bayo' },
      'Bayo',
    ],
    [
      'the kept name when the expanded client has none',
      { customerId: { _id: 'c1', name: '' }, customerName: 'Bayo' },
      'Bayo',
    ],
    ['Guest when neither is known', { customerId: null }, 'Guest'],
  ] as const)('is %s', (_, over, name) => {
    expect(orderCustomerName(order(over))).toBe(name);
  });
});

describe('the new order form', () => {
  const form = {
    ...BLANK_ORDER_FORM,
    customerId: 'c1',
    description: ' Agbada, navy ',
    totalAmount: '45000',
    deposit: '20000.5',
  };

  it.each([
    ['no client', { customerId: '' }, ORDER_FORM_ERRORS.client],
    ['a blank description', { description: '   ' }, ORDER_FORM_ERRORS.description],
    ['no agreed amount', { totalAmount: '' }, ORDER_FORM_ERRORS.total],
    ['a negative agreed amount', { totalAmount: '-1' }, ORDER_FORM_ERRORS.total],
    ['a negative deposit', { deposit: '-0.01' }, ORDER_FORM_ERRORS.deposit],
    ['a deposit above the amount', { deposit: '45000.01' }, ORDER_FORM_ERRORS.depositOver],
  ])('refuses %s', (_, over, error) => {
    expect(checkNewOrder({ ...form, ...over })).toEqual({ error });
  });

  it.each([
    [
      'with a due date',
      { dueDate: '2027-01-10' },
      { totalAmount: 45000, deposit: 20000.5, dueDate: '2027-01-10' },
    ],
    ['an empty deposit as 0', { deposit: '' }, { totalAmount: 45000, deposit: 0 }],
    ['a deposit of the whole amount', { deposit: '45000' }, { totalAmount: 45000, deposit: 45000 }],
  ])('builds the body %s', (_, over, amounts) => {
    expect(checkNewOrder({ ...form, ...over })).toEqual({
      body: { customerId: 'c1', description: 'Agbada, navy', ...amounts },
    });
  });
});

describe('queued changes on the board', () => {
  const client = { _id: 'c1', name: 'Ngozi Eze', phone: '0803' };
  const body = { customerId: 'c1', description: 'Kaftan', totalAmount: 30000, deposit: 10000 };
  const card = queuedOrderCard(body, client, 1765900000000);
  const queued = (operation: string, displaySnapshot: Record<string, unknown>) =>
    ({ feature: 'fashion', operation, displaySnapshot }) as QueuedMutation;

  it('shows a new order with an offline number at the first stage', () => {
    expect(card).toMatchObject({
      orderNumber: 'OFF-1765900000000',
      status: 'order_received',
      totalAmount: 30000,
      balance: 20000,
    });
    expect(orderCustomerName(card)).toBe('Ngozi Eze');
  });

  const loaded = [order({ _id: 'o1', status: 'cutting' }), order({ _id: 'o2', status: 'sewing' })];
  const changes = [
    queued('update_order_status', { orderId: 'o1', status: 'sewing' }),
    queued('create_order', { ...card }),
    queued('update_order_status', { orderId: 'o1', status: 'finishing' }),
    queued('create_sale', { transactionNo: 'OFF-1' }),
  ];

  it.each([
    ['', ['OFF-1765900000000:order_received', 'o1:finishing', 'o2:sewing']],
    ['order_received', ['OFF-1765900000000:order_received', 'o1:finishing', 'o2:sewing']],
    ['cutting', ['o1:finishing', 'o2:sewing']],
  ])(
    'with the chip "%s" lays new orders first and the last stage change over its order',
    (chip, shown) => {
      expect(overlayQueuedOrders(loaded, changes, chip).map((o) => `${o._id}:${o.status}`)).toEqual(
        shown,
      );
    },
  );
});

describe('the client picker', () => {
  const clients = [
    { _id: 'c1', name: 'Ngozi Eze', phone: '08031234567' },
    { _id: 'c2', name: 'Bayo Ade', email: 'bayo@example.ng' },
  ];
  it.each([
    ['', ['c1', 'c2']],
    ['ngozi', ['c1']],
    ['0803', ['c1']],
    ['EXAMPLE', ['c2']],
    ['zz', []],
  ])('"%s" matches %j', (text, ids) => {
    expect(matchingClients(clients, text).map((c) => c._id)).toEqual(ids);
  });
});
