// Processes the harness starts must not outlive it: a killed test run must
// not leave services, drivers and hosts behind. Each child gets the
// kernel's parent-death signal (setpriv --pdeathsig), so it receives SIGTERM
// even when the runner dies without running any handler, and a normal exit
// stops whatever is still running.
import { spawn } from 'node:child_process';

const running = new Set();

export function spawnTied(command, args, options) {
  const child = spawn('setpriv', ['--pdeathsig', 'TERM', '--', command, ...args], options);
  running.add(child);
  child.once('exit', () => running.delete(child));
  return child;
}

process.once('exit', () => {
  for (const child of running) child.kill('SIGTERM');
});
