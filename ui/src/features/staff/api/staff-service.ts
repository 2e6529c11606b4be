// The staff service: one request per operation on the service's `/users`
// resource, each returning the answer body. Every caller here reports its own
// failures, so the requests go out with `suppressToast`. Staff writes are
// online only: they never enter the offline queues.

import { apiClient } from '@/core/api/api-client';
import type { PermissionGrants, StaffCreateBody, StaffUpdateBody } from '../lib/staff-rules';

const quiet = { suppressToast: true };

const member = (id: string) => `/users/${encodeURIComponent(id)}`;

export async function getStaff(branchId?: string): Promise<unknown> {
  const params = branchId ? { branchId } : undefined;
  return (await apiClient.get('/users', { ...quiet, params })).data;
}

export async function createStaff(body: StaffCreateBody): Promise<unknown> {
  return (await apiClient.post('/users', body, quiet)).data;
}

/** Sends the form without `password`: a password changes only through a reset. */
export async function updateStaff(id: string, body: StaffUpdateBody): Promise<unknown> {
  return (await apiClient.patch(member(id), body, quiet)).data;
}

export async function deleteStaff(id: string): Promise<unknown> {
  return (await apiClient.delete(member(id), quiet)).data;
}

export async function disableStaff(id: string): Promise<unknown> {
  return (await apiClient.patch(`${member(id)}/disable`, undefined, quiet)).data;
}

export async function enableStaff(id: string): Promise<unknown> {
  return (await apiClient.patch(`${member(id)}/enable`, undefined, quiet)).data;
}

export async function resetStaffPassword(id: string, newPassword: string): Promise<unknown> {
  return (await apiClient.patch(`${member(id)}/reset-password`, { newPassword }, quiet)).data;
}

export async function getStaffPermissions(id: string): Promise<unknown> {
  return (await apiClient.get(`${member(id)}/permissions`, quiet)).data;
}

/** Replaces the member's whole grant map with `permissions`, false entries included. */
export async function updateStaffPermissions(
  id: string,
  permissions: PermissionGrants,
): Promise<unknown> {
  return (await apiClient.patch(`${member(id)}/permissions`, { permissions }, quiet)).data;
}
