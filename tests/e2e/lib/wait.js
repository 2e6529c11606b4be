// Waiting for a condition instead of sleeping for a guessed time.

/**
 * Calls `probe` until it returns a value other than undefined/false/null and
 * returns that value; throws with `what` after `timeout` ms. Exceptions from
 * `probe` count as "not yet" (the last one is reported on time-out).
 */
export async function waitFor(probe, { timeout = 15000, interval = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false && value !== null) return value;
    } catch (err) {
      lastError = err;
    }
    if (Date.now() > deadline) {
      const cause = lastError ? ` (last error: ${lastError.message ?? lastError})` : '';
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${cause}`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}
