// Driving the interface the way a user does: by the texts on screen, the
// labels of fields and the placeholders of inputs. Only what is displayed
// counts: hidden tab pages and collapsed menus are in the document too.

import { launchHost } from './host.js';
import { waitFor } from './wait.js';
import { xpathString } from './webdriver.js';

/** The W3C WebDriver key of an element reference passed into a script. */
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export const SIGN_IN_TEXT = 'Sign in to your POS business';

// The keychain entries the interface keeps its session in.
const SESSION_ITEMS = ['access_token', 'refresh_token', 'user_json'];

// WebDriver's names for special keys.
export const KEYS = {
  enter: '\uE007',
  escape: '\uE00C',
  control: '\uE009',
  down: '\uE015',
  backspace: '\uE003',
};

export class App {
  constructor(host) {
    this.host = host;
    this.session = host.session;
  }

  /**
   * The elements `xpath` finds that a user can see: rendered with a size, not
   * hidden by style, and not clipped away by an ancestor that hides its
   * overflow (a folded menu group). An element scrolled out of a scrolling
   * area counts as visible: the user can scroll to it.
   */
  async visible(xpath) {
    const found = await this.session.execute(
      `const snapshot = document.evaluate(arguments[0], document, null,
         XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
       // Follows the element's centre up the tree: a scrolling ancestor can
       // bring it into its own box, a clipping one hides what lies outside.
       const visible = (el) => {
         const r = el.getBoundingClientRect();
         if (r.width === 0 || r.height === 0) return false;
         if (getComputedStyle(el).visibility !== 'visible') return false;
         let x = r.left + r.width / 2;
         let y = r.top + r.height / 2;
         for (let e = el; e; e = e.parentElement) {
           const style = getComputedStyle(e);
           if (style.display === 'none' || style.opacity === '0') return false;
           if (e === el) continue;
           const c = e.getBoundingClientRect();
           const axis = (overflow, at, low, high) => {
             if (overflow === 'auto' || overflow === 'scroll') return Math.min(Math.max(at, low), high);
             if ((overflow === 'hidden' || overflow === 'clip') && (at < low || at > high)) return null;
             return at;
           };
           x = axis(style.overflowX, x, c.left, c.right);
           y = axis(style.overflowY, y, c.top, c.bottom);
           if (x === null || y === null) return false;
         }
         return true;
       };
       const shown = [];
       for (let i = 0; i < snapshot.snapshotLength; i++) {
         const el = snapshot.snapshotItem(i);
         if (el instanceof Element && visible(el)) shown.push(el);
       }
       return shown;`,
      xpath,
    );
    return found.map((ref) => Object.values(ref)[0]);
  }

  /**
   * Displayed elements whose own visible text is exactly `text`; `within` is an
   * XPath of the region to look in (default: the whole document).
   */
  async visibleByText(text, { within = '' } = {}) {
    const t = xpathString(text);
    return this.visible(
      `${within}//*[normalize-space(.)=${t} and not(*[normalize-space(.)=${t}])]`,
    );
  }

  /** Waits until `text` is displayed and returns the first such element. */
  waitForText(text, { within, timeout = 15000 } = {}) {
    return waitFor(async () => (await this.visibleByText(text, { within }))[0], {
      timeout,
      what: `"${text}" on screen`,
    });
  }

  waitForTextGone(text, { within, timeout = 15000 } = {}) {
    return waitFor(async () => (await this.visibleByText(text, { within })).length === 0, {
      timeout,
      what: `"${text}" to leave the screen`,
    });
  }

  async hasText(text, options) {
    return (await this.visibleByText(text, options)).length > 0;
  }

  /** Clicks the displayed element showing `text` (a button, a link, a menu row). */
  async click(text, options) {
    await this.press(await this.waitForText(text, options));
  }

  /**
   * Clicks `element` as a user would: scrolled into the middle of the view
   * (at the window's edges the status bar and the quick-action button lie
   * over it), and with any toast in the way clicked away first.
   */
  async press(element) {
    const ref = { [ELEMENT]: element };
    await this.session.execute(`arguments[0].scrollIntoView({ block: 'center' })`, ref);
    try {
      await this.session.click(element);
    } catch (err) {
      if (err.code !== 'element click intercepted') throw err;
      await this.dismissToasts();
      try {
        await this.session.click(element);
      } catch (again) {
        if (again.code !== 'element click intercepted') throw again;
        const cover = await this.session.execute(
          `const r = arguments[0].getBoundingClientRect();
           const on = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
           return on ? on.outerHTML.slice(0, 300) : 'nothing';`,
          ref,
        );
        again.message += ` (covered by ${cover})`;
        throw again;
      }
    }
  }

  /** Clicks a control known by its tooltip or accessible name (an icon button). */
  async clickLabelled(label) {
    const l = xpathString(label);
    const control = await waitFor(
      async () => (await this.visible(`//*[@aria-label=${l} or @title=${l}]`))[0],
      { what: `a control labelled "${label}"` },
    );
    await this.session.click(control);
  }

  /** The input a displayed label names (through its `for`). */
  async field(label) {
    const labelEl = await this.waitForText(label, { within: '' });
    const id = await this.session.command('GET', `/element/${labelEl}/attribute/for`);
    if (!id) throw new Error(`the label "${label}" names no field`);
    return this.session.findElement('xpath', `//*[@id=${xpathString(id)}]`);
  }

  async inputByPlaceholder(placeholder) {
    return waitFor(
      async () => (await this.visible(`//input[@placeholder=${xpathString(placeholder)}]`))[0],
      { what: `an input "${placeholder}"` },
    );
  }

  /** Replaces the text of the field labelled `label`. */
  async fill(label, value) {
    const input = await this.field(label);
    await this.session.command('POST', `/element/${input}/clear`, {});
    await this.session.sendKeys(input, value);
  }

  /** Text of the page as displayed (hidden parts left out). */
  screenText() {
    return this.session.execute('return document.body.innerText');
  }

  /** Messages of the toasts on screen, oldest first. */
  toasts() {
    return this.session.execute(
      `return [...document.querySelectorAll('[data-toast-type]')].map((t) => t.innerText.trim())`,
    );
  }

  /** Waits for a toast showing `message`; a timeout names the toasts that did show. */
  async waitForToast(message) {
    const seen = new Set();
    try {
      await waitFor(
        async () => {
          const shown = await this.toasts();
          for (const text of shown) seen.add(text);
          return shown.includes(message);
        },
        { what: `the toast "${message}"` },
      );
    } catch (err) {
      err.message += ` (seen: ${JSON.stringify([...seen])})`;
      throw err;
    }
  }

  /** Clicks away the toasts on screen (a click dismisses one), e.g. before using what they cover. */
  async dismissToasts() {
    const toasts = await this.visible('//*[@data-toast-type]');
    for (const toast of toasts) await this.session.click(toast).catch(() => {});
    await waitFor(async () => (await this.toasts()).length === 0, { what: 'the toasts to go' });
  }

  /** The workspace tabs as the tab bar shows them. */
  tabs() {
    return this.session.execute(
      `return [...document.querySelectorAll('[role=tab]')].map((t) => ({
         title: t.innerText.replace('×', '').trim(),
         active: t.getAttribute('aria-selected') === 'true',
       }))`,
    );
  }

  async activeTab() {
    return (await this.tabs()).find((t) => t.active)?.title;
  }

  async waitForActiveTab(title) {
    try {
      await waitFor(async () => (await this.activeTab()) === title, {
        what: `the tab "${title}" to be active`,
      });
    } catch (err) {
      err.message += ` (the tabs: ${JSON.stringify(await this.tabs().catch(() => null))})`;
      throw err;
    }
  }

  /**
   * Opens the rail entry `label`, unfolding its group `group` first when the
   * group is folded, and waits for the tab `title`. The entry is clicked by
   * the page itself rather than at a point on the screen: while a group
   * unfolds, its rows slide, and a point taken a moment earlier may by then
   * lie on the row above.
   */
  async openFromRail(label, group, title = label) {
    await this.dismissToasts();
    await waitFor(
      async () => {
        const [entry] = await this.visibleByText(label, { within: '//nav' });
        if (entry) {
          await this.session.execute('arguments[0].click()', { [ELEMENT]: entry });
          return true;
        }
        const [folded] = group ? await this.visibleByText(group, { within: '//nav' }) : [];
        if (folded) await this.session.click(folded).catch(() => {});
        return false;
      },
      { what: `the ${label} entry of the rail` },
    );
    await this.waitForActiveTab(title);
  }

  /** Text of the page shown for the active tab. */
  activePageText() {
    return this.session.execute(
      `const panel = [...document.querySelectorAll('[role=tabpanel]')]
         .find((p) => p.offsetParent !== null || p.getClientRects().length > 0);
       return panel ? panel.innerText : null;`,
    );
  }

  /**
   * Every text of the navigation rail in drawing order: captions, entries,
   * group headers and the children of groups (folded or not), then "Logout".
   */
  railTexts() {
    return this.session.execute(`
      const nav = document.querySelector('nav[aria-label=Navigation]');
      if (!nav) return null;
      const walker = document.createTreeWalker(nav, NodeFilter.SHOW_TEXT);
      const texts = [];
      while (walker.nextNode()) {
        const t = walker.currentNode.textContent.trim();
        if (t && t !== '▶') texts.push(t);
      }
      return texts;`);
  }

  /** Signs in through the sign-in screen and waits until it has gone. */
  async signIn(email, password) {
    await this.waitForText(SIGN_IN_TEXT);
    await this.fill('Email', email);
    await this.fill('Password', password);
    await this.click('Sign In');
    await this.waitForTextGone(SIGN_IN_TEXT);
  }

  /** Waits for the application frame: the header's search box and a tab. */
  async waitForFrame() {
    await this.inputByPlaceholder('Search Everything...');
    await waitFor(async () => (await this.tabs()).length > 0, { what: 'the tab bar' });
  }

  async signOut() {
    await this.click('Logout', { within: '//nav' });
    await this.waitForText(SIGN_IN_TEXT);
  }

  /** Runs a command of the palette, opened from the header's search box. */
  async runCommand(query) {
    await this.session.click(await this.inputByPlaceholder('Search Everything...'));
    const input = await this.inputByPlaceholder('Type a command or search...');
    await this.session.sendKeys(input, query);
    await this.session.sendKeys(input, KEYS.enter);
    await waitFor(
      async () =>
        (await this.visible(`//input[@placeholder='Type a command or search...']`)).length === 0,
      { what: `the palette to run "${query}" and close` },
    );
  }

  /** Waits until the keychain holds no session items (sign-out removes them in the background). */
  waitForNoSession() {
    return waitFor(
      async () => Object.values(await this.keychainSession()).every((value) => value === null),
      { what: 'the session items to leave the keychain' },
    );
  }

  /** The session items the interface keeps in the keychain, read over the bridge. */
  async keychainSession() {
    const out = {};
    for (const key of SESSION_ITEMS) {
      const reply = await this.session.invoke('secure_get', { key });
      if (!reply.ok) throw new Error(`secure_get ${key}: ${reply.error}`);
      out[key] = reply.value;
    }
    return out;
  }
}

/**
 * Starts the host on the sign-in screen. The keychain belongs to the whole
 * desktop session, so a session that an earlier scenario left there would be
 * restored: the user then signs out first (from the password checkpoint if
 * that covers the frame). Such a session may also end by itself meanwhile,
 * when the service it came from is gone.
 */
export async function launchSignedOut(options) {
  const host = await launchHost(options);
  try {
    const app = new App(host);
    await waitFor(
      async () => {
        if (await app.hasText(SIGN_IN_TEXT)) return true;
        const [control] = [
          ...(await app.visibleByText('Sign Out of System')),
          ...(await app.visibleByText('Logout', { within: '//nav' })),
        ];
        // It may vanish before the click lands; the next round looks again.
        if (control) await host.session.click(control).catch(() => {});
        return false;
      },
      { timeout: 30000, interval: 250, what: 'the sign-in screen' },
    );
    return app;
  } catch (err) {
    await host.close();
    throw err;
  }
}
