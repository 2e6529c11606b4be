// Branches of the business. Every branch selector and the branch pages read
// through these operations; each returns the response body.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '../api/api-client';
import { recordId, unwrapList } from '../api/envelope';

export interface Branch {
  _id?: string;
  id?: string;
  branchName?: string;
  name?: string;
  location?: string;
  address?: string;
  email?: string;
  phone?: string;
  /** "active" (also when missing) or "suspended". */
  status?: string;
  [field: string]: unknown;
}

/** The fields of the branch form. */
export interface BranchForm {
  branchName: string;
  location: string;
  address?: string;
  email?: string;
  phone?: string;
  [field: string]: unknown;
}

/** `config` lets a selector stay quiet on failure (`suppressToast`). */
export async function getBranches(config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.get('/branches', config)).data;
}

/** The branch list of a `getBranches` body: `data`, else the body, else empty. */
export function readBranchList(body: unknown): Branch[] {
  return unwrapList<Branch>(body);
}

export function branchId(branch: Branch | null | undefined): string | undefined {
  return recordId(branch);
}

export function branchName(branch: Branch | null | undefined): string {
  return branch?.branchName || branch?.name || '';
}

/**
 * The label of the branch a record names: from the embedded branch object, else by
 * id in the loaded list, else "—".
 */
export function branchLabel(ref: unknown, branches: readonly Branch[]): string {
  if (ref && typeof ref === 'object') {
    const name = branchName(ref as Branch);
    if (name) return name;
  }
  const id = recordId(ref);
  if (id) {
    const found = branches.find((b) => branchId(b) === id);
    const name = found ? branchName(found) : '';
    if (name) return name;
  }
  return '—';
}
