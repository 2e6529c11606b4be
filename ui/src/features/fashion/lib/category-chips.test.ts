import { describe, expect, it } from 'vitest';
import { CHECKOUT_ALL_CHIP, STOCK_LIST_ALL_CHIP, categoryChips } from './category-chips';

describe('category chips', () => {
  it.each([
    [CHECKOUT_ALL_CHIP, 'All'],
    [STOCK_LIST_ALL_CHIP, 'All Categories'],
  ])('start with the chip for every category (%s), then the eight capitalised', (all, first) => {
    const chips = categoryChips(all);
    expect(chips[0]).toEqual({ key: '', label: first });
    expect(chips.slice(1).map((c) => [c.key, c.label])).toEqual([
      ['fabric', 'Fabric'],
      ['ready-wear', 'Ready-wear'],
      ['caps', 'Caps'],
      ['shoes', 'Shoes'],
      ['perfumes', 'Perfumes'],
      ['accessories', 'Accessories'],
      ['materials', 'Materials'],
      ['other', 'Other'],
    ]);
  });
});
