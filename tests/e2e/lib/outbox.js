// The interface's outbox as the web view holds it: one IndexedDB record per
// queued write (a sale, a change, a document action).

/** Every queued write, in queue order, read in the page. */
export function queuedWrites(app) {
  return app.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const open = indexedDB.open('mercavolt-outbox');
     open.onerror = () => done([]);
     open.onupgradeneeded = () => open.result.createObjectStore('entries', { keyPath: 'seq' });
     open.onsuccess = () => {
       const all = open.result.transaction('entries').objectStore('entries').getAll();
       all.onsuccess = () => { open.result.close(); done(all.result); };
       all.onerror = () => done([]);
     };`,
  );
}

/** The queued sales, as { tempId, payload }. */
export async function queuedSales(app) {
  return (await queuedWrites(app))
    .filter((e) => e.kind === 'sale')
    .map((e) => ({
      tempId: e.id,
      payload: e.body,
      idempotencyKey: e.idempotencyKey,
    }));
}

/**
 * Writes `sales` straight into the outbox's database as queued sales, in
 * batches, as a day of offline selling would have left them. Places start at
 * `firstSeq`; the caller keeps them clear of the interface's own entries and
 * restarts the program so it reads them.
 */
export async function plantQueuedSales(app, sales, firstSeq) {
  await app.session.command('POST', '/timeouts', { script: 300000 });
  return app.session.executeAsync(
    `const [sales, firstSeq, done] = arguments;
     const open = indexedDB.open('mercavolt-outbox');
     open.onupgradeneeded = () => open.result.createObjectStore('entries', { keyPath: 'seq' });
     open.onerror = () => done('open failed: ' + open.error);
     open.onsuccess = () => {
       const db = open.result;
       const tx = db.transaction('entries', 'readwrite', { durability: 'strict' });
       const store = tx.objectStore('entries');
       sales.forEach((sale, i) => store.put({
         seq: firstSeq + i, id: sale.tempId, kind: 'sale', operation: 'create', method: 'POST',
         path: '/sales', body: sale.payload, idempotencyKey: sale.idempotencyKey, display: {},
         createdAt: new Date().toISOString(),
       }));
       tx.oncomplete = () => { db.close(); done(sales.length); };
       tx.onerror = () => done('write failed: ' + tx.error);
     };`,
    sales,
    firstSeq,
  );
}

/** The writes the service refused for good, as the till keeps them for the owner. */
export async function droppedWrites(app) {
  const stored = await app.session.execute(
    `return localStorage.getItem('mercavolt-dropped-writes')`,
  );
  return stored ? JSON.parse(stored).state.dropped : [];
}
