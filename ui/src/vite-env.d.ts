/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** Base address of the business service, ending in /api/v1. */
  readonly VITE_API_BASE_URL?: string;
  /** Public web-site address used in invitation links. */
  readonly VITE_PUBLIC_SITE_URL?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
