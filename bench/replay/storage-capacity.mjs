// How many queued sales of three lines the desktop's web view can keep: in
// local storage (one JSON text per queue, as the queues were kept before the
// outbox) and in IndexedDB (one record per entry, as the outbox keeps them).
// Runs inside the real host under the end-to-end desktop session; prints the
// figures and where WebKit put the files; passes or fails nothing.
//   tests/e2e/lib/desktop-session.sh unlocked node bench/replay/storage-capacity.mjs
import fs from 'node:fs';
import path from 'node:path';
import { launchHost, removeDir, tempDir } from '../../tests/e2e/lib/index.js';

const dataHome = tempDir('mercavolt-capacity-');
const host = await launchHost({ dataHome });
try {
  await host.session.command('POST', '/timeouts', { script: 600000 });
  const figures = await host.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const sale = (i) => ({
       tempId: 'PENDING-' + (1765000000000 + i),
       payload: {
         items: [0, 1, 2].map((n) => ({
           itemId: '6650f0c2a1b2c3d4e5f6a7' + String(n).padStart(2, '0'),
           quantity: n + 1, packageType: 'piece', sellingPrice: 350 + n * 25, discount: 0,
         })),
         paymentMethod: 'cash', isSplitPayment: false, branchId: '6650f0c2a1b2c3d4e5f6a700',
         customerName: 'Walk-in Customer', customerPhone: '', customerEmail: '',
         globalDiscount: 0, customerType: 'NORMAL', saveAsCustomer: false,
       },
       createdAt: new Date(1765000000000 + i).toISOString(),
       idempotencyKey: crypto.randomUUID(),
     });
     const one = JSON.stringify(sale(0)).length;
     // Local storage: the whole queue as one value, grown until the web view refuses it.
     localStorage.clear();
     let low = 0, high = 1;
     const fits = (n) => {
       try {
         localStorage.setItem('capacity-probe', JSON.stringify({ state: { pendingSales: Array.from({ length: n }, (_, i) => sale(i)) }, version: 0 }));
         return true;
       } catch { return false; } finally { localStorage.removeItem('capacity-probe'); }
     };
     while (fits(high)) { low = high; high *= 2; if (high > 1 << 20) break; }
     while (high - low > 1) { const mid = (low + high) >> 1; if (fits(mid)) low = mid; else high = mid; }
     // IndexedDB: 6,000 records (5,000 sales and 1,000 other changes), one transaction each.
     const open = indexedDB.open('capacity-probe', 1);
     open.onupgradeneeded = () => open.result.createObjectStore('entries', { keyPath: 'seq' });
     open.onerror = () => done({ one, localStorageSales: low, idb: 'open failed: ' + open.error });
     open.onsuccess = async () => {
       const db = open.result;
       const t0 = performance.now();
       try {
         for (let i = 0; i < 6000; i++) {
           await new Promise((resolve, reject) => {
             const tx = db.transaction('entries', 'readwrite');
             tx.objectStore('entries').put({ seq: i, ...sale(i) });
             tx.oncomplete = resolve;
             tx.onerror = () => reject(tx.error);
             tx.onabort = () => reject(tx.error);
           });
         }
       } catch (err) {
         done({ one, localStorageSales: low, idb: 'write failed: ' + err });
         return;
       }
       const ms = performance.now() - t0;
       const count = await new Promise((r) => { const q = db.transaction('entries').objectStore('entries').count(); q.onsuccess = () => r(q.result); });
       done({ one, localStorageSales: low, idbRecords: count, idbWriteMsEach: ms / 6000 });
     };`,
  );
  const files = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else files.push(`${path.relative(dataHome, p)} (${fs.statSync(p).size} bytes)`);
    }
  };
  walk(dataHome);
  console.log(JSON.stringify(figures, null, 2));
  console.log(`files under the data folder:\n  ${files.join('\n  ')}`);
} finally {
  await host.close();
  removeDir(dataHome);
}
