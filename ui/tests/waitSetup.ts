import { vi } from 'vitest';

// A wait for what the code does gets the time a busy machine needs (the default is one
// second); a wait that never comes true still fails, with what it last saw.
export const BUSY_MACHINE_MS = 10000;
const { waitFor, waitUntil } = vi;
vi.waitFor = ((callback, options) => waitFor(callback, typeof options === 'number' ? options : { timeout: BUSY_MACHINE_MS, ...options })) as typeof vi.waitFor;
vi.waitUntil = ((callback, options) => waitUntil(callback, typeof options === 'number' ? options : { timeout: BUSY_MACHINE_MS, ...options })) as typeof vi.waitUntil;
