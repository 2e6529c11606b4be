// The fashion service: the module's requests to the service's `/fashion`
// resources, each returning the answer body. Writes carry the mutation queue's
// idempotency key, so a replayed change is performed once.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '@/core/api/api-client';
import type {
  ClientBody,
  FashionItemBody,
  FashionSale,
  MeasurementBody,
  NewClientBody,
  NewOrderBody,
  OrderStatus,
} from '../lib/fashion-types';

const quiet = { suppressToast: true } as const;
const one = (base: string, id: string) => `${base}/${encodeURIComponent(id)}`;

/** Method and path of every write, as the mutation queue records them. */
export const fashionPaths = {
  inventory: '/fashion/inventory',
  item: (id: string) => one('/fashion/inventory', id),
  sales: '/fashion/sales',
  orders: '/fashion/orders',
  orderStatus: (id: string) => `${one('/fashion/orders', id)}/status`,
  customers: '/fashion/customers',
  customer: (id: string) => one('/fashion/customers', id),
  measurements: '/fashion/measurements',
  measurement: (id: string) => one('/fashion/measurements', id),
  customerMeasurements: (customerId: string) => one('/fashion/measurements/customer', customerId),
};

function keyed(idempotencyKey: string): AxiosRequestConfig {
  return { ...quiet, headers: { 'Idempotency-Key': idempotencyKey } };
}

type Query = Record<string, string | number | undefined>;

export async function getInventory(query: Query): Promise<unknown> {
  return (await apiClient.get(fashionPaths.inventory, { ...quiet, params: query })).data;
}

export async function createInventoryItem(body: FashionItemBody, key: string): Promise<unknown> {
  return (await apiClient.post(fashionPaths.inventory, body, keyed(key))).data;
}

export async function updateInventoryItem(
  id: string,
  body: Partial<FashionItemBody>,
  key: string,
): Promise<unknown> {
  return (await apiClient.patch(fashionPaths.item(id), body, keyed(key))).data;
}

export async function createSale(sale: FashionSale, key: string): Promise<unknown> {
  return (await apiClient.post(fashionPaths.sales, sale, keyed(key))).data;
}

export async function getOrders(query: { status?: string }): Promise<unknown> {
  return (await apiClient.get(fashionPaths.orders, { ...quiet, params: query })).data;
}

export async function createOrder(body: NewOrderBody, key: string): Promise<unknown> {
  return (await apiClient.post(fashionPaths.orders, body, keyed(key))).data;
}

export async function updateOrderStatus(
  orderId: string,
  status: OrderStatus,
  key: string,
): Promise<unknown> {
  return (await apiClient.patch(fashionPaths.orderStatus(orderId), { status }, keyed(key))).data;
}

export async function getCustomers(query: { search?: string }): Promise<unknown> {
  return (await apiClient.get(fashionPaths.customers, { ...quiet, params: query })).data;
}

export async function createCustomer(body: NewClientBody, key: string): Promise<unknown> {
  return (await apiClient.post(fashionPaths.customers, body, keyed(key))).data;
}

export async function updateCustomer(id: string, body: ClientBody, key: string): Promise<unknown> {
  return (await apiClient.patch(fashionPaths.customer(id), body, keyed(key))).data;
}

export async function getMeasurements(customerId: string): Promise<unknown> {
  return (await apiClient.get(fashionPaths.customerMeasurements(customerId), quiet)).data;
}

export async function createMeasurements(
  customerId: string,
  body: MeasurementBody,
  key: string,
): Promise<unknown> {
  return (await apiClient.post(fashionPaths.measurements, { customerId, ...body }, keyed(key)))
    .data;
}

export async function updateMeasurements(
  id: string,
  body: MeasurementBody,
  key: string,
): Promise<unknown> {
  return (await apiClient.patch(fashionPaths.measurement(id), body, keyed(key))).data;
}
