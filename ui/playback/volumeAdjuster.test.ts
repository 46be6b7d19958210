import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { afterAll, describe, expect, it, vi } from 'vitest';

import type { FileInfo, LibraryNode } from '../core/libraryTypes';
// @ts-expect-error the generator is plain JavaScript shared with the end-to-end tests
import { levelWav, wavSamples } from '../e2e/audioFiles.mjs';
import {
  applyTarget, createAdjusterStore, createVolumeAdjuster, levelText, measureRmsDb, parseTarget, recordsToSave, rmsDb, storedResults,
  songsToMeasure,
} from './volumeAdjuster';

const dir = mkdtempSync(join(tmpdir(), 'lyrova-rms-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

// sox's "RMS lev dB" of a mono file (sox writes its statistics to standard error).
function soxStats(path: string): number {
  const r = spawnSync('sox', [path, '-n', 'stats'], { encoding: 'utf8' });
  const line = `${r.stderr}`.split('\n').find((l) => l.startsWith('RMS lev dB'));
  if (!line) throw new Error(`sox stats gave no RMS level: ${r.stderr}`);
  return Number(line.trim().split(/\s+/).at(-1));
}

describe('the songs the adjuster measures', () => {
  const a: LibraryNode = { name: 'a', type: 'file', path: '/m/F/a.mp3' };
  const b: LibraryNode = { name: 'b', type: 'file', path: '/m/F/b.mp3' };
  const sub: LibraryNode = { name: 'S', type: 'folder', path: '/m/F/S', children: [] };
  const folder: LibraryNode = { name: 'F', type: 'folder', path: '/m/F', children: [a, sub, b] };
  it.each<[string, LibraryNode | null, unknown]>([
    ['a folder: its own song files', folder, { folderName: 'F', queue: [a, b] }],
    ['a folder copy: the tree\'s node', { ...folder, children: [] }, { folderName: 'F', queue: [a, b] }],
    ['a song: itself under its folder\'s name', b, { folderName: 'F', queue: [b] }],
    ['a folder without songs: nothing', sub, null],
    ['no selection: nothing', null, null],
  ])('%s', (_name, selected, expected) => {
    expect(songsToMeasure(selected, [folder])).toEqual(expected);
  });
});

describe('loudness measurement', () => {
  it.each([
    ['a tone at half scale', { kind: 'tone', amplitude: 0.5, hz: 440 }, 20 * Math.log10(0.5 / Math.SQRT2)],
    ['a quiet tone', { kind: 'tone', amplitude: 0.05, hz: 1000 }, 20 * Math.log10(0.05 / Math.SQRT2)],
    ['white noise at 0.8', { kind: 'noise', amplitude: 0.8 }, 20 * Math.log10(0.8 / Math.sqrt(3))],
    ['white noise at 0.1', { kind: 'noise', amplitude: 0.1, seed: 7 }, 20 * Math.log10(0.1 / Math.sqrt(3))],
  ])('%s measures its known level and agrees with sox stats', async (name, opts, expected) => {
    const wav = levelWav(3, opts) as Buffer;
    const path = join(dir, `${name.replace(/\W+/g, '-')}.wav`);
    writeFileSync(path, wav);
    const db = await measureRmsDb(path, {
      readFile: async () => new Uint8Array(wav),
      decode: async () => { const s = wavSamples(wav) as Float32Array; return { sampleRate: 44100, length: s.length, numberOfChannels: 1, getChannelData: () => s }; },
    });
    expect(db).toBeCloseTo(expected, 1);
    expect(Math.abs(db - soxStats(path))).toBeLessThan(0.01);
  });

  it('silence and an empty channel are not measurable and show "--"', () => {
    expect(rmsDb(new Float32Array(1000))).toBe(-Infinity);
    expect(rmsDb(new Float32Array(0))).toBe(-Infinity);
    expect(levelText(-Infinity)).toBe('--');
    expect(levelText(-15)).toBe('85.00');
  });
});

describe('gains, targets and what is saved', () => {
  const a: LibraryNode = { name: 'a', type: 'file', path: '/m/a.ogg' };
  const b: LibraryNode = { name: 'b', type: 'file', path: '/m/b.ogg' };
  const c: LibraryNode = { name: 'c', type: 'file', path: '/m/c.ogg' };

  it.each([
    ['85', 85], ['85.5 dB', 85.5], ['-3', -3], ['abc', null], ['', null],
  ])('target %j reads as %s', (text, n) => expect(parseTarget(text)).toBe(n));

  it('target 85: -20 dB gets about 1.7783, -10 about 0.5623, -15 exactly 1; a silent or failed song gets none', () => {
    const r = applyTarget({
      [a.path]: { status: 'done', originalDb: -20 }, [b.path]: { status: 'done', originalDb: -10 }, [c.path]: { status: 'done' },
      '/m/d.ogg': { status: 'done', originalDb: -15 }, '/m/e.ogg': { status: 'error' },
    }, [a.path, b.path, c.path, '/m/d.ogg', '/m/e.ogg'], 85);
    expect(r[a.path].gain).toBeCloseTo(1.7783, 4);
    expect(r[b.path].gain).toBeCloseTo(0.5623, 4);
    expect(r['/m/d.ogg'].gain).toBe(1);
    expect(r[c.path].gain).toBeUndefined();
    expect(r['/m/e.ogg']).toEqual({ status: 'error' });
    const saved = recordsToSave(r, { [a.path]: { ton: 'La', bass: 3 } });
    expect(Object.keys(saved).sort()).toEqual([a.path, b.path, '/m/d.ogg']);
    expect(saved[a.path]).toMatchObject({ ton: 'La', bass: 3, originalDb: -20, adjustedDb: -15 });
  });

  it('stored levels show on opening; a broken stored value does not', () => {
    const infos: Record<string, FileInfo> = {
      [a.path]: { originalDb: -20, adjustedDb: -15, volumeGain: 1.7783 },
      [b.path]: { originalDb: -10, adjustedDb: -15, volumeGain: null as unknown as number },
    };
    expect(storedResults([a.path, b.path], infos)).toEqual({ [a.path]: { status: 'done', originalDb: -20, newDb: -15, gain: 1.7783 } });
  });

  it('ANALYSE, APPLY and SAVE over a list: a failed measurement changes nothing stored', async () => {
    const store = createAdjusterStore();
    let infos: Record<string, FileInfo> = { [c.path]: { volumeGain: 0.5, originalDb: -9, adjustedDb: -15 } };
    const saveRecords = vi.fn(async (records: Record<string, FileInfo>) => { infos = { ...infos, ...records }; });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const adjuster = createVolumeAdjuster(store, {
      fileInfos: () => infos,
      measure: async (path) => { if (path === c.path) throw new Error('undecodable'); return path === a.path ? -20 : -Infinity; },
      saveRecords, saveFileInfo: async () => {}, playbackRate: () => 1, nowPlayingPath: () => null, sleep: async () => {},
    });
    adjuster.open('m', [a, b, c]);
    expect(adjuster.shown().results[c.path]).toMatchObject({ gain: 0.5 });
    await adjuster.analyse();
    expect(adjuster.shown().results).toEqual({ [a.path]: { status: 'done', originalDb: -20 }, [b.path]: { status: 'done' }, [c.path]: { status: 'error' } });
    expect(error).toHaveBeenCalledWith('Analysis failed for c', expect.any(Error));
    adjuster.apply();
    await adjuster.save();
    expect(Object.keys(saveRecords.mock.calls[0][0])).toEqual([a.path]);
    expect(infos[c.path]).toEqual({ volumeGain: 0.5, originalDb: -9, adjustedDb: -15 });
    expect(infos[b.path]).toBeUndefined();
    expect(adjuster.shown().isSaveMarkVisible).toBe(true);
  });

  it('measures the next songs meanwhile, three at a time, and shows the rows in order', async () => {
    const songs = [a, b, c, { name: 'd', type: 'file', path: '/m/d.ogg' } as LibraryNode, { name: 'e', type: 'file', path: '/m/e.ogg' } as LibraryNode];
    const pending = new Map<string, { resolve: (db: number) => void; reject: (e: Error) => void }>();
    const store = createAdjusterStore();
    const shownRows: string[] = [];
    store.subscribe(() => { const p = store.get().analyzingItemPath; if (p && shownRows.at(-1) !== p) shownRows.push(p); });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    error.mockClear();
    const infos = {};
    const adjuster = createVolumeAdjuster(store, {
      fileInfos: () => infos, saveRecords: async () => {}, saveFileInfo: async () => {}, playbackRate: () => 1, nowPlayingPath: () => null,
      sleep: async () => {},
      measure: (path) => new Promise((resolve, reject) => pending.set(path, { resolve, reject })),
    });
    adjuster.open('m', songs);
    const done = adjuster.analyse();
    await vi.waitFor(() => expect([...pending.keys()]).toEqual([a.path, b.path, c.path]));
    // The third song fails before the first is in: nothing is shown out of turn, and nothing is lost.
    pending.get(c.path)!.reject(new Error('undecodable'));
    pending.get(b.path)!.resolve(-12);
    await Promise.resolve();
    expect(adjuster.shown().results[b.path]).toBeUndefined();
    pending.get(a.path)!.resolve(-20);
    await vi.waitFor(() => expect(pending.has('/m/e.ogg')).toBe(true));
    pending.get('/m/d.ogg')!.resolve(-6);
    pending.get('/m/e.ogg')!.resolve(-3);
    await done;
    expect(shownRows).toEqual(songs.map((s) => s.path));
    expect(adjuster.shown().results).toMatchObject({
      [a.path]: { status: 'done', originalDb: -20 }, [b.path]: { status: 'done', originalDb: -12 }, [c.path]: { status: 'error' },
      '/m/d.ogg': { status: 'done', originalDb: -6 }, '/m/e.ogg': { status: 'done', originalDb: -3 },
    });
    expect(error.mock.calls.filter(([m]) => String(m).startsWith('Analysis failed'))).toEqual([['Analysis failed for c', expect.any(Error)]]);
  });

  it('the shown levels follow the stored ones at once, and a change made since is shown until they change again', () => {
    const store = createAdjusterStore();
    let infos: Record<string, FileInfo> = { [a.path]: { originalDb: -20, adjustedDb: -15, volumeGain: 1.7783 } };
    const adjuster = createVolumeAdjuster(store, {
      fileInfos: () => infos, measure: async () => -20, saveRecords: async () => {}, saveFileInfo: async () => {},
      playbackRate: () => 1, nowPlayingPath: () => null, sleep: async () => {},
    });
    adjuster.open('m', [a, b]);
    expect(adjuster.shown()).toMatchObject({ results: { [a.path]: { newDb: -15 } }, hasAppliedAdjustments: true, isSaveMarkVisible: false });
    adjuster.setTarget('90');
    adjuster.apply();
    expect(adjuster.shown().results[a.path].newDb).toBeCloseTo(-10, 6);
    infos = { ...infos, [b.path]: { originalDb: -12, adjustedDb: -15, volumeGain: 0.7079 } };
    expect(adjuster.shown()).toMatchObject({
      results: { [a.path]: { newDb: -15 }, [b.path]: { newDb: -15 } }, hasAppliedAdjustments: true, isSaveMarkVisible: true,
    });
    adjuster.close();
    expect(adjuster.shown()).toMatchObject({ results: {}, hasAppliedAdjustments: false, isSaveMarkVisible: false });
  });

  // row, the now-playing path, the row's stored record, what the save writes
  it.each<[string, LibraryNode, string | null, FileInfo | undefined, FileInfo]>([
    ['the playing row stores the speed in force', a, a.path, { playbackRate: 0.8 }, { playbackRate: 1.25, bass: -4, mid: 0, treble: 0, transposeVolumeGain: 1.15 }],
    ['a row not playing keeps its own speed', b, a.path, { playbackRate: 0.8 }, { playbackRate: 0.8, bass: -4, mid: 0, treble: 0, transposeVolumeGain: 1.15 }],
    ['a row not playing without a speed gets none', b, a.path, undefined, { bass: -4, mid: 0, treble: 0, transposeVolumeGain: 1.15 }],
    ['nothing playing: the row keeps its speed', b, null, { playbackRate: 0.9 }, { playbackRate: 0.9, bass: -4, mid: 0, treble: 0, transposeVolumeGain: 1.15 }],
  ])('equaliser save of a row: %s', async (_name, row, playing, stored, expected) => {
    const store = createAdjusterStore();
    const infos: Record<string, FileInfo> = stored ? { [row.path]: stored } : {};
    const saveFileInfo = vi.fn(async () => {});
    const adjuster = createVolumeAdjuster(store, {
      fileInfos: () => infos, measure: async () => -20, saveRecords: async () => {}, saveFileInfo,
      playbackRate: () => 1.25, nowPlayingPath: () => playing, sleep: async () => {},
    });
    adjuster.open('m', [a, b]);
    adjuster.selectRow(row);
    adjuster.setEq('bass', -4);
    await adjuster.saveEq();
    expect(saveFileInfo).toHaveBeenCalledExactlyOnceWith(row.path, expected);
  });
});

describe('the touch layout\'s adjuster rules', () => {
  const a: LibraryNode = { name: 'a', type: 'file', path: '/m/F/a.mp3' };
  const b: LibraryNode = { name: 'b', type: 'file', path: '/m/F/b.mp3' };
  const other: LibraryNode = { name: 'o', type: 'file', path: '/m/G/o.mp3' };
  const TOUCH = { target: 'wholeNumber', results: 'keptAndMerged', songSave: 'withGain' } as const;

  function touch(levels: Record<string, number>, infos: Record<string, FileInfo> = {}) {
    const store = createAdjusterStore();
    const state = { infos };
    const saveRecords = vi.fn(async (records: Record<string, FileInfo>) => { state.infos = { ...state.infos, ...records }; });
    const saveFileInfo = vi.fn(async (path: string, record: FileInfo) => { state.infos = { ...state.infos, [path]: record }; });
    const pauses: number[] = [];
    const adjuster = createVolumeAdjuster(store, {
      fileInfos: () => state.infos, measure: async (path) => levels[path], saveRecords, saveFileInfo,
      playbackRate: () => 1, nowPlayingPath: () => null, sleep: async (ms) => { pauses.push(ms); }, pauseMs: 50, rules: TOUCH,
    });
    return { store, state, adjuster, saveRecords, saveFileInfo, pauses };
  }

  it.each([
    ['85', 1], ['85.9', 1], ['0', 1], ['', 1], ['abc', 1], ['95', 10 ** (10 / 20)], ['75', 10 ** (-10 / 20)],
  ])('APPLY reads the target %j as a whole number', async (target, gain) => {
    const { adjuster } = touch({ [a.path]: -15 });
    adjuster.open('F', [a]);
    await adjuster.analyse();
    adjuster.setTarget(target);
    adjuster.apply();
    expect(adjuster.shown().results[a.path].gain).toBeCloseTo(gain, 9);
  });

  it.each([['', -1, '84'], ['85', 1, '86'], ['0', -1, '-1'], ['100', 1, '101'], ['x', 1, '86']] as const)(
    'the step of %j by %d gives %j', (from, step, to) => {
      const { adjuster } = touch({});
      adjuster.setTarget(from);
      adjuster.stepTarget(step);
      expect(adjuster.shown().targetDb).toBe(to);
    });

  it('stored levels join the kept results without enabling SAVE, and the results outlive the view', async () => {
    const { adjuster, pauses } = touch({ [a.path]: -20 }, { [b.path]: { volumeGain: 2, originalDb: -21, adjustedDb: -15 } });
    adjuster.open('F', [a, b]);
    expect(adjuster.shown().results[b.path]).toEqual({ status: 'done', originalDb: -21, newDb: -15, gain: 2 });
    expect(adjuster.shown().hasAppliedAdjustments).toBe(false);
    await adjuster.analyse();
    expect(pauses).toEqual([50, 50]);
    adjuster.close();
    adjuster.open('F', [a, b]);
    expect(adjuster.shown().results[a.path]).toEqual({ status: 'done', originalDb: -20 });
  });

  it('SAVE stores only the songs on screen; a silent song stores nothing', async () => {
    const { adjuster, saveRecords } = touch({ [a.path]: -20, [b.path]: -Infinity, [other.path]: -10 });
    adjuster.open('G', [other]);
    await adjuster.analyse();
    adjuster.apply();
    adjuster.close();
    adjuster.open('F', [a, b]);
    await adjuster.analyse();
    adjuster.apply();
    await adjuster.save();
    expect(Object.keys(saveRecords.mock.calls[0][0])).toEqual([a.path]);
    expect(saveRecords.mock.calls[0][0][a.path]).toEqual({ volumeGain: 10 ** (5 / 20), originalDb: -20, adjustedDb: -15 });
    expect([adjuster.shown().isSaveMarkVisible, adjuster.shown().isAppliedSuccess]).toEqual([true, false]);
  });

  it('the SAVE mark is on when every listed song has a stored gain', () => {
    const { adjuster } = touch({}, { [a.path]: { volumeGain: 1.5 }, [b.path]: { volumeGain: 0.7 } });
    adjuster.open('F', [a, b]);
    expect(adjuster.shown().isSaveMarkVisible).toBe(true);
  });

  it('the song-mode save also stores the row\'s gain and shows the mark', async () => {
    const { adjuster, saveFileInfo } = touch({ [a.path]: -25 });
    adjuster.open('F', [a]);
    adjuster.setMode('song');
    await adjuster.analyse();
    adjuster.apply();
    await adjuster.saveEq();
    expect(saveFileInfo.mock.calls[0][1]).toMatchObject({ volumeGain: 10 ** (10 / 20), originalDb: -25, adjustedDb: -15, bass: 0 });
    expect(adjuster.shown().isSaveMarkVisible).toBe(true);
  });
});
