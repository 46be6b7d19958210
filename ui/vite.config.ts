import { resolve } from 'node:path';

import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

// The built documents go to ../dist, from which the host embeds them (the tests: vitest.config.ts).
export default defineConfig({
  root: __dirname,
  base: '/',
  plugins: [react()],
  publicDir: resolve(__dirname, 'public'),
  build: {
    outDir: resolve(__dirname, '../dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'es2022',
    modulePreload: { polyfill: false },
    rollupOptions: { input: resolve(__dirname, 'index.html') },
  },
});
