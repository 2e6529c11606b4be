// The tailoring orders pipeline: its stages and labels, how a card names its
// client, the new-order form's checks, and how queued changes show on the board
// until they reach the service.

import { recordId } from '@/core/api/envelope';
import { presentAmount, roundNaira, toKobo } from '@/core/money/money';
import type { QueuedMutation } from '@/offline/queues/mutation-queue';
import {
  ORDER_STATUSES,
  type FashionClient,
  type NewOrderBody,
  type OrderStatus,
  type TailoringOrder,
} from './fashion-types';

export const ORDER_STATUS_LABELS: Record<OrderStatus, string> = {
  order_received: 'Order Received',
  measurement_taken: 'Measurement Taken',
  cutting: 'Cutting',
  sewing: 'Sewing',
  finishing: 'Finishing',
  ready_for_pickup: 'Ready for Pickup',
  delivered: 'Delivered',
};

/** The filter chips: every order first, then each stage in pipeline order. */
export const PIPELINE_CHIPS: readonly { key: '' | OrderStatus; label: string }[] = [
  { key: '', label: 'All Orders' },
  ...ORDER_STATUSES.map((key) => ({ key, label: ORDER_STATUS_LABELS[key] })),
];

/** The label of a stage; a status this screen does not know shows as sent. */
export function statusLabel(status: string): string {
  return Object.prototype.hasOwnProperty.call(ORDER_STATUS_LABELS, status)
    ? ORDER_STATUS_LABELS[status as OrderStatus]
    : status;
}

/** The client a card names: the expanded client's name, else the name kept on the order. */
export function orderCustomerName(order: TailoringOrder): string {
  const client = order.customerId;
  if (client && typeof client === 'object' && client.name) return client.name;
  return order.customerName || 'Guest';
}

/** An order shown from the queue, not yet known to the service. */
export type BoardOrder = TailoringOrder & { _pendingSync?: boolean };

/** The board's orders with one order's stage changed. */
export function withOrderStatus(
  orders: readonly BoardOrder[],
  orderId: string,
  status: OrderStatus,
): BoardOrder[] {
  return orders.map((o) => (recordId(o) === orderId ? { ...o, status } : o));
}

export const CREATE_ORDER = 'create_order';
export const UPDATE_ORDER_STATUS = 'update_order_status';
export const OFFLINE_ORDER_PREFIX = 'OFF-';

/**
 * The board as it should look with the queued fashion changes applied: new
 * orders first (newest first, when the chip shows their stage), then the
 * loaded orders with their queued stage changes, the last one winning.
 */
export function overlayQueuedOrders(
  orders: readonly BoardOrder[],
  queued: readonly QueuedMutation[],
  chip: string,
): BoardOrder[] {
  const created: BoardOrder[] = [];
  const stages = new Map<string, OrderStatus>();
  for (const m of queued) {
    if (m.operation === CREATE_ORDER) {
      const card = m.displaySnapshot as unknown as TailoringOrder;
      if (chip === '' || card.status === chip) created.unshift({ ...card, _pendingSync: true });
    } else if (m.operation === UPDATE_ORDER_STATUS) {
      const { orderId, status } = m.displaySnapshot as { orderId?: string; status?: OrderStatus };
      if (orderId && status) stages.set(orderId, status);
    }
  }
  const shown = new Set(created.map((o) => recordId(o)));
  const rest = orders
    .filter((o) => !shown.has(recordId(o)))
    .map((o) => {
      const id = recordId(o);
      const status = id === undefined ? undefined : stages.get(id);
      return status && status !== o.status ? { ...o, status } : o;
    });
  return [...created, ...rest];
}

export interface NewOrderForm {
  customerId: string;
  description: string;
  totalAmount: string;
  deposit: string;
  dueDate: string;
}

export const BLANK_ORDER_FORM: NewOrderForm = {
  customerId: '',
  description: '',
  totalAmount: '',
  deposit: '',
  dueDate: '',
};

export const ORDER_FORM_ERRORS = {
  client: 'Choose a client.',
  description: 'Enter a description of the work.',
  total: 'Agreed amount must be 0 or more.',
  deposit: 'Deposit must be 0 or more.',
  depositOver: 'Deposit cannot be more than the agreed amount.',
} as const;

/** The body of a new order, or the first thing wrong with the form. An empty deposit is 0. */
export function checkNewOrder(
  form: NewOrderForm,
): { body: NewOrderBody; error?: undefined } | { error: string } {
  if (!form.customerId) return { error: ORDER_FORM_ERRORS.client };
  const description = form.description.trim();
  if (!description) return { error: ORDER_FORM_ERRORS.description };
  const total = presentAmount(form.totalAmount.trim());
  if (total === undefined || total < 0) return { error: ORDER_FORM_ERRORS.total };
  const deposit = form.deposit.trim() === '' ? 0 : presentAmount(form.deposit.trim());
  if (deposit === undefined || deposit < 0) return { error: ORDER_FORM_ERRORS.deposit };
  if (toKobo(deposit) > toKobo(total)) return { error: ORDER_FORM_ERRORS.depositOver };
  const body: NewOrderBody = {
    customerId: form.customerId,
    description,
    totalAmount: roundNaira(total),
    deposit: roundNaira(deposit),
  };
  if (form.dueDate) body.dueDate = form.dueDate;
  return { body };
}

/** The card a queued new order shows until the service numbers it. */
export function queuedOrderCard(
  body: NewOrderBody,
  client: FashionClient | undefined,
  now: number,
): TailoringOrder {
  const number = `${OFFLINE_ORDER_PREFIX}${now}`;
  return {
    _id: number,
    orderNumber: number,
    customerId: client
      ? { _id: body.customerId, name: client.name, phone: client.phone, email: client.email }
      : body.customerId,
    ...(client ? { customerName: client.name } : {}),
    description: body.description,
    status: 'order_received',
    totalAmount: body.totalAmount,
    deposit: body.deposit,
    balance: roundNaira(body.totalAmount - body.deposit),
    dueDate: body.dueDate ?? null,
  };
}

/** Clients whose name, phone or email holds the text, any case. */
export function matchingClients(clients: readonly FashionClient[], text: string): FashionClient[] {
  const needle = text.trim().toLowerCase();
  if (!needle) return [...clients];
  return clients.filter((c) =>
    [c.name, c.phone, c.email].some((v) => (v ?? '').toLowerCase().includes(needle)),
  );
}
