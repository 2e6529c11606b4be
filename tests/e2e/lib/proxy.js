// A misbehaving network between the interface and the service: an HTTP proxy
// that the host is pointed at (launchHost({ apiUrl: proxy.baseUrl })) and
// that forwards to the real service on another port, and on demand
//   - refuses connections (it stops listening: the kernel answers with a reset),
//   - drops a request before it reaches the service ("refuse" per request),
//   - lets a request reach the service and cuts the connection once the
//     answer is in, so the service has acted but the caller never hears of it
//     ("cut").
// Per-request faults are drawn from a seeded generator, so a failing run can
// be repeated with the same sequence of faults.

import http from 'node:http';

/** mulberry32: a small seeded generator of floats in [0, 1). */
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const HOP_BY_HOP = new Set([
  'connection',
  'keep-alive',
  'proxy-connection',
  'transfer-encoding',
  'upgrade',
]);

export class FaultyProxy {
  /**
   * @param {object} options
   * @param {number} options.listenPort where the interface connects (a free port)
   * @param {number} options.targetPort where the real service listens
   */
  constructor({ listenPort, targetPort }) {
    Object.assign(this, { listenPort, targetPort });
    this.server = http.createServer((req, res) => this.#handle(req, res));
    this.server.keepAliveTimeout = 1000;
    this.sockets = new Set();
    this.server.on('connection', (socket) => {
      this.sockets.add(socket);
      socket.once('close', () => this.sockets.delete(socket));
    });
    this.listening = false;
    this.faults = { refuse: 0, cut: 0 };
    this.random = Math.random;
    /** What happened to each request: { method, path, fate }. */
    this.log = [];
  }

  /** The service address to give the host. */
  get baseUrl() {
    return `http://127.0.0.1:${this.listenPort}/api/v1`;
  }

  /**
   * Starts listening (again). Another program may have taken the port while
   * it was closed: then it waits up to `waitMs` for it.
   */
  async listen(waitMs = 30000) {
    if (this.listening) return;
    const deadline = Date.now() + waitMs;
    for (;;) {
      try {
        await new Promise((resolve, reject) => {
          const done = (err) => {
            this.server.off('error', done);
            this.server.off('listening', done);
            if (err) reject(err);
            else resolve();
          };
          this.server.on('error', done);
          this.server.on('listening', done);
          this.server.listen(this.listenPort, '127.0.0.1');
        });
        this.listening = true;
        return;
      } catch (err) {
        if (err.code !== 'EADDRINUSE' || Date.now() > deadline) throw err;
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
    }
  }

  /** Stops accepting connections and drops the open ones: callers see the port refuse. */
  async refuseConnections() {
    if (!this.listening) return;
    this.listening = false;
    const closed = new Promise((resolve) => this.server.close(resolve));
    for (const socket of this.sockets) socket.destroy();
    await closed;
  }

  /**
   * Per-request faults: each request is refused with probability `refuse`,
   * else cut after the service answered with probability `cut`; the draws
   * come from `seed`.
   */
  misbehave({ refuse, cut, seed }) {
    this.faults = { refuse, cut };
    this.random = seededRandom(seed);
  }

  /** Forwards everything faithfully from now on. */
  behave() {
    this.faults = { refuse: 0, cut: 0 };
  }

  async close() {
    await this.refuseConnections();
  }

  #fate(req) {
    // Preflights carry no business: faults on them only add noise.
    if (req.method === 'OPTIONS') return 'pass';
    const draw = this.random();
    if (draw < this.faults.refuse) return 'refuse';
    if (draw < this.faults.refuse + this.faults.cut) return 'cut';
    return 'pass';
  }

  #handle(req, res) {
    const fate = this.#fate(req);
    this.log.push({ method: req.method, path: req.url, fate });
    if (fate === 'refuse') {
      req.socket.destroy();
      return;
    }
    const headers = {};
    for (const [name, value] of Object.entries(req.headers)) {
      if (!HOP_BY_HOP.has(name)) headers[name] = value;
    }
    headers.host = `127.0.0.1:${this.targetPort}`;
    const upstream = http.request(
      {
        host: '127.0.0.1',
        port: this.targetPort,
        method: req.method,
        path: req.url,
        headers,
      },
      (answer) => {
        const chunks = [];
        answer.on('data', (chunk) => chunks.push(chunk));
        answer.on('end', () => {
          if (fate === 'cut') {
            // The service has done the work; its answer is lost on the way.
            req.socket.destroy();
            return;
          }
          const out = {};
          for (const [name, value] of Object.entries(answer.headers)) {
            if (!HOP_BY_HOP.has(name)) out[name] = value;
          }
          res.writeHead(answer.statusCode ?? 502, out);
          res.end(Buffer.concat(chunks));
        });
      },
    );
    upstream.on('error', () => req.socket.destroy());
    req.pipe(upstream);
  }
}
