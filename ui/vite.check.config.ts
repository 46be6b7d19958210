import { resolve } from 'node:path';

import { defineConfig } from 'vite';

// The window-check pages' transposition check, built from the program's own audio adapter
// and engine into ../dist-check; the window-check build embeds it beside its pages.
export default defineConfig({
  root: __dirname,
  base: '/',
  publicDir: false,
  logLevel: 'warn',
  build: {
    outDir: resolve(__dirname, '../dist-check'),
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'es2022',
    modulePreload: false,
    rollupOptions: {
      input: { 'transpose-check': resolve(__dirname, '../tests/window/transposeCheck.ts') },
      preserveEntrySignatures: 'exports-only',
      output: { entryFileNames: 'assets/[name].js' },
    },
  },
});
