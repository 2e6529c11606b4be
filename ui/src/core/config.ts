// Settings of the interface. Each value is fixed when the interface is built
// (ui/.env), except the service address, which the desktop host chooses when
// it starts and hands to the page before any of its scripts run.
import { hostApiBaseUrl } from './host/host-bridge';

const DEFAULT_API_BASE_URL = 'http://127.0.0.1:8742/api/v1';

function withoutTrailingSlash(url: string): string {
  return url.replace(/\/+$/, '');
}

/**
 * Base address of the business service, ending in /api/v1 (no trailing slash):
 * the host's choice, else (in a plain browser) VITE_API_BASE_URL.
 */
export const API_BASE_URL: string = withoutTrailingSlash(
  hostApiBaseUrl() || import.meta.env.VITE_API_BASE_URL || DEFAULT_API_BASE_URL,
);

/** Public web-site address used in invitation links. */
export const PUBLIC_SITE_URL: string = withoutTrailingSlash(
  import.meta.env.VITE_PUBLIC_SITE_URL || 'https://mercavolt.ng',
);

/** Interface version, shown in the status bar. */
export const APP_VERSION = '3.0.0';
