// What the PDF of a document reads from the service besides the document:
// the business's payment methods and its logo. Both are optional extras, so
// neither failure stops an export.

import { apiClient } from '@/core/api/api-client';
import { errorStatus } from '@/core/api/api-errors';
import { unwrapList } from '@/core/api/envelope';

/** GET /business-payment-methods; an empty list when the service has none or no such route. */
export async function getPaymentMethods(): Promise<unknown[]> {
  try {
    const response = await apiClient.get('/business-payment-methods', { suppressToast: true });
    return unwrapList(response.data);
  } catch (err) {
    if (errorStatus(err) !== 404) console.warn('[documents] payment methods not read:', err);
    return [];
  }
}

/** The logo as a data: URL for the PDF, or null when there is none or it cannot be read. */
export async function readLogo(src: unknown): Promise<string | null> {
  if (typeof src !== 'string' || !src) return null;
  if (src.startsWith('data:image/')) return src;
  try {
    const response = await fetch(src);
    if (!response.ok) return null;
    const blob = await response.blob();
    return await new Promise<string | null>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
      reader.onerror = () => resolve(null);
      reader.readAsDataURL(blob);
    });
  } catch (err) {
    console.warn('[documents] logo not read:', err);
    return null;
  }
}
