// The settings page's requests: the business profile, image uploads and the
// payment methods. One REST call each (the bank lookups are shared, in core).

import { apiClient } from '@/core/api/api-client';
import { unwrapList } from '../lib/payment-form';
import type { NewPaymentMethod, PaymentMethod } from '../lib/payment-form';

export type ProfileChanges = Record<string, unknown>;

/** `GET /business/profile`: the body is the profile. */
export async function getProfile(): Promise<Record<string, unknown>> {
  return (await apiClient.get('/business/profile')).data as Record<string, unknown>;
}

/** `PATCH /business/update-profile` with only the members to change. */
export async function updateProfile(changes: ProfileChanges): Promise<void> {
  await apiClient.patch('/business/update-profile', changes);
}

/** `POST /upload/image` as a multipart form with one part `image`; the kept file's address. */
export async function uploadImage(file: Blob): Promise<string> {
  const form = new FormData();
  form.append('image', file);
  // The client's JSON default would make axios flatten the form into JSON;
  // naming multipart lets the web view write the type with its boundary.
  const body = (
    await apiClient.post('/upload/image', form, {
      headers: { 'Content-Type': 'multipart/form-data' },
    })
  ).data as {
    data?: { fileUrl?: string };
  };
  return body?.data?.fileUrl ?? '';
}

export async function getPaymentMethods(): Promise<PaymentMethod[]> {
  return unwrapList((await apiClient.get('/business-payment-methods')).data);
}

export async function createPaymentMethod(method: NewPaymentMethod): Promise<void> {
  await apiClient.post('/business-payment-methods', method);
}

export async function markDefaultPaymentMethod(id: string): Promise<void> {
  await apiClient.patch(`/business-payment-methods/${encodeURIComponent(id)}`, {
    isDefault: true,
  });
}

export async function removePaymentMethod(id: string): Promise<void> {
  await apiClient.delete(`/business-payment-methods/${encodeURIComponent(id)}`);
}
