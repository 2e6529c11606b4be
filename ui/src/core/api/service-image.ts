// Images the service keeps (a business's logo and signature) are handed only
// to a signed-in member of their business. An <img> or a plain fetch cannot
// send the bearer token, so such an address is fetched through the API client.
import { apiClient } from './api-client';

/** An address the upload route handed out, or the same under the API base. */
export function isServiceImage(address: string): boolean {
  const base = apiClient.defaults.baseURL ?? '';
  return address.startsWith('/upload/') || (base !== '' && address.startsWith(`${base}/upload/`));
}

/** The image at a service address, with the session's token; rejects when it cannot be had. */
export async function fetchServiceImage(address: string): Promise<Blob> {
  const base = apiClient.defaults.baseURL ?? '';
  const path = base && address.startsWith(base) ? address.slice(base.length) : address;
  const res = await apiClient.get<Blob>(path, { responseType: 'blob', suppressToast: true });
  return res.data;
}
