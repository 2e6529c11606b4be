import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, onTestFinished, vi } from 'vitest';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { useAuthStore } from '@/core/session/auth-store';
import { entriesOf } from '@/offline/outbox/outbox';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import BarcodePage, { EMPTY_LIST_TEXT } from './barcode-page';

// A small stand-in for the inventory routes the page uses; the real routes
// are tested in the service.
let items: InventoryItem[] = [];
let refuse: StubAnswer | null = null;
let listFails = false;

function handle(req: RecordedRequest): StubAnswer {
  const [path, query = ''] = req.path.split('?');
  const params = new URLSearchParams(query);
  if (path === '/categories/business')
    return { status: 200, body: [{ _id: 'c1', name: 'Drinks' }] };
  if (path === '/inventory' && req.method === 'GET') {
    if (listFails) return { status: 500, body: {} };
    const status = params.get('barcodeStatus');
    const source = params.get('barcodeSource');
    const search = (params.get('search') ?? '').toLowerCase();
    const matching = items.filter(
      (i) =>
        (!status || (status === 'added') === Boolean(i.barcode)) &&
        (!source || i.barcodeSource === source) &&
        (!search || i.name!.toLowerCase().includes(search)),
    );
    const page = Number(params.get('page') ?? 1);
    const limit = Number(params.get('limit') ?? 20);
    return {
      status: 200,
      body: {
        data: matching.slice((page - 1) * limit, page * limit),
        meta: {
          total: matching.length,
          page,
          limit,
          lastPage: Math.max(1, Math.ceil(matching.length / limit)),
        },
      },
    };
  }
  if (refuse) return refuse;
  const m = /^\/inventory\/([^/]+)\/barcode(\/generate|\/label\.pdf)?$/.exec(path!);
  const item = m && items.find((i) => i._id === m[1]);
  if (!item) return { status: 404, body: { message: 'Item not found' } };
  if (!m[2] && req.method === 'PATCH') {
    Object.assign(item, req.body);
    return { status: 200, body: { data: item } };
  }
  if (m[2] === '/generate' && req.method === 'POST') {
    Object.assign(item, { barcode: '2000000000022', barcodeSource: 'MERCAVOLT_GENERATED' });
    return { status: 201, body: { data: item } };
  }
  if (m[2] === '/label.pdf') return { status: 200, body: '%PDF-1.4' };
  return { status: 404, body: { message: 'no route' } };
}

const { service, toasts } = setUpPageHarness(handle, () => {
  items = [
    {
      _id: 'm',
      name: 'Milo 400g',
      category: 'c1',
      barcode: '5012345678900',
      barcodeSource: 'MANUFACTURER',
    },
    { _id: 's', name: 'Sugar cubes', barcode: null, barcodeSource: null },
    {
      _id: 'b',
      name: 'Agege bread',
      category: { _id: 'c9', name: 'Bakery' },
      barcode: '2000000000015',
      barcodeSource: 'MERCAVOLT_GENERATED',
    },
  ];
  refuse = null;
  listFails = false;
});

const writes = () => service().requests.filter((r) => r.method !== 'GET');
const listRequests = () =>
  service().requests.filter((r) => r.method === 'GET' && r.path.startsWith('/inventory?'));
const rowOf = (name: string) => screen.getByText(name).closest('tr')!;
const cells = (row: HTMLElement) =>
  [...(row as HTMLTableRowElement).cells].map((c) => c.textContent);
const dialog = () => screen.getByRole('dialog');
const inDialog = (text: string) => within(dialog()).getByRole('button', { name: text });
const codeField = () => within(dialog()).getByLabelText('Scan or type barcode') as HTMLInputElement;

async function openPage() {
  render(<BarcodePage />);
  await screen.findByText('Milo 400g');
}

async function openDialog(name: string, action: string) {
  fireEvent.click(within(rowOf(name)).getByRole('button', { name: action }));
  await screen.findByRole('dialog');
}

describe('Barcode Management page', () => {
  it('lists each item with its code, source label, status badge and actions', async () => {
    await openPage();
    expect(cells(rowOf('Milo 400g'))).toEqual([
      'Milo 400gDrinks',
      '5012345678900',
      'Manufacturer',
      'Added',
      'Edit BarcodePrint Label',
    ]);
    expect(cells(rowOf('Sugar cubes'))).toEqual([
      'Sugar cubesUncategorized',
      '—',
      '—',
      'Not Added',
      'Add Barcode',
    ]);
    expect(cells(rowOf('Agege bread'))).toEqual([
      'Agege breadBakery',
      '2000000000015',
      'Mercavolt Generated',
      'Added',
      'Edit BarcodePrint Label',
    ]);
    expect(within(rowOf('Milo 400g')).getByText('Added').className).toBe('badge badge-success');
    expect(within(rowOf('Sugar cubes')).getByText('Not Added').className).toBe(
      'badge badge-warning',
    );
    expect(listRequests().map((r) => r.path)).toEqual(['/inventory?page=1&limit=20']);
  });

  it('waits 300 ms after the last filter change, then loads page 1 with the filters in force', async () => {
    items = Array.from({ length: 25 }, (_, i) => ({
      _id: `x${i}`,
      name: `Item ${String(i).padStart(2, '0')}`,
      barcode: null,
    }));
    render(<BarcodePage />);
    await screen.findByText('Item 00');
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    await screen.findByText('Item 24');
    service().requests.length = 0;

    fireEvent.change(screen.getByLabelText('Barcode status'), { target: { value: 'missing' } });
    fireEvent.change(screen.getByLabelText('Search items'), { target: { value: 'item 2' } });
    fireEvent.change(screen.getByLabelText('Search items'), { target: { value: 'item 24' } });
    await new Promise((r) => setTimeout(r, 150));
    expect(listRequests()).toEqual([]);
    await screen.findByText('Showing 1–1 of 1 items');
    expect(listRequests().map((r) => r.path)).toEqual([
      '/inventory?page=1&limit=20&search=item+24&barcodeStatus=missing',
    ]);

    fireEvent.change(screen.getByLabelText('Barcode source'), {
      target: { value: 'MERCAVOLT_GENERATED' },
    });
    expect(await screen.findByText(EMPTY_LIST_TEXT)).toBeTruthy();
    expect(listRequests().at(-1)!.path).toBe(
      '/inventory?page=1&limit=20&search=item+24&barcodeStatus=missing&barcodeSource=MERCAVOLT_GENERATED',
    );
  });

  it.each([
    ['Milo 400g', 'Edit Barcode', '5012345678900'],
    ['Sugar cubes', 'Add Barcode', ''],
  ])('%s opens on "Use Existing Barcode" with %j filled in', async (name, action, code) => {
    await openPage();
    await openDialog(name, action);
    expect(within(dialog()).getByText(`Barcode — ${name}`)).toBeTruthy();
    expect(inDialog('Use Existing Barcode').getAttribute('aria-pressed')).toBe('true');
    expect(inDialog('Generate Mercavolt Barcode').getAttribute('aria-pressed')).toBe('false');
    expect(codeField().value).toBe(code);
    expect(inDialog('Save Barcode')).toBeTruthy();
  });

  it('offers only removal for a generated code', async () => {
    await openPage();
    await openDialog('Agege bread', 'Edit Barcode');
    expect(
      within(dialog()).getByText(
        'This item has a locked Mercavolt-generated barcode. It cannot be edited, only removed.',
      ),
    ).toBeTruthy();
    expect(within(dialog()).getByText('2000000000015')).toBeTruthy();
    expect(
      within(dialog())
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['Close', 'Remove Barcode']);
    expect(within(dialog()).queryByRole('textbox')).toBeNull();
  });

  it.each<[string, string, string, (() => void) | null, [string, string, unknown], string]>([
    [
      'a typed code',
      'Sugar cubes',
      'Add Barcode',
      () => fireEvent.change(codeField(), { target: { value: '6154000012345' } }),
      [
        'PATCH',
        '/inventory/s/barcode',
        { barcode: '6154000012345', barcodeSource: 'MANUFACTURER' },
      ],
      'Barcode saved.',
    ],
    [
      'an emptied field',
      'Milo 400g',
      'Edit Barcode',
      () => fireEvent.change(codeField(), { target: { value: '' } }),
      ['PATCH', '/inventory/m/barcode', { barcode: null, barcodeSource: null }],
      'Barcode saved.',
    ],
    [
      'a generated code',
      'Sugar cubes',
      'Add Barcode',
      () => {
        fireEvent.click(inDialog('Generate Mercavolt Barcode'));
        expect(
          within(dialog()).getByText(
            'A unique Mercavolt barcode will be generated immediately when you save.',
          ),
        ).toBeTruthy();
        expect(within(dialog()).queryByLabelText('Scan or type barcode')).toBeNull();
      },
      ['POST', '/inventory/s/barcode/generate', undefined],
      'Barcode generated.',
    ],
    [
      'a removal',
      'Agege bread',
      'Edit Barcode',
      null,
      ['PATCH', '/inventory/b/barcode', { barcode: null, barcodeSource: null }],
      'Barcode removed.',
    ],
  ])('saves %s, closes and reloads the list', async (_, name, action, edit, write, text) => {
    await openPage();
    await openDialog(name, action);
    if (edit) {
      edit();
      // Enter in the field submits the form, as a scanner's closing Enter does.
      fireEvent.submit(dialog().querySelector('form')!);
    } else {
      fireEvent.click(inDialog('Remove Barcode'));
    }
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(toasts()).toEqual([text]);
    expect(writes().map((r) => [r.method, r.path, r.body])).toEqual([write]);
    await waitFor(() => expect(listRequests()).toHaveLength(2));
    expect(entriesOf()).toEqual([]);
  });

  it('shows the new code, its source and badge once a code is generated', async () => {
    await openPage();
    await openDialog('Sugar cubes', 'Add Barcode');
    fireEvent.click(inDialog('Generate Mercavolt Barcode'));
    fireEvent.click(inDialog('Save Barcode'));
    await screen.findByText('2000000000022');
    expect(cells(rowOf('Sugar cubes')).slice(1, 4)).toEqual([
      '2000000000022',
      'Mercavolt Generated',
      'Added',
    ]);
  });

  it('keeps the field inside the form, so Enter submits it', async () => {
    await openPage();
    await openDialog('Sugar cubes', 'Add Barcode');
    const form = codeField().form!;
    expect(form).toBe(dialog().querySelector('form'));
    expect(within(form).getByRole('button', { name: 'Save Barcode' }).getAttribute('type')).toBe(
      'submit',
    );
  });

  it.each<[string, string, StubAnswer, string]>([
    [
      'save',
      'Milo 400g',
      { status: 409, body: { message: 'Barcode already in use' } },
      'Barcode already in use',
    ],
    ['save', 'Milo 400g', { status: 500, body: {} }, 'Failed to save barcode.'],
    ['remove', 'Agege bread', { status: 403, body: { message: 'Not allowed.' } }, 'Not allowed.'],
    ['remove', 'Agege bread', { status: 500, body: {} }, 'Failed to remove barcode.'],
  ])('a refused %s of %s shows %j and keeps the dialog', async (kind, name, answer, text) => {
    await openPage();
    await openDialog(name, 'Edit Barcode');
    refuse = answer;
    fireEvent.click(inDialog(kind === 'save' ? 'Save Barcode' : 'Remove Barcode'));
    await waitFor(() => expect(toasts()).toEqual([text]));
    expect(inDialog(kind === 'save' ? 'Save Barcode' : 'Remove Barcode')).toBeTruthy();
    expect(listRequests()).toHaveLength(1);
  });

  it('downloads the label with the typed copies and closes the print dialog', async () => {
    // The test window has no object URLs; the page's download needs one.
    const createURL = vi.fn(() => 'blob:label');
    Object.assign(URL, { createObjectURL: createURL, revokeObjectURL: vi.fn() });
    onTestFinished(() => {
      Reflect.deleteProperty(URL, 'createObjectURL');
      Reflect.deleteProperty(URL, 'revokeObjectURL');
    });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      saved.push(this.download);
    });
    await openPage();
    await openDialog('Milo 400g', 'Print Label');
    expect(within(dialog()).getByText('Print Label — Milo 400g')).toBeTruthy();
    const copies = within(dialog()).getByRole('spinbutton') as HTMLInputElement;
    expect([copies.value, copies.min, copies.max]).toEqual(['1', '1', '100']);
    fireEvent.change(copies, { target: { value: '3' } });
    fireEvent.click(inDialog('Download PDF'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(saved).toEqual(['barcode-Milo 400g.pdf']);
    expect(createURL).toHaveBeenCalledTimes(1);
    expect(service().requests.at(-1)!.path).toBe('/inventory/m/barcode/label.pdf?copies=3');
  });

  it.each([
    [
      'a refusal of 150 copies',
      '150',
      { status: 400, body: { message: 'copies must be 1 to 100' } },
    ],
    ['a service failure', '2', { status: 500, body: {} }],
  ])('reports %s in its own words and stays open', async (_, typed, answer) => {
    await openPage();
    await openDialog('Milo 400g', 'Print Label');
    refuse = answer;
    fireEvent.change(within(dialog()).getByRole('spinbutton'), { target: { value: typed } });
    fireEvent.click(inDialog('Download PDF'));
    await waitFor(() => expect(toasts()).toEqual(['Failed to generate barcode label.']));
    expect(inDialog('Download PDF')).toBeTruthy();
    expect(service().requests.at(-1)!.path).toBe(`/inventory/m/barcode/label.pdf?copies=${typed}`);
  });

  it('says when the list fails', async () => {
    listFails = true;
    render(<BarcodePage />);
    await waitFor(() => expect(toasts()).toEqual(['Failed to load items.']));
    expect(screen.getByText(EMPTY_LIST_TEXT)).toBeTruthy();
  });

  it.each<[string, Record<string, boolean>, string[], string[]]>([
    ['may only view', { view_inventory: true }, ['Print Label'], []],
    [
      'may manage',
      { view_inventory: true, manage_inventory: true },
      ['Edit Barcode', 'Print Label'],
      ['Add Barcode'],
    ],
  ])('a member who %s sees the matching actions', async (_, customPermissions, coded, bare) => {
    useAuthStore.setState({ user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions } });
    await openPage();
    const buttons = (name: string) =>
      within(rowOf(name))
        .queryAllByRole('button')
        .map((b) => b.textContent);
    expect(buttons('Milo 400g')).toEqual(coded);
    expect(buttons('Sugar cubes')).toEqual(bare);
  });
});
