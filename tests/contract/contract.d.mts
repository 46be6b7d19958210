// The shape of the contract cases, for the page's own suites that run them against the fake host.
export type Invoke = (command: string, args?: unknown, options?: { headers?: Record<string, string> }) => Promise<unknown>;
export function writeTextFile(invoke: Invoke, path: string, text: string): Promise<unknown>;
export function contractCases(options: { invoke: Invoke; home: string; label?: string }): [string, () => Promise<void>][];
