import type { RegistrationBody } from '@/core/session/auth-store';

export const BUSINESS_TYPES = [
  { key: 'POS', label: 'Point of Sale / Retail' },
  { key: 'CORPORATE', label: 'Corporate / Services' },
  { key: 'FASHION', label: 'Fashion & Tailoring' },
] as const;

export type BusinessType = (typeof BUSINESS_TYPES)[number]['key'];

export interface RegistrationForm {
  businessName: string;
  businessEmail: string;
  businessPhone: string;
  businessAddress: string;
  ownerName: string;
  ownerEmail: string;
  /** An invitation's code, or the whole link it came in. */
  referralCode: string;
}

export const EMPTY_REGISTRATION: RegistrationForm = {
  businessName: '',
  businessEmail: '',
  businessPhone: '',
  businessAddress: '',
  ownerName: '',
  ownerEmail: '',
  referralCode: '',
};

/** The code of an invitation link that opened this window (`?ref=<code>`), else empty. */
export function referralFromAddress(search: string): string {
  return new URLSearchParams(search).get('ref') ?? '';
}

export const MISSING_FIELDS_TEXT = 'Please fill in all required fields.';

const REQUIRED: ReadonlyArray<keyof RegistrationForm> = [
  'businessName',
  'businessEmail',
  'businessPhone',
  'ownerName',
  'ownerEmail',
];

export function hasMissingFields(form: RegistrationForm): boolean {
  return REQUIRED.some((field) => form[field] === '');
}

/**
 * The request body; the address is left out when it was not given, and so is
 * the referral code (sent trimmed; the service reads the code out of a link).
 */
export function buildRegistrationBody(
  form: RegistrationForm,
  businessType: BusinessType,
): RegistrationBody {
  const body: RegistrationBody = {
    businessName: form.businessName,
    businessEmail: form.businessEmail,
    businessPhone: form.businessPhone,
    businessType,
    ownerName: form.ownerName,
    ownerEmail: form.ownerEmail,
  };
  if (form.businessAddress.trim() !== '') body.businessAddress = form.businessAddress;
  const referralCode = form.referralCode.trim();
  if (referralCode !== '') body.referralCode = referralCode;
  return body;
}
