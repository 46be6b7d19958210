import { resolve } from 'node:path';

import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

// The program with a driver for the real-window library figures; `make bench` builds it
// into the build folder, never into dist/.
export default defineConfig({
  root: resolve(__dirname, 'bench/window'),
  base: '/',
  plugins: [react()],
  publicDir: resolve(__dirname, 'public'),
  logLevel: 'warn',
  build: {
    outDir: process.env.LYROVA_WINDOW_BENCH_DIST ?? resolve(__dirname, '../build/window-bench-dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'es2022',
    modulePreload: { polyfill: false },
  },
});
