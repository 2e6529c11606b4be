/** Tabs of one stock item: the prefix and the item's id. */
export const ITEM_TAB_PREFIX = 'item_detail:';

/** The kind under which the mutation queue keeps inventory changes made offline. */
export const INVENTORY_WRITES = 'inventory';
