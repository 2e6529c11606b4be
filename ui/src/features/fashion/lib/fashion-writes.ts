/** The mutation queue's feature name of every fashion write. */
export const FASHION_WRITES = 'fashion';
