import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { setUpPageHarness } from '@/offline/test-support/page-harness';
import type { RecordedRequest, StubAnswer } from '@/offline/test-support/stub-service';
import ItemDetailPage, { NOT_FOUND_TEXT } from './item-detail-page';

// A stand-in for the item's two reads; the real routes are tested in the service.
let details: StubAnswer = { status: 200, body: {} };
let history: StubAnswer = { status: 200, body: [] };

function handle(req: RecordedRequest): StubAnswer {
  if (req.path === '/inventory/i1/details') return details;
  if (req.path === '/inventory/i1/history') return history;
  return { status: 404, body: { message: 'no route' } };
}

const MILK = {
  _id: 'i1',
  name: 'Peak Milk 400g',
  category: { _id: 'c1', name: 'Dairy' },
  branchId: { _id: 'b1', branchName: 'Ikeja' },
  size: '400g',
  barcode: '2000000000015',
  barcodeSource: 'MERCAVOLT_GENERATED',
  totalQuantity: 14,
  quantityInCarton: 1,
  buyingPricePerCarton: 9000,
  sellingPricePerCarton: 12000,
  quantityInPiece: 2,
  buyingPricePerPiece: 750,
  sellingPricePerPiece: 1000,
  stats: { totalAdjustments: 2, totalIncreased: 10, totalDecreased: 26 },
};

const { toasts } = setUpPageHarness(handle, () => {
  details = { status: 200, body: { data: MILK } };
  history = {
    status: 200,
    body: [
      {
        _id: 'h2',
        createdAt: '2026-12-10T09:30:00.000Z',
        adjustmentType: 'decrease',
        previousQuantity: 40,
        updatedQuantity: 14,
        reason: 'Damaged',
        notes: 'Rain leak',
        updatedBy: { _id: 'u1', name: 'Ngozi Obi' },
      },
      {
        _id: 'h1',
        createdAt: '2026-12-01T08:00:00.000Z',
        adjustmentType: 'increase',
        previousQuantity: 30,
        updatedQuantity: 40,
        reason: 'New stock received',
      },
    ],
  };
});

const openTab = vi.fn();
function openPage(params: Record<string, unknown> = { itemId: 'i1', itemName: 'Peak Milk' }) {
  openTab.mockClear();
  render(<ItemDetailPage tabId="item_detail:i1" params={params} openTab={openTab} />);
}
const tableRows = (heading: string) =>
  [
    ...screen
      .getByText(heading)
      .closest('section')!
      .querySelectorAll<HTMLTableRowElement>('tbody tr'),
  ].map((tr) => [...tr.cells].map((c) => c.textContent));

describe('Item detail page', () => {
  it('shows the item, its counters, prices and history, and goes back to the list', async () => {
    openPage();
    expect(screen.getByText('Loading item…')).toBeTruthy();
    await screen.findByRole('heading', { name: 'Peak Milk 400g' });
    expect(screen.getByText('Low Stock')).toBeTruthy();
    for (const part of [
      'Category: Dairy',
      'Branch: Ikeja',
      'Size: 400g',
      'Barcode: 2000000000015 (Mercavolt Generated)',
    ]) {
      expect(screen.getByText(part)).toBeTruthy();
    }
    const cards = [...document.querySelectorAll('.itd-card')].map((c) => c.textContent);
    expect(cards).toEqual([
      'Total Stock14',
      'Total Adjustments2',
      'Total Increased10',
      'Total Decreased26',
    ]);
    expect(screen.getByText('10').className).toContain('itd-up');
    expect(screen.getByText('26').className).toContain('itd-down');
    expect(tableRows('Packaging & Pricing')).toEqual([
      ['Carton', '1', '₦9,000', '₦12,000'],
      ['Piece', '2', '₦750', '₦1,000'],
    ]);
    expect(tableRows('Stock Adjustment History')).toEqual([
      [
        new Date('2026-12-10T09:30:00.000Z').toLocaleString(),
        'Decrease',
        '40',
        '14',
        'Damaged — Rain leak',
        'Ngozi Obi',
      ],
      [
        new Date('2026-12-01T08:00:00.000Z').toLocaleString(),
        'Increase',
        '30',
        '40',
        'New stock received',
        '—',
      ],
    ]);
    fireEvent.click(screen.getByText('Back'));
    expect(openTab).toHaveBeenCalledWith('inventory_main');
  });

  it('reads a bare item without stats, titles it from the tab when unnamed, and says when nothing was adjusted', async () => {
    details = {
      status: 200,
      body: { _id: 'i1', category: 'c9', branchId: 'b1', totalQuantity: 0 },
    };
    history = { status: 200, body: { data: [] } };
    openPage();
    await screen.findByText('No adjustments recorded for this item.');
    expect(screen.getByRole('heading', { name: 'Peak Milk' })).toBeTruthy();
    expect(screen.getByText('Out of Stock')).toBeTruthy();
    expect(screen.getByText('Category: c9')).toBeTruthy();
    expect(screen.queryByText(/^Branch:/)).toBeNull();
    expect(screen.getByText('Barcode: Not set')).toBeTruthy();
    const cards = [...document.querySelectorAll('.itd-card')].map((c) => c.textContent);
    expect(cards).toEqual([
      'Total Stock0',
      'Total Adjustments0',
      'Total Increased0',
      'Total Decreased0',
    ]);
  });

  it.each<[string, () => void, boolean]>([
    ['the details fail', () => (details = { status: 500, body: {} }), true],
    [
      'the history fails',
      () => (history = { status: 404, body: { message: 'Item not found' } }),
      true,
    ],
    ['the details are empty', () => (details = { status: 200, body: {} }), false],
  ])('shows "Item not found." when %s', async (_name, arrange, toasted) => {
    arrange();
    openPage();
    await screen.findByText(NOT_FOUND_TEXT);
    await waitFor(() => expect(toasts().includes('Failed to load item details.')).toBe(toasted));
    expect(screen.queryByText('Stock Adjustment History')).toBeNull();
    fireEvent.click(screen.getByText('Back'));
    expect(openTab).toHaveBeenCalledWith('inventory_main');
  });
});
