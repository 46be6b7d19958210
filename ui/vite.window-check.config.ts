import { resolve } from 'node:path';

import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

// The window test's checks of the page's own modules (the playback transport, the
// transposition adapter and engine, the extra-sound engine), built into ../dist-window-check/assets; the window-check
// build embeds them beside its pages. One build, so both checks share one audio adapter, and
// the engine's worklet file is emitted as a same-origin asset (a library build would inline it
// as a data address the page policy refuses). The touch page is the program's own entry behind a
// driver (tests/window/touch.html, with the public icons beside it).
export default defineConfig({
  root: __dirname,
  base: '/',
  plugins: [react()],
  publicDir: resolve(__dirname, 'public'),
  build: {
    outDir: resolve(__dirname, '../dist-window-check'),
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'es2022',
    modulePreload: false,
    rollupOptions: {
      input: {
        'transport-check': resolve(__dirname, 'tests/window/transportCheck.ts'),
        'transpose-check': resolve(__dirname, 'tests/window/transposeCheck.ts'),
        'extra-sound-check': resolve(__dirname, 'tests/window/extraSoundCheck.ts'),
        'sound-check': resolve(__dirname, 'tests/window/soundCheck.ts'),
        'stall-probe': resolve(__dirname, 'tests/window/stallProbe.ts'),
        touch: resolve(__dirname, 'tests/window/touch.html'),
      },
      preserveEntrySignatures: 'exports-only',
      output: { entryFileNames: 'assets/[name].js' },
    },
  },
});
