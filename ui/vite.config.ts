import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { startAfterFirstFrame } from './build-plugins/start-after-first-frame';

// The host embeds ../dist at build time, so asset URLs stay relative to the
// private scheme's root and no file is fetched from the network.
export default defineConfig({
  plugins: [react(), startAfterFirstFrame()],
  base: '/',
  // `@/x` is src/x everywhere: the type checker, the bundler, the tests and lint.
  resolve: { alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) } },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test-setup.ts'],
    testTimeout: 30_000,
  },
});
