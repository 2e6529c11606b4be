// The barcode writes of the page, on the inventory service. They go straight
// to the service (never through the offline queue); callers report failures.

import { apiClient } from '@/core/api/api-client';
import type { BarcodeChange } from '../lib/barcode-rules';

/** PATCH /inventory/<id>/barcode: stores a code, or removes it with both members null. */
export async function setBarcode(id: string, change: BarcodeChange): Promise<unknown> {
  const response = await apiClient.patch(`/inventory/${encodeURIComponent(id)}/barcode`, change, {
    suppressToast: true,
  });
  return response.data;
}
