import { resolve } from 'node:path';

import { defineConfig } from 'vite';

// The transport check of the window test, one module next to the check page's scripts.
export default defineConfig({
  root: __dirname,
  publicDir: false,
  build: {
    outDir: resolve(__dirname, '../dist-window-check'),
    emptyOutDir: true,
    target: 'es2022',
    lib: { entry: resolve(__dirname, 'tests/window/transportCheck.ts'), formats: ['es'], fileName: () => 'transport-check.js' },
  },
});
