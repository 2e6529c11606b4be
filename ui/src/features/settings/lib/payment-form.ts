// The payment methods: the add form's rules and how a method reads in the list.

import type { Bank } from '@/core/reference/bank-service';

export type { Bank };

export type PaymentKind =
  'nigerian_bank' | 'international_bank' | 'tag_payment' | 'wallet' | 'custom';

export interface PaymentMethod {
  _id: string;
  type: string;
  label?: string;
  currency: string;
  isDefault: boolean;
  fields: Record<string, string>;
}

export interface NewPaymentMethod {
  type: PaymentKind;
  currency: string;
  isDefault: boolean;
  fields: Record<string, string>;
}

export const PAYMENT_KINDS: { value: PaymentKind; label: string }[] = [
  { value: 'nigerian_bank', label: 'Nigerian Bank' },
  { value: 'international_bank', label: 'International Bank' },
  { value: 'tag_payment', label: 'Tag Payment (e.g. Opay/Moniepoint tag)' },
  { value: 'wallet', label: 'Crypto Wallet' },
  { value: 'custom', label: 'Custom Instruction' },
];

export interface PaymentForm {
  type: PaymentKind;
  currency: string;
  isDefault: boolean;
  fields: Record<string, string>;
}

export const initialPaymentForm = (): PaymentForm => ({
  type: 'nigerian_bank',
  currency: 'NGN',
  isDefault: false,
  fields: {},
});

/** A new kind starts with no details: another kind's bank or number must not carry over. */
export function withKind(form: PaymentForm, type: PaymentKind): PaymentForm {
  return { ...form, type, fields: {} };
}

export function withCurrency(form: PaymentForm, typed: string): PaymentForm {
  return { ...form, currency: typed.toUpperCase() };
}

/** One detail typed in; a free-text member is kept as typed. */
export function withField(form: PaymentForm, name: string, value: string): PaymentForm {
  return { ...form, fields: { ...form.fields, [name]: value } };
}

/**
 * The bank chosen. A name resolved for the earlier bank belongs to another
 * account, so it is dropped.
 */
export function withBank(form: PaymentForm, bank: Bank | undefined): PaymentForm {
  const fields = { ...form.fields };
  delete fields.accountName;
  if (bank) {
    fields.bankCode = bank.code;
    fields.bankName = bank.name;
  } else {
    delete fields.bankCode;
    delete fields.bankName;
  }
  return { ...form, fields };
}

/** The account number as typed: digits only, ten at most; a changed number drops the resolved name. */
export function withAccountNumber(form: PaymentForm, typed: string): PaymentForm {
  const digits = typed.replace(/\D/g, '').slice(0, 10);
  const fields: Record<string, string> = { ...form.fields, accountNumber: digits };
  if (digits !== (form.fields.accountNumber ?? '')) delete fields.accountName;
  return { ...form, fields };
}

/** The (number, bank) to resolve, or null while the form does not name a whole account. */
export function accountToResolve(
  form: PaymentForm,
): { accountNumber: string; bankCode: string } | null {
  const { bankCode, accountNumber } = form.fields;
  if (form.type !== 'nigerian_bank' || !bankCode || !accountNumber || accountNumber.length !== 10) {
    return null;
  }
  return { accountNumber, bankCode };
}

/** What `create` sends: only the details the user or the lookups filled in. */
export function paymentToSend(form: PaymentForm): NewPaymentMethod {
  const fields: Record<string, string> = {};
  for (const [k, v] of Object.entries(form.fields)) if (v !== '') fields[k] = v;
  return { type: form.type, currency: form.currency, isDefault: form.isDefault, fields };
}

/** The list line of a method, ending with its currency in brackets. */
export function methodLine(m: PaymentMethod): string {
  const f = m.fields ?? {};
  const v = (k: string) => f[k] ?? '';
  let text: string;
  switch (m.type) {
    case 'nigerian_bank':
      text = `${v('bankName')} · ${v('accountNumber')} · ${v('accountName')}`;
      break;
    case 'international_bank':
      text = `${v('bankName')} · ${v('iban') || v('swiftCode')}`;
      break;
    case 'tag_payment':
      text = `${v('appName')} · @${v('tagName')}`;
      break;
    case 'wallet':
      text = `${v('network')} · ${v('walletAddress')}`;
      break;
    default:
      text = v('instruction');
  }
  return `${text} (${m.currency})`;
}

/** The list from `getAll`: the body's `data`, or the body itself, or nothing. */
export function unwrapList(body: unknown): PaymentMethod[] {
  if (Array.isArray(body)) return body as PaymentMethod[];
  const data = (body as { data?: unknown } | null)?.data;
  return Array.isArray(data) ? (data as PaymentMethod[]) : [];
}
