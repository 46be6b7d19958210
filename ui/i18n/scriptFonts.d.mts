// Types of the font style sheet generator, for the tests that read it.
export const OUTPUT: string;
export const OPEN_SANS_LATIN: [number, number][];
export function parseRanges(text: string): [number, number][];
export function inRanges(ranges: readonly (readonly [number, number])[], codePoint: number): boolean;
export function hanCharactersInSources(root?: string): number[];
export function chineseCodePoints(root?: string): number[];
export function generateScriptFontsCss(root?: string): string;
