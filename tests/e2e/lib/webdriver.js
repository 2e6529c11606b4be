// A small W3C WebDriver client over plain HTTP: just the commands the
// scenarios use. Every method throws with the driver's message on an error.

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {
  constructor(command, value) {
    super(`${command}: ${value?.error ?? 'error'}: ${value?.message ?? JSON.stringify(value)}`);
    this.code = value?.error;
  }
}

export class Session {
  constructor(baseUrl, id) {
    this.baseUrl = baseUrl;
    this.id = id;
  }

  async command(method, path, body) {
    const url = `${this.baseUrl}/session/${this.id}${path}`;
    const response = await fetch(url, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const payload = await response.json();
    if (!response.ok) throw new WebDriverError(`${method} ${path}`, payload.value);
    return payload.value;
  }

  title() {
    return this.command('GET', '/title');
  }

  url() {
    return this.command('GET', '/url');
  }

  /** Runs `script` (a function body; arguments in `arguments`) in the page. */
  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  /** Like execute, but the script calls `arguments[arguments.length - 1](result)`. */
  executeAsync(script, ...args) {
    return this.command('POST', '/execute/async', { script, args });
  }

  /**
   * Sends a host command through the page's bridge, as the interface does.
   * Resolves with { ok: true, value } or { ok: false, error } (never throws for
   * a rejected command), so scenarios can check the error text.
   */
  invoke(command, args) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__MERCAVOLT__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error, type: typeof error }));`,
      command,
      args,
    );
  }

  async findElement(using, value) {
    const found = await this.command('POST', '/element', { using, value });
    return found[ELEMENT];
  }

  async findElements(using, value) {
    const found = await this.command('POST', '/elements', { using, value });
    return found.map((e) => e[ELEMENT]);
  }

  /** The innermost elements whose visible text is exactly `text` (spaces normalised). */
  findElementsByText(text) {
    return this.findElements(
      'xpath',
      `//*[normalize-space(.)=${xpathString(text)} and not(*[normalize-space(.)=${xpathString(text)}])]`,
    );
  }

  click(elementId) {
    return this.command('POST', `/element/${elementId}/click`, {});
  }

  elementText(elementId) {
    return this.command('GET', `/element/${elementId}/text`);
  }

  sendKeys(elementId, text) {
    return this.command('POST', `/element/${elementId}/value`, { text });
  }

  /** Closes the window the way the driver does; the host should then exit. */
  closeWindow() {
    return this.command('DELETE', '/window');
  }

  async delete() {
    await fetch(`${this.baseUrl}/session/${this.id}`, { method: 'DELETE' }).catch(() => {});
  }
}

/** An XPath 1.0 string literal for any text (XPath has no escapes). */
export function xpathString(text) {
  if (!text.includes("'")) return `'${text}'`;
  if (!text.includes('"')) return `"${text}"`;
  return `concat(${text
    .split("'")
    .map((part) => `'${part}'`)
    .join(`, "'", `)})`;
}

export async function newSession(baseUrl, capabilities) {
  const response = await fetch(`${baseUrl}/session`, {
    method: 'POST',
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }),
  });
  const payload = await response.json();
  if (!response.ok) throw new WebDriverError('new session', payload.value);
  return new Session(baseUrl, payload.value.sessionId);
}
