import { resolve } from 'node:path';

import { defineConfig } from 'vite';

// The transport and extra-sound checks of the window test, modules next to the check page's scripts.
export default defineConfig({
  root: __dirname,
  publicDir: false,
  build: {
    outDir: resolve(__dirname, '../dist-window-check'),
    emptyOutDir: true,
    target: 'es2022',
    lib: {
      entry: {
        'transport-check': resolve(__dirname, 'tests/window/transportCheck.ts'),
        'extra-sound-check': resolve(__dirname, 'tests/window/extraSoundCheck.ts'),
      },
      formats: ['es'],
      fileName: (_format, name) => `${name}.js`,
    },
  },
});
