import { apiClient } from '@/core/api/api-client';

/** POST /users/change-password; the caller reports the outcome itself. */
export async function changePassword(newPassword: string): Promise<unknown> {
  return (await apiClient.post('/users/change-password', { newPassword }, { suppressToast: true }))
    .data;
}
