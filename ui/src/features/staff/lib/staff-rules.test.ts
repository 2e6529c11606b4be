import { describe, expect, it } from 'vitest';
import {
  isStaffActive,
  memberBranchLabel,
  readGrants,
  readStaffList,
  resetPasswordToSend,
  roleCaption,
  roleLabel,
  staffStatus,
  staffToForm,
  statusBadgeClass,
  toggleGrant,
  updateBody,
  type StaffMember,
} from './staff-rules';

describe('the staff list', () => {
  it('leaves out owners and super admins, from either answer shape', () => {
    const members: StaffMember[] = [
      { _id: 'o', name: 'Owner', role: 'BUSINESS_OWNER' },
      { _id: 'a', name: 'Ada', role: 'SHOP_ATTENDANT' },
      { _id: 's', name: 'Root', role: 'SUPER_ADMIN' },
      { _id: 'm', name: 'Musa', role: 'BRANCH_MANAGER' },
      { _id: 'f', name: 'Fola', role: 'FINANCE_ADMIN' },
      { _id: 'n', name: 'No role' },
    ];
    for (const body of [{ data: members }, members]) {
      expect(readStaffList(body).map((m) => m._id)).toEqual(['a', 'm', 'f', 'n']);
    }
    expect(readStaffList({ message: 'odd' })).toEqual([]);
  });

  it.each([
    // status, badge text, badge, may sign in (Disable offered)
    ['active', 'active', 'badge badge-success', true],
    [undefined, 'active', 'badge badge-warning', false],
    ['', 'active', 'badge badge-warning', false],
    ['disabled', 'disabled', 'badge badge-warning', false],
    ['suspended', 'suspended', 'badge badge-warning', false],
  ])('status %j shows "%s"', (status, text, badge, active) => {
    const m: StaffMember = { name: 'Ada', status };
    expect(staffStatus(m)).toBe(text);
    expect(statusBadgeClass(m)).toBe(badge);
    expect(isStaffActive(m)).toBe(active);
  });

  it.each([
    ['BRANCH_MANAGER', 'Branch Manager', 'BRANCH MANAGER'],
    ['SHOP_ATTENDANT', 'Shop Attendant', 'SHOP ATTENDANT'],
    ['FINANCE_ADMIN', 'FINANCE ADMIN', 'FINANCE ADMIN'],
    ['SUPPORT_ADMIN_X', 'SUPPORT ADMIN X', 'SUPPORT ADMIN_X'],
    [undefined, '', ''],
  ])('role %j reads "%s" in the table and "%s" in the matrix list', (role, label, caption) => {
    expect(roleLabel(role)).toBe(label);
    expect(roleCaption(role)).toBe(caption);
  });

  it.each([
    [{ branchId: '' }, 'All Branches'],
    [{ branchId: null }, 'All Branches'],
    [{}, 'All Branches'],
    [{ branchId: 'b1' }, 'Yaba'],
    [{ branchId: { _id: 'b2', branchName: 'Stale name' } }, 'Ikeja Store'],
    [{ branchId: 'b3' }, 'b3 name'],
    [{ branchId: 'gone' }, '—'],
  ])('branch of %j is "%s"', (member, label) => {
    const branches = [
      { _id: 'b1', branchName: 'Yaba' },
      { _id: 'b2', name: 'Ikeja Store' },
      { id: 'b3', name: 'b3 name' },
    ];
    expect(memberBranchLabel(member as StaffMember, branches)).toBe(label);
  });
});

describe('the staff form', () => {
  it('fills from a record with empty texts, the default role and an embedded branch id', () => {
    expect(staffToForm({ _id: 'x', branchId: { _id: 'b9', name: 'Lekki' } })).toEqual({
      name: '',
      email: '',
      phone: '',
      password: '',
      role: 'SHOP_ATTENDANT',
      branchId: 'b9',
    });
    expect(
      staffToForm({
        name: 'Musa',
        email: 'musa@x.ng',
        phone: '0803',
        role: 'BRANCH_MANAGER',
        branchId: 'b1',
      }),
    ).toEqual({
      name: 'Musa',
      email: 'musa@x.ng',
      phone: '0803',
      password: '',
      role: 'BRANCH_MANAGER',
      branchId: 'b1',
    });
  });

  it('sends an edit without a password but with the unchanged e-mail', () => {
    const body = updateBody({
      name: 'Musa',
      email: 'musa@x.ng',
      phone: '0803',
      password: 'typed anyway',
      role: 'SHOP_ATTENDANT',
      branchId: '',
    });
    expect(body).toEqual({
      name: 'Musa',
      email: 'musa@x.ng',
      phone: '0803',
      role: 'SHOP_ATTENDANT',
      branchId: '',
    });
    expect('password' in body).toBe(false);
  });

  it.each([
    ['  Fresh#pass9  ', 'Fresh#pass9'],
    ['Fresh#pass9', 'Fresh#pass9'],
    ['\tin side \n', 'in side'],
    ['   ', null],
    ['', null],
  ])('a reset typed as %j sends %j', (typed, sent) => {
    expect(resetPasswordToSend(typed)).toBe(sent);
  });
});

describe('the permission grants', () => {
  it('turns a missing key on, and a key toggled twice stays as false', () => {
    const once = toggleGrant({}, 'view_staff');
    expect(once).toEqual({ view_staff: true });
    const twice = toggleGrant(once, 'view_staff');
    expect(twice).toEqual({ view_staff: false });
    expect(toggleGrant(twice, 'view_staff')).toEqual({ view_staff: true });
  });

  it('never changes the map it was given', () => {
    const start = { view_staff: true };
    toggleGrant(start, 'view_staff');
    expect(start).toEqual({ view_staff: true });
  });

  it.each([
    [{ data: { permissions: { a: true, b: false } } }, { a: true, b: false }],
    [{ permissions: { c: true } }, { c: true }],
    [{ data: { permissions: { a: true } }, permissions: { c: true } }, { a: true }],
    [{ data: {} }, null],
    [{ data: { permissions: ['a'] } }, null],
    [null, null],
    ['text', null],
  ])('reads the grants of %j as %j', (body, grants) => {
    expect(readGrants(body)).toEqual(grants);
  });
});
