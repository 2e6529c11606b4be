// The fashion sale as the checkout sends it: each line's amount and profit,
// the totals, and how it is paid. Sums are taken in kobo, as the service does.
import { fromKobo, lineKobo, toKobo } from '@/core/money/money';
import { lineAmountKobo, typedAmount, type FashionCartLine } from './fashion-cart';
import type { FashionPaymentMethod, FashionSale, FashionSaleLine } from './fashion-types';

export const FASHION_PAYMENT_METHODS: readonly { value: FashionPaymentMethod; label: string }[] = [
  { value: 'cash', label: 'Cash' },
  { value: 'transfer', label: 'Bank Transfer' },
  { value: 'card', label: 'POS Card' },
  { value: 'partial', label: 'Partial Payment' },
  { value: 'debt', label: 'Debt / Credit' },
];

interface PricedLine {
  line: FashionSaleLine;
  amountKobo: number;
  profitKobo: number;
}

function priced(line: FashionCartLine): PricedLine {
  const amountKobo = lineAmountKobo(line);
  const profitKobo = amountKobo - lineKobo(line.buyingPrice, line.quantity);
  return {
    line: {
      inventoryId: line.inventoryId,
      name: line.name,
      category: line.category,
      quantity: line.quantity,
      unit: line.unit,
      buyingPrice: line.buyingPrice,
      sellingPrice: line.sellingPrice,
      discount: line.discount || 0,
      amount: fromKobo(amountKobo),
      profit: fromKobo(profitKobo),
    },
    amountKobo,
    profitKobo,
  };
}

/** The sale of the cart; `amountPaid` (the typed amount, 0 when empty) only for a part payment. */
export function buildFashionSale(
  lines: readonly FashionCartLine[],
  paymentMethod: FashionPaymentMethod,
  amountReceivedText: string,
): FashionSale {
  const all = lines.map(priced);
  const sum = (pick: (p: PricedLine) => number) => all.reduce((total, p) => total + pick(p), 0);
  const sale: FashionSale = {
    items: all.map((p) => p.line),
    totalAmount: fromKobo(
      Math.max(
        0,
        sum((p) => p.amountKobo),
      ),
    ),
    totalProfit: fromKobo(sum((p) => p.profitKobo)),
    totalDiscount: fromKobo(sum((p) => toKobo(p.line.discount))),
    paymentMethod,
  };
  if (paymentMethod === 'partial') sale.amountPaid = typedAmount(amountReceivedText);
  return sale;
}

/** How a queued sale shows until it is sent: the sale under a provisional number. */
export function offlineSaleSnapshot(
  sale: FashionSale,
  now: number,
): FashionSale & { transactionNo: string } {
  return { ...sale, transactionNo: `OFF-${now}` };
}
