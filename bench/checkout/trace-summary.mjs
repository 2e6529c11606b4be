// Where the time between a press of "CHECKOUT & PRINT" and the receipt
// painted goes, from what `measure.mjs --trace DIR` recorded: the page's main
// thread split by kind of work (each event's own time, its children's taken
// out), then the JavaScript functions the CPU profile caught in those spans.
// Times are per sale, averaged over the timed sales.
//
//   node trace-summary.mjs DIR [--top N]
import fs from 'node:fs';
import path from 'node:path';

const [dir, ...rest] = process.argv.slice(2);
const topAt = rest.indexOf('--top');
const TOP = topAt >= 0 ? Number(rest[topAt + 1]) : 25;

const trace = JSON.parse(fs.readFileSync(path.join(dir, 'trace.json'), 'utf8'));
const events = Array.isArray(trace) ? trace : trace.traceEvents;

// The page's main thread: the one that holds the marks.
const marks = events.filter((e) => e.name === 'checkout-press' || e.name === 'checkout-painted');
if (marks.length === 0) throw new Error('no checkout marks in the trace');
const { pid, tid } = marks[0];
marks.sort((a, b) => a.ts - b.ts);
const spans = [];
for (let i = 0; i < marks.length - 1; i++) {
  if (marks[i].name === 'checkout-press' && marks[i + 1].name === 'checkout-painted')
    spans.push([marks[i].ts, marks[i + 1].ts]);
}
const runs = spans.length;
const perRun = (us) => (us / 1000 / runs).toFixed(2).padStart(7);

/** The part of [a, b) inside the spans, in µs. */
function inSpans(a, b) {
  let sum = 0;
  for (const [s, e] of spans) sum += Math.max(0, Math.min(b, e) - Math.max(a, s));
  return sum;
}

// Each complete event's own time, by name.
const main = events
  .filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X' && typeof e.dur === 'number')
  .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
const own = new Map();
const stack = [];
const add = (name, us) => own.set(name, (own.get(name) ?? 0) + us);
// An event's own time: its span inside the spans minus its children's.
function close(e) {
  let t = inSpans(e.ts, e.ts + e.dur);
  for (const c of e.children) t -= inSpans(c.ts, c.ts + c.dur);
  add(e.name, t);
}
for (const e of main) {
  while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) close(stack.pop());
  const node = { ts: e.ts, dur: e.dur, name: e.name, children: [] };
  stack.at(-1)?.children.push(node);
  stack.push(node);
}
while (stack.length) close(stack.pop());

let total = 0;
for (const [s, e] of spans) total += e - s;
let busy = 0;
for (const v of own.values()) busy += v;
console.log(`${runs} sales, press to painted ${perRun(total)} ms each on average`);
console.log(`main thread busy ${perRun(busy)} ms, idle (network, other threads) ${perRun(total - busy)} ms`);
console.log('\nmain thread, own time by event:');
for (const [name, us] of [...own].sort((a, b) => b[1] - a[1]).slice(0, TOP)) {
  if (us > 0) console.log(`  ${perRun(us)} ms  ${name}`);
}

// JavaScript functions, from the CPU profile's samples inside the spans.
const profileFile = path.join(dir, 'page.cpuprofile');
if (fs.existsSync(profileFile)) {
  const profile = JSON.parse(fs.readFileSync(profileFile, 'utf8'));
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const label = (n) => {
    const f = n.callFrame;
    const file = f.url ? f.url.split('/').pop() : '';
    return `${f.functionName || '(anonymous)'} ${file}${file ? `:${f.lineNumber + 1}` : ''}`;
  };
  const self = new Map();
  const inclusive = new Map();
  let t = profile.startTime;
  for (let i = 0; i < profile.samples.length; i++) {
    t += profile.timeDeltas[i];
    const dt = profile.timeDeltas[i + 1] ?? 0;
    const us = inSpans(t, t + dt);
    if (us <= 0) continue;
    const leaf = byId.get(profile.samples[i]);
    const name = label(leaf);
    if (name.startsWith('(idle)') || name.startsWith('(program)')) continue;
    self.set(name, (self.get(name) ?? 0) + us);
    const seen = new Set();
    for (let id = leaf.id; id !== undefined; id = parent.get(id)) {
      const l = label(byId.get(id));
      if (seen.has(l) || l.startsWith('(root)')) continue;
      seen.add(l);
      inclusive.set(l, (inclusive.get(l) ?? 0) + us);
    }
  }
  const show = (title, m) => {
    console.log(`\n${title}:`);
    for (const [name, us] of [...m].sort((a, b) => b[1] - a[1]).slice(0, TOP))
      console.log(`  ${perRun(us)} ms  ${name}`);
  };
  show('JavaScript, own time', self);
  show('JavaScript, with what it calls', inclusive);
}
