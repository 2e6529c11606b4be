// Every persisted store is written the same way: after each change, the JSON
// text of { state: <persisted fields>, version: 0 } under a fixed local-storage
// key; on start the stored fields are laid over the store's defaults.

export const PERSIST_VERSION = 0;
