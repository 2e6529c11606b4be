import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// The host embeds ../dist at build time, so asset URLs stay relative to the
// private scheme's root and no file is fetched from the network.
export default defineConfig({
  plugins: [react()],
  base: '/',
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
