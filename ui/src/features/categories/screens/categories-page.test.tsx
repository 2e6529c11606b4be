import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { BusinessCategory } from '@/core/reference/category-service';
import { useAuthStore } from '@/core/session/auth-store';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import CategoriesPage, { EMPTY_CATEGORIES_TEXT } from './categories-page';

// A small stand-in for /categories/business that filters by name over every
// page, as the service does; the real routes are tested in the service.
let categories: BusinessCategory[] = [];
let refuse: StubAnswer | null = null;
let listFails = false;
let nextId = 1;

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  if (path === '/categories/business' && req.method === 'GET') {
    if (listFails) return { status: 500, body: {} };
    const params = new URLSearchParams(query);
    const search = (params.get('search') ?? '').toLowerCase();
    const all = categories.filter((c) => c.name!.toLowerCase().includes(search));
    const page = Number(params.get('page'));
    const limit = Number(params.get('limit'));
    return {
      status: 200,
      body: {
        data: all.slice((page - 1) * limit, page * limit),
        meta: {
          total: all.length,
          page,
          limit,
          lastPage: Math.max(1, Math.ceil(all.length / limit)),
        },
      },
    };
  }
  if (refuse) return refuse;
  if (path === '/categories/business' && req.method === 'POST') {
    categories.push({ ...(req.body as BusinessCategory), _id: `c${nextId++}` });
    return { status: 201, body: {} };
  }
  const m = /^\/categories\/business\/([^/]+)$/.exec(path!);
  const row = m && categories.find((c) => c._id === m[1]);
  if (!row) return { status: 404, body: { message: 'Category not found.' } };
  if (req.method === 'PUT') {
    Object.assign(row, req.body);
    return { status: 200, body: {} };
  }
  if (req.method === 'DELETE') {
    categories = categories.filter((c) => c !== row);
    return { status: 200, body: {} };
  }
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  categories = [
    { _id: 'a', name: 'Beverages', description: 'Soft drinks' },
    { _id: 'b', name: 'Provisions', isActive: false },
  ];
  refuse = null;
  listFails = false;
  nextId = 1;
});

const listQueries = () =>
  service()
    .requests.filter((r) => r.method === 'GET' && r.path.startsWith('/categories/business'))
    .map((r) => Object.fromEntries(new URLSearchParams(r.path.split('?')[1])));
const writes = () => service().requests.filter((r) => r.method !== 'GET');
const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (row: HTMLElement) =>
  [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const dialog = () => screen.getByRole('dialog');

async function openPage() {
  render(<CategoriesPage />);
  await screen.findByText('Beverages');
}

describe('Category Management page', () => {
  it('lists page 1 of 20 with description and status cells', async () => {
    await openPage();
    expect(screen.getByText('Category Management')).toBeTruthy();
    expect(cells(rowOf('Beverages'))).toEqual(['Beverages', 'Soft drinks', 'Active', 'EditDelete']);
    expect(cells(rowOf('Provisions'))).toEqual(['Provisions', '—', 'Inactive', 'EditDelete']);
    expect(within(rowOf('Provisions')).getByText('Inactive').className).toBe('badge badge-warning');
    expect(listQueries()).toEqual([{ page: '1', limit: '20' }]);
  });

  it('sends the search to the service, which finds a match on a later page, from page 1', async () => {
    categories = Array.from({ length: 25 }, (_, i) => ({
      _id: `k${i}`,
      name: `Shelf ${String(i).padStart(2, '0')}`,
    }));
    render(<CategoriesPage />);
    await screen.findByText('Shelf 00');
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    await screen.findByText('Shelf 24');
    fireEvent.change(screen.getByLabelText('Search categories'), { target: { value: 'shelf 24' } });
    await waitFor(() => expect(screen.queryByText('Shelf 20')).toBeNull());
    expect(screen.getByText('Shelf 24')).toBeTruthy();
    expect(screen.getByText('Showing 1–1 of 1 categories')).toBeTruthy();
    expect(listQueries().at(-1)).toEqual({ page: '1', limit: '20', search: 'shelf 24' });

    fireEvent.change(screen.getByLabelText('Search categories'), { target: { value: 'rice' } });
    expect(await screen.findByText(EMPTY_CATEGORIES_TEXT)).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Search categories'), { target: { value: '' } });
    await screen.findByText('Shelf 00');
    expect(listQueries().at(-1)).toEqual({ page: '1', limit: '20' });
  });

  it('waits for typing to pause before asking the service', async () => {
    await openPage();
    const search = screen.getByLabelText('Search categories');
    for (const text of ['p', 'pr', 'pro']) fireEvent.change(search, { target: { value: text } });
    await waitFor(() => expect(screen.queryByText('Beverages')).toBeNull());
    expect(listQueries().map((q) => q.search)).toEqual([undefined, 'pro']);
  });

  it('adds a category as active and shows it', async () => {
    await openPage();
    fireEvent.click(screen.getByText('+ Add Category'));
    expect(within(dialog()).getByText('Add New Category')).toBeTruthy();
    expect(within(dialog()).queryByLabelText('Active')).toBeNull();
    fireEvent.change(screen.getByLabelText('Category Name'), { target: { value: 'Toiletries' } });
    fireEvent.submit(dialog().querySelector('form')!);
    await screen.findByText('Toiletries');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      ['POST', '/categories/business', { name: 'Toiletries', description: '', isActive: true }],
    ]);
    expect(toasts()).toContain('Category created.');
  });

  it('edits a category whose isActive is missing with "Active" ticked, and saves by PUT', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Beverages')).getByText('Edit'));
    expect(within(dialog()).getByText('Edit Category')).toBeTruthy();
    const active = within(dialog()).getByLabelText('Active') as HTMLInputElement;
    expect(active.checked).toBe(true);
    fireEvent.click(active);
    fireEvent.submit(dialog().querySelector('form')!);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([
      [
        'PUT',
        '/categories/business/a',
        { name: 'Beverages', description: 'Soft drinks', isActive: false },
      ],
    ]);
    expect(toasts()).toContain('Category updated.');
    await waitFor(() => expect(cells(rowOf('Beverages'))[2]).toBe('Inactive'));
  });

  it('deletes after confirmation with the warning about its items', async () => {
    await openPage();
    fireEvent.click(within(rowOf('Provisions')).getByText('Delete'));
    expect(within(dialog()).getByText('Delete category')).toBeTruthy();
    expect(
      within(dialog()).getByText(
        'Delete "Provisions"? Items using this category will be uncategorized.',
      ),
    ).toBeTruthy();
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByText('Provisions')).toBeNull());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(toasts()).toContain('Category deleted.');
  });

  it.each<[string, StubAnswer, string]>([
    [
      'the service message',
      { status: 409, body: { message: 'Category exists.' } },
      'Category exists.',
    ],
    ['the fixed text', { status: 500, body: {} }, 'Failed to save category.'],
  ])('a refused save shows %s and keeps the dialog', async (_, answer, text) => {
    await openPage();
    refuse = answer;
    fireEvent.click(screen.getByText('+ Add Category'));
    fireEvent.change(screen.getByLabelText('Category Name'), { target: { value: 'Beverages' } });
    fireEvent.submit(dialog().querySelector('form')!);
    await waitFor(() => expect(toasts()).toContain(text));
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(toasts()).not.toContain('Category created.');
  });

  it.each<[string, StubAnswer, string]>([
    ['the service message', { status: 403, body: { message: 'Not allowed.' } }, 'Not allowed.'],
    ['the fixed text', { status: 500, body: {} }, 'Failed to delete category.'],
  ])('a refused delete shows %s and keeps the confirmation open', async (_, answer, text) => {
    await openPage();
    refuse = answer;
    fireEvent.click(within(rowOf('Beverages')).getByText('Delete'));
    fireEvent.click(within(dialog()).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toasts()).toContain(text));
    expect(within(dialog()).getByText('Delete category')).toBeTruthy();
    expect(screen.getByText('Beverages')).toBeTruthy();
  });

  it('says when the list fails', async () => {
    listFails = true;
    render(<CategoriesPage />);
    await waitFor(() => expect(toasts()).toEqual(['Failed to load categories.']));
    expect(screen.getByText(EMPTY_CATEGORIES_TEXT)).toBeTruthy();
  });

  it('shows the list alone to a member who may only view the inventory', async () => {
    useAuthStore.setState({
      user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions: { view_inventory: true } },
    });
    await openPage();
    expect(screen.queryByText('+ Add Category')).toBeNull();
    expect(screen.queryByText('Actions')).toBeNull();
    expect(cells(rowOf('Beverages'))).toEqual(['Beverages', 'Soft drinks', 'Active']);
  });
});
