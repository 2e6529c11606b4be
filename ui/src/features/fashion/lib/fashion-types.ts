// The fashion module's records as the service sends and takes them. Money is
// naira (numbers with at most two decimals), quantities are in the item's own
// unit, in quarter steps.

export const FASHION_CATEGORIES = [
  'fabric',
  'ready-wear',
  'caps',
  'shoes',
  'perfumes',
  'accessories',
  'materials',
  'other',
] as const;
export type FashionCategory = (typeof FASHION_CATEGORIES)[number];

export interface FashionItem {
  _id?: string;
  id?: string;
  name: string;
  category: string;
  unit: string;
  quantity: number;
  buyingPrice?: number;
  sellingPrice?: number;
  status?: 'active' | 'archived';
}

/** The body of adding or editing a stock item. */
export interface FashionItemBody {
  name: string;
  category: string;
  unit: string;
  quantity: number;
  buyingPrice: number;
  sellingPrice: number;
  status?: 'active' | 'archived';
}

export type FashionPaymentMethod = 'cash' | 'transfer' | 'card' | 'partial' | 'debt';

export interface FashionSaleLine {
  inventoryId: string;
  name: string;
  category: string;
  quantity: number;
  unit: string;
  buyingPrice: number;
  sellingPrice: number;
  discount: number;
  amount: number;
  profit: number;
}

export interface FashionSale {
  items: FashionSaleLine[];
  totalAmount: number;
  totalProfit: number;
  totalDiscount: number;
  paymentMethod: FashionPaymentMethod;
  amountPaid?: number;
}

export const ORDER_STATUSES = [
  'order_received',
  'measurement_taken',
  'cutting',
  'sewing',
  'finishing',
  'ready_for_pickup',
  'delivered',
] as const;
export type OrderStatus = (typeof ORDER_STATUSES)[number];

export interface FashionClient {
  _id?: string;
  id?: string;
  name: string;
  phone?: string;
  email?: string;
}

export interface TailoringOrder {
  _id?: string;
  id?: string;
  orderNumber: string;
  customerId?: FashionClient | string | null;
  customerName?: string;
  description?: string;
  status: OrderStatus;
  totalAmount: number;
  deposit?: number;
  balance?: number;
  dueDate?: string | null;
}

/** The body of a new tailoring order; it starts at "Order Received". */
export interface NewOrderBody {
  customerId: string;
  description: string;
  totalAmount: number;
  deposit: number;
  dueDate?: string;
}

export type MeasurementUnit = 'in' | 'cm';

/** A named set of body measurements; `values` keeps the order they were taken in. */
export interface MeasurementRecord {
  _id?: string;
  id?: string;
  customerId?: string;
  name?: string;
  unit?: MeasurementUnit;
  takenOn?: string;
  values?: Record<string, number>;
  measurements?: Record<string, number>;
}

export interface MeasurementBody {
  name: string;
  unit: MeasurementUnit;
  takenOn: string;
  values: Record<string, number>;
}

/** A new client, with their first set of measurements when taken at once. */
export interface NewClientBody {
  name: string;
  phone: string;
  email: string;
  measurements?: MeasurementBody;
}

export interface ClientBody {
  name: string;
  phone: string;
  email: string;
}
