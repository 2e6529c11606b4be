import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useAuthStore } from '@/core/session/auth-store';
import { readCache } from '@/offline/cache/local-cache';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import type { FashionClient, MeasurementRecord } from '../lib/fashion-types';
import ClientsPage, { CLIENTS_OFFLINE_TEXT, NO_MEASUREMENTS_TEXT } from './clients-page';

// A stand-in for the clients and measurements routes; the real ones are tested in the service.
let clients: FashionClient[] = [];
let measurements: Record<string, MeasurementRecord[]> = {};
let refuse: StubAnswer | null = null;

function handle(req: RecordedRequest): StubAnswer {
  const url = new URL(req.path, 'http://stub');
  const path = url.pathname;
  if (path === '/fashion/customers' && req.method === 'GET') {
    const text = (url.searchParams.get('search') ?? '').toLowerCase();
    const found = clients.filter((c) =>
      [c.name, c.phone, c.email].some((v) => (v ?? '').toLowerCase().includes(text)),
    );
    return { status: 200, body: { data: found } };
  }
  const forClient = /^\/fashion\/measurements\/customer\/([^/]+)$/.exec(path);
  if (forClient) return { status: 200, body: { data: measurements[forClient[1]!] ?? [] } };
  if (refuse) return refuse;
  if (path === '/fashion/customers' && req.method === 'POST') {
    const { measurements: first, ...client } = req.body as FashionClient & {
      measurements?: MeasurementRecord;
    };
    const created = { ...client, _id: `c${clients.length + 1}` };
    clients.push(created);
    if (first) measurements[created._id] = [{ ...first, _id: 'm-new' }];
    return { status: 201, body: created };
  }
  const one = /^\/fashion\/customers\/([^/]+)$/.exec(path);
  if (one && req.method === 'PATCH') {
    const row = clients.find((c) => c._id === one[1])!;
    Object.assign(row, req.body);
    return { status: 200, body: row };
  }
  const record = /^\/fashion\/measurements\/([^/]+)$/.exec(path);
  if (record && req.method === 'PATCH') {
    const list = Object.values(measurements).find((l) => l.some((m) => m._id === record[1]))!;
    Object.assign(list[0]!, req.body);
    return { status: 200, body: list[0] };
  }
  if (path === '/fashion/measurements' && req.method === 'POST') {
    const body = req.body as MeasurementRecord & { customerId: string };
    measurements[body.customerId] = [
      { ...body, _id: 'm9' },
      ...(measurements[body.customerId] ?? []),
    ];
    return { status: 201, body: measurements[body.customerId]![0] };
  }
  return { status: 404, body: { message: 'no route' } };
}

const harness = setUpPageHarness(handle, () => {
  clients = [
    { _id: 'c1', name: 'Ngozi Eze', phone: '08031234567', email: 'ngozi@example.ng' },
    { _id: 'c2', name: 'Bayo Ade', phone: '', email: 'bayo@example.ng' },
    { _id: 'c3', name: 'Tunde Bello' },
  ];
  measurements = {
    c1: [
      {
        _id: 'm1',
        name: 'Agbada',
        unit: 'in',
        takenOn: '2026-11-02',
        values: { chest: 42, around_the_knee: 15.5, sleeve_length: 25 },
      },
      { _id: 'm0', name: 'Old', unit: 'in', values: { chest: 40 } },
    ],
    c2: [{ _id: 'm2', name: 'Kaftan', unit: 'cm', measurements: { waist: 80 } }],
  };
  refuse = null;
});
const { service: stub, goOffline, goOnline, toasts } = harness;

const row = (name: string) => screen.getByText(name).closest('button')!;
const tiles = () =>
  [...document.querySelectorAll('.tailor-tile')].map((t) =>
    [...t.children].map((c) => c.textContent).join(': '),
  );
const dialog = () => screen.getByRole('dialog');
const typeIn = (label: string, value: string) =>
  fireEvent.change(within(dialog()).getByLabelText(label), { target: { value } });
const submit = () => fireEvent.submit(dialog().querySelector('form')!);

const search = (value: string) =>
  fireEvent.change(screen.getByLabelText('Search customers'), { target: { value } });
const settled = () => waitFor(() => expect(screen.queryByText('Loading clients...')).toBeNull());

async function openPage() {
  render(<ClientsPage />);
  await screen.findByText('Ngozi Eze');
}

async function pick(name: string) {
  fireEvent.click(row(name));
  await waitFor(() => expect(screen.queryByText('Loading measurements...')).toBeNull());
}

describe('Fashion clients directory', () => {
  it('lists each client with the phone, else the email, and searches at once', async () => {
    render(<ClientsPage />);
    expect(screen.getByText('Loading clients...')).toBeTruthy();
    await screen.findByText('Ngozi Eze');
    expect(row('Ngozi Eze').textContent).toBe('Ngozi Eze08031234567');
    expect(row('Bayo Ade').textContent).toBe('Bayo Adebayo@example.ng');
    expect(row('Tunde Bello').textContent).toBe('Tunde Bello');

    search('bAyO');
    await settled();
    expect(screen.queryByText('Ngozi Eze')).toBeNull();
    expect(screen.getByText('Bayo Ade')).toBeTruthy();
    expect(stub().requests.at(-1)!.path).toBe('/fashion/customers?search=bAyO');
    search('nobody');
    await screen.findByText('No clients found');
  });

  it('shows the picked client measurements in their own order, and marks the row', async () => {
    await openPage();
    expect(screen.getByText('Select a Client to View Measurements')).toBeTruthy();
    expect(
      screen.getByText('Click any client on the left to inspect body measurements'),
    ).toBeTruthy();
    await pick('Ngozi Eze');
    expect(screen.getByText('Body Measurements — Ngozi Eze')).toBeTruthy();
    expect(tiles()).toEqual(['Chest: 42 in', 'Around The Knee: 15.5 in', 'Sleeve Length: 25 in']);
    expect(row('Ngozi Eze').style.background).toBe('rgb(240, 249, 255)');
    expect(row('Bayo Ade').style.background).toBe('');
    expect(readCache('fashion_measurements_c1')?.data).toMatchObject({ _id: 'm1' });

    await pick('Bayo Ade');
    expect(tiles()).toEqual(['Waist: 80 cm']);
    expect(row('Ngozi Eze').style.background).toBe('');
  });

  it('a client without measurements says so and keeps nothing in the cache', async () => {
    await openPage();
    await pick('Tunde Bello');
    expect(screen.getByText(NO_MEASUREMENTS_TEXT)).toBeTruthy();
    expect(readCache('fashion_measurements_c3')).toBeUndefined();
  });

  it('offline, shows the list of the last search and the measurements viewed before', async () => {
    await openPage();
    await pick('Ngozi Eze');
    search('example');
    await settled();
    expect(screen.queryByText('Tunde Bello')).toBeNull();

    goOffline();
    search('zzz');
    await screen.findByText(CLIENTS_OFFLINE_TEXT);
    await settled();
    // The last successful search's clients, whatever is typed now.
    expect(screen.getByText('Ngozi Eze')).toBeTruthy();
    expect(screen.getByText('Bayo Ade')).toBeTruthy();
    expect(screen.queryByText('Tunde Bello')).toBeNull();

    await pick('Bayo Ade');
    expect(screen.getByText(NO_MEASUREMENTS_TEXT)).toBeTruthy();
    await pick('Ngozi Eze');
    expect(tiles()).toEqual(['Chest: 42 in', 'Around The Knee: 15.5 in', 'Sleeve Length: 25 in']);

    goOnline();
    search('');
    await waitFor(() => expect(screen.queryByText(CLIENTS_OFFLINE_TEXT)).toBeNull());
    await screen.findByText('Tunde Bello');
  });
});

describe('Adding and editing clients and measurements', () => {
  async function openAddClient() {
    await openPage();
    fireEvent.click(screen.getByRole('button', { name: 'Add Client' }));
    expect(within(dialog()).getByText('Add Client')).toBeTruthy();
  }

  function fillRow(i: number, name: string, value: string) {
    typeIn(`Measurement ${i} name`, name);
    typeIn(`Measurement ${i} value`, value);
  }

  it.each([
    ['without measurements', false],
    ['with a first set of measurements', true],
  ])('adds a client %s in one write', async (_, measured) => {
    await openAddClient();
    typeIn('Name', ' Amaka Obi ');
    typeIn('Phone', '08090000000');
    if (measured) {
      typeIn('Set Name', 'Kaftan');
      typeIn('Unit', 'cm');
      typeIn('Date Taken', '2026-12-15');
      fillRow(1, 'Chest', '96');
      fireEvent.click(within(dialog()).getByText('Add Measurement'));
      fillRow(2, 'around the knee', '38.5');
      fireEvent.click(within(dialog()).getByText('Add Measurement'));
    }
    submit();
    await waitFor(() => expect(toasts()).toContain('Client added.'));
    expect(screen.queryByRole('dialog')).toBeNull();
    const post = stub().requests.find((r) => r.method === 'POST')!;
    expect(post.path).toBe('/fashion/customers');
    expect(post.body).toEqual({
      name: 'Amaka Obi',
      phone: '08090000000',
      email: '',
      ...(measured
        ? {
            measurements: {
              name: 'Kaftan',
              unit: 'cm',
              takenOn: '2026-12-15',
              values: { Chest: 96, around_the_knee: 38.5 },
            },
          }
        : {}),
    });
    await screen.findByText('Amaka Obi');
    if (measured) {
      await pick('Amaka Obi');
      expect(tiles()).toEqual(['Chest: 96 cm', 'Around The Knee: 38.5 cm']);
    }
  });

  it.each([
    ['a value of 0', 'Chest', '0', 'Chest must be a positive number.'],
    ['a negative value', 'Chest', '-1', 'Chest must be a positive number.'],
    ['an empty name', '', '40', 'Every measurement needs a name.'],
    ['a repeated name', 'waist', '32', 'Waist is listed more than once.'],
  ])('refuses %s in the editor and sends nothing', async (_, name, value, said) => {
    await openAddClient();
    typeIn('Name', 'Amaka Obi');
    typeIn('Set Name', 'Kaftan');
    fillRow(1, 'Waist', '30');
    fireEvent.click(within(dialog()).getByText('Add Measurement'));
    fillRow(2, name, value);
    submit();
    expect(within(dialog()).getByRole('alert').textContent).toBe(said);
    expect(stub().requests.some((r) => r.method !== 'GET')).toBe(false);
    // Removing the faulty row lets it through.
    fireEvent.click(within(dialog()).getByLabelText('Remove measurement 2'));
    submit();
    await waitFor(() => expect(toasts()).toContain('Client added.'));
  });

  it("shows the service's refusal in the dialog and keeps what was typed", async () => {
    await openAddClient();
    typeIn('Name', 'Amaka Obi');
    typeIn('Email', 'not-an-email');
    refuse = { status: 400, body: { message: 'Email must be a valid email address.' } };
    submit();
    await waitFor(() =>
      expect(within(dialog()).getByRole('alert').textContent).toBe(
        'Email must be a valid email address.',
      ),
    );
    expect((within(dialog()).getByLabelText('Name') as HTMLInputElement).value).toBe('Amaka Obi');
    expect(clients).toHaveLength(3);
  });

  it('edits the picked client and the measurements shown', async () => {
    await openPage();
    await pick('Ngozi Eze');
    fireEvent.click(screen.getByRole('button', { name: 'Edit Client' }));
    expect((within(dialog()).getByLabelText('Name') as HTMLInputElement).value).toBe('Ngozi Eze');
    expect(within(dialog()).queryByText('Add Measurement')).toBeNull();
    typeIn('Name', 'Ngozi Eze-Okafor');
    submit();
    await waitFor(() => expect(toasts()).toContain('Client updated.'));
    expect(stub().requests.find((r) => r.method === 'PATCH')!.body).toEqual({
      name: 'Ngozi Eze-Okafor',
      phone: '08031234567',
      email: 'ngozi@example.ng',
    });
    await screen.findByText('Body Measurements — Ngozi Eze-Okafor');

    fireEvent.click(screen.getByRole('button', { name: 'Edit Measurements' }));
    expect(within(dialog()).getByText('Edit Measurements')).toBeTruthy();
    typeIn('Measurement 1 value', '43');
    fireEvent.click(within(dialog()).getByLabelText('Remove measurement 3'));
    submit();
    await waitFor(() => expect(toasts()).toContain('Measurements updated.'));
    const patch = stub().requests.filter((r) => r.method === 'PATCH')[1]!;
    expect(patch.path).toBe('/fashion/measurements/m1');
    expect(patch.body).toEqual({
      name: 'Agbada',
      unit: 'in',
      takenOn: '2026-11-02',
      values: { chest: 43, around_the_knee: 15.5 },
    });
    await waitFor(() => expect(tiles()).toEqual(['Chest: 43 in', 'Around The Knee: 15.5 in']));
  });

  it('without a connection, keeps a new set of measurements for later and closes', async () => {
    await openPage();
    await pick('Tunde Bello');
    goOffline();
    fireEvent.click(screen.getByRole('button', { name: 'Add Measurements' }));
    typeIn('Set Name', 'Senator');
    fillRow(1, 'Neck', '15');
    submit();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(toasts()).toEqual(['No connection — change saved and will sync automatically.']);
    expect(mutationQueue.getAll('fashion')[0]).toMatchObject({
      operation: 'create_measurements',
      method: 'POST',
      path: '/fashion/measurements',
      payload: { customerId: 'c3', name: 'Senator', unit: 'in', values: { Neck: 15 } },
    });
  });

  it.each([
    ['clients only', { view_fashion_customers: true }, true, false],
    ['orders only', { manage_fashion_orders: true }, true, false],
    ['measurements only', { view_fashion_measurements: true }, false, true],
  ])(
    'a member who sees %s gets the matching actions',
    async (_, customPermissions, edits, measures) => {
      useAuthStore.setState({ user: { _id: 'u2', role: 'SHOP_ATTENDANT', customPermissions } });
      await openPage();
      await pick('Ngozi Eze');
      const has = (name: string) => screen.queryByRole('button', { name }) !== null;
      expect([has('Add Client'), has('Edit Client')]).toEqual([edits, edits]);
      expect([has('Add Measurements'), has('Edit Measurements')]).toEqual([measures, measures]);
      if (edits) {
        fireEvent.click(screen.getByRole('button', { name: 'Add Client' }));
        expect(within(dialog()).queryByText('Measurements (optional)')).toBeNull();
      }
    },
  );
});
