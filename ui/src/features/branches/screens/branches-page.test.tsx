import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Branch } from '@/core/reference/branch-service';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import BranchesPage, { EMPTY_BRANCHES_TEXT } from './branches-page';

// A small stand-in for /branches; the real routes are tested in the service.
let branches: Branch[] = [];
let refuse: StubAnswer | null = null;
let listFails = false;
let nextId = 1;

function handle(req: RecordedRequest): StubAnswer {
  const path = req.path.split('?')[0];
  if (path === '/branches' && req.method === 'GET') {
    return listFails ? { status: 500, body: {} } : { status: 200, body: { data: branches } };
  }
  if (refuse) return refuse;
  if (path === '/branches' && req.method === 'POST') {
    branches.push({ ...(req.body as Branch), _id: `n${nextId++}` });
    return { status: 201, body: {} };
  }
  const m = /^\/branches\/([^/]+)$/.exec(path!);
  const row = m && branches.find((b) => b._id === m[1]);
  if (!row) return { status: 404, body: { message: 'Branch not found.' } };
  if (req.method === 'PATCH') {
    Object.assign(row, req.body);
    return { status: 200, body: { data: row } };
  }
  if (req.method === 'DELETE') {
    branches = branches.filter((b) => b !== row);
    return { status: 200, body: {} };
  }
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  branches = [
    { _id: 'a', branchName: 'Ikeja', location: 'Lagos', phone: '0803', email: 'ikeja@shop.ng' },
    { _id: 'b', branchName: 'Wuse', location: 'Abuja', status: 'suspended' },
  ];
  refuse = null;
  listFails = false;
  nextId = 1;
});

const writes = () => service().requests.filter((r) => r.method !== 'GET');
const lists = () => service().requests.filter((r) => r.method === 'GET');
const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (row: HTMLElement) =>
  [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const dialog = () => screen.getByRole('dialog');

async function openPage(openTab = vi.fn()) {
  render(<BranchesPage openTab={openTab} />);
  expect(screen.getByText('Loading…')).toBeTruthy();
  await screen.findByText('Ikeja');
  return openTab;
}

describe('Branch Management page', () => {
  it('lists each branch with "—" for empty cells and its status badge', async () => {
    await openPage();
    expect(cells(rowOf('Ikeja')).slice(0, 5)).toEqual([
      'Ikeja',
      'Lagos',
      '0803',
      'ikeja@shop.ng',
      'active',
    ]);
    expect(cells(rowOf('Wuse')).slice(0, 5)).toEqual(['Wuse', 'Abuja', '—', '—', 'suspended']);
    expect(within(rowOf('Ikeja')).getByText('active').className).toContain('badge-success');
    expect(within(rowOf('Wuse')).getByText('suspended').className).toContain('badge-warning');
  });

  it('says when there are no branches, and when the list fails', async () => {
    branches = [];
    const { unmount } = render(<BranchesPage />);
    await screen.findByText(EMPTY_BRANCHES_TEXT);
    unmount();
    listFails = true;
    render(<BranchesPage />);
    await waitFor(() => expect(toasts()).toEqual(['Failed to load branches.']));
  });

  it('adds a branch with the five fields and reloads the list', async () => {
    await openPage();
    fireEvent.click(screen.getByText('+ Add Branch'));
    expect(within(dialog()).getByText('Add New Branch')).toBeTruthy();
    for (const label of ['Branch Name', 'Location', 'Address', 'Phone', 'Email']) {
      expect((within(dialog()).getByPlaceholderText(label) as HTMLInputElement).value).toBe('');
    }
    fireEvent.change(screen.getByPlaceholderText('Branch Name'), { target: { value: 'Kano' } });
    fireEvent.change(screen.getByPlaceholderText('Location'), { target: { value: 'Sabon Gari' } });
    fireEvent.submit(dialog().querySelector('form')!);
    await screen.findByText('Kano');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      [
        'POST',
        '/branches',
        { branchName: 'Kano', location: 'Sabon Gari', address: '', email: '', phone: '' },
      ],
    ]);
    expect(toasts()).toContain('Branch created.');
  });

  it('edits a branch from its row and sends the form by PATCH', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Wuse')).getByText('Edit'));
    expect(within(dialog()).getByText('Edit Branch')).toBeTruthy();
    expect((screen.getByPlaceholderText('Phone') as HTMLInputElement).value).toBe('');
    fireEvent.change(screen.getByPlaceholderText('Phone'), { target: { value: '0901' } });
    fireEvent.submit(dialog().querySelector('form')!);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      [
        'PATCH',
        '/branches/b',
        { branchName: 'Wuse', location: 'Abuja', address: '', email: '', phone: '0901' },
      ],
    ]);
    expect(toasts()).toContain('Branch updated.');
    await waitFor(() => expect(cells(rowOf('Wuse'))[2]).toBe('0901'));
  });

  it.each<[string, StubAnswer, string]>([
    ['the service message', { status: 409, body: { message: 'Name taken.' } }, 'Name taken.'],
    ['the fixed text', { status: 500, body: {} }, 'Failed to save branch.'],
  ])('a refused save shows %s and keeps the dialog', async (_, answer, text) => {
    await openPage();
    refuse = answer;
    fireEvent.click(screen.getByText('+ Add Branch'));
    fireEvent.change(screen.getByPlaceholderText('Branch Name'), { target: { value: 'Ikeja' } });
    fireEvent.change(screen.getByPlaceholderText('Location'), { target: { value: 'Lagos' } });
    fireEvent.submit(dialog().querySelector('form')!);
    await waitFor(() => expect(toasts()).toContain(text));
    expect((screen.getByPlaceholderText('Branch Name') as HTMLInputElement).value).toBe('Ikeja');
    expect(screen.getByText('Save Branch')).toBeTruthy();
    expect(toasts()).not.toContain('Branch created.');
  });

  it('deletes after confirmation and reloads', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Wuse')).getByText('Delete'));
    expect(within(dialog()).getByText('Delete branch')).toBeTruthy();
    expect(within(dialog()).getByText('Delete "Wuse"? This cannot be undone.')).toBeTruthy();
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByText('Wuse')).toBeNull());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(writes().map((r) => [r.method, r.path])).toEqual([['DELETE', '/branches/b']]);
    expect(toasts()).toContain('Branch deleted.');
    expect(lists()).toHaveLength(2);
  });

  it.each<[string, StubAnswer, string]>([
    [
      'the service message',
      { status: 409, body: { message: 'This branch still has items, staff or sales.' } },
      'This branch still has items, staff or sales.',
    ],
    ['the fixed text', { status: 500, body: {} }, 'Failed to delete branch.'],
  ])('a refused delete shows %s and keeps the confirmation open', async (_, answer, text) => {
    await openPage();
    refuse = answer;
    fireEvent.click(within(rowOf('Ikeja')).getByText('Delete'));
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toasts()).toContain(text));
    expect(within(dialog()).getByText('Delete branch')).toBeTruthy();
    expect(toasts()).not.toContain('Branch deleted.');
    expect(lists()).toHaveLength(1);
  });

  it.each([['View Details'], ['the name']])(
    '%s opens the detail tab with the id and name',
    async (how) => {
      const openTab = await openPage();
      const row = rowOf('Ikeja');
      fireEvent.click(
        how === 'the name'
          ? within(row).getByRole('button', { name: 'Ikeja' })
          : within(row).getByText('View Details'),
      );
      expect(openTab).toHaveBeenCalledWith('branch_detail:a', {
        title: 'Ikeja',
        params: { branchId: 'a', branchName: 'Ikeja' },
      });
    },
  );
});
