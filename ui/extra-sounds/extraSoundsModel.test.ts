import { afterEach, describe, expect, it, vi } from 'vitest';

import type { FileInfo } from '../core/libraryTypes';
import type { DirEntry } from '../platform/host';
import { createExtraSoundsModel, GLOBAL_SET_KEY, type ExtraSoundRules } from './extraSoundsModel';
import { createExtraSoundsStore } from './extraSoundsStore';
import { blankSlot } from './slotRules';

function memoryStorage(initial: Record<string, string> = {}) {
  const m = new Map(Object.entries(initial));
  return { getItem: (k: string) => m.get(k) ?? null, setItem: (k: string, v: string) => { m.set(k, v); }, map: m };
}

function setup(o: { infos?: Record<string, FileInfo>; stored?: Record<string, string>; shown?: string | null; answers?: unknown[]; dir?: DirEntry[];
  dirs?: Record<string, DirEntry[] | Error>; rules?: ExtraSoundRules } = {}) {
  const store = createExtraSoundsStore();
  let infos: Record<string, FileInfo> = { ...(o.infos ?? {}) };
  const saves: [string, FileInfo][] = [];
  const analyses = new Map<string, (bpm: number | null) => void>();
  const answers = [...(o.answers ?? [])];
  const engine = { applyTranspose: vi.fn(async () => {}), applyVolume: vi.fn(), applyLoop: vi.fn(), applyEdited: vi.fn(async () => {}), clear: vi.fn() };
  const storage = memoryStorage(o.stored);
  const dialogs: unknown[] = [];
  const alerts: string[] = [];
  const model = createExtraSoundsModel({
    store, engine, storage,
    fileInfos: () => infos,
    saveFileInfo: async (path, record) => { saves.push([path, record]); infos = { ...infos, [path]: record }; },
    shownItemPath: () => (o.shown === undefined ? '/lyrics/song.txt' : o.shown),
    translations: () => ({ load_sound_set: 'Load set of 6 sounds' }),
    openDialog: async (options) => { dialogs.push(options); return (answers.shift() ?? null) as string | null; },
    readDir: async (path) => {
      const listed = o.dirs?.[path];
      if (listed instanceof Error) throw listed;
      return listed ?? o.dir ?? [];
    },
    rules: o.rules, alert: (body) => alerts.push(body),
    join: async (a, b) => `${a}/${b}`,
    analyzeBpm: (path) => new Promise((resolve) => analyses.set(path, resolve)),
    formatBpm: (n) => n.toFixed(3),
  });
  return { model, store, saves, analyses, engine, storage, dialogs, alerts, infos: () => infos, setInfo: (p: string, i: FileInfo) => { infos = { ...infos, [p]: i }; } };
}

const slot0 = (t: ReturnType<typeof setup>) => t.store.get().sounds[0];
const settle = async () => { for (let i = 0; i < 5; i++) await Promise.resolve(); };

afterEach(() => { vi.useRealTimers(); vi.restoreAllMocks(); });

describe('loading one sound', () => {
  it('uses the tempo stored for the same file under its "/" path, without analysis', async () => {
    const t = setup({ infos: { 'C:/Snd/Horn.wav': { bpm: '128.000' } }, answers: ['C:\\Snd\\Horn.wav'] });
    await t.model.loadSound(0);
    expect(slot0(t)).toMatchObject({ name: 'Horn', path: 'C:\\Snd\\Horn.wav', originalBpm: 128, targetBpm: 128, volume: 50 });
    expect(t.analyses.size).toBe(0);
    expect(t.dialogs[0]).toMatchObject({ title: 'Select sound for slot 1', filters: [{ name: 'Audio', extensions: ['mp3', 'wav', 'flac', 'm4a', 'aac', 'ogg'] }] });
    expect(t.store.get().hasUnsavedChanges).toBe(true);
  });

  it('analyses a file without a tempo and stores the answer on its newest record', async () => {
    const t = setup({ answers: ['/s/hit.wav'] });
    await t.model.loadSound(2);
    expect(t.store.get().sounds[2].originalBpm).toBeUndefined();
    t.setInfo('/s/hit.wav', { bass: 3 }); // an equaliser save meanwhile
    t.analyses.get('/s/hit.wav')!(97.5);
    await settle();
    expect(t.store.get().sounds[2]).toMatchObject({ originalBpm: 97.5, targetBpm: 97.5 });
    expect(t.saves).toEqual([['/s/hit.wav', { bass: 3, bpm: '97.500' }]]);
  });

  it('a late answer never lands in a slot that now holds another sound', async () => {
    const t = setup({ answers: ['/s/a.wav', '/s/b.wav'] });
    await t.model.loadSound(0);
    await t.model.loadSound(0);
    t.analyses.get('/s/a.wav')!(90);
    await settle();
    expect(slot0(t).path).toBe('/s/b.wav');
    expect(slot0(t).originalBpm).toBeUndefined();
    expect(t.saves).toEqual([['/s/a.wav', { bpm: '90.000' }]]);
  });

  it('a cancelled dialog changes nothing', async () => {
    const t = setup();
    await t.model.loadSound(0);
    expect(t.store.get().hasUnsavedChanges).toBe(false);
    expect(slot0(t).path).toBeNull();
  });

  it('a sound loaded just now that cannot be read leaves the slot empty; one of a stored set shows as empty and stays in the set', async () => {
    const t = setup({ answers: ['/s/broken.wav'] });
    await t.model.loadSound(0);
    t.model.markUnreadable(0, '/s/broken.wav');
    expect(slot0(t)).toMatchObject({ name: null, path: null });
    t.model.itemChanged('/other.txt');
    const u = setup({ stored: { [GLOBAL_SET_KEY]: JSON.stringify([{ name: 'Gone', path: '/s/gone.wav', volume: 50, loop: false }, { name: 'Ok', path: '/s/ok.wav', volume: 50, loop: false }]) } });
    u.model.loadStartupSet();
    u.model.markUnreadable(0, '/s/gone.wav');
    expect(u.store.get().unreadable[0]).toBe('/s/gone.wav');
    expect(u.store.get().sounds.map((s) => s.path)).toEqual(['/s/gone.wav', '/s/ok.wav', null, null, null]);
  });
});

it('a set folder fills slots from the first in natural order and leaves the rest', async () => {
  const e = (name: string, isDirectory = false): DirEntry => ({ name, isDirectory, isFile: !isDirectory, isSymlink: false });
  const t = setup({ answers: ['/sets/a'], dir: [e('10.wav'), e('2.wav'), e('1.wav'), e('read.txt'), e('sub', true)] });
  t.store.set({ sounds: t.store.get().sounds.map((s, k) => (k === 4 ? { ...s, name: 'Keep', path: '/keep.wav' } : s)) });
  await t.model.loadSet();
  expect(t.store.get().sounds.map((s) => s.name)).toEqual(['1', '2', '10', null, 'Keep']);
  expect(t.analyses.size).toBe(3);
  expect(t.dialogs[0]).toMatchObject({ title: 'Load set of 6 sounds', directory: true });
});

describe('which set is loaded', () => {
  const global = JSON.stringify([{ name: 'G', path: '/g.wav', volume: 30, loop: false, gain: 4 }, null]);
  it.each<[string, Record<string, FileInfo>, Record<string, string>, (string | null)[]]>([
    ['the item\'s own set', { '/x.txt': { extraSounds: [{ name: 'Own', path: '/own.wav', volume: 50, loop: false }] } }, { [GLOBAL_SET_KEY]: global }, ['Own', null, null, null, null]],
    ['else the global set, with its gain kept', {}, { [GLOBAL_SET_KEY]: global }, ['G', null, null, null, null]],
    ['a global text that does not parse keeps the slots', {}, { [GLOBAL_SET_KEY]: '[' }, ['Kept', null, null, null, null]],
    ['nothing stored keeps the slots', {}, {}, ['Kept', null, null, null, null]],
  ])('%s', (_name, infos, stored, names) => {
    const t = setup({ infos, stored });
    t.store.set({ sounds: t.store.get().sounds.map((s, k) => (k === 0 ? { ...s, name: 'Kept' } : s)), hasUnsavedChanges: true });
    t.model.itemChanged('/x.txt');
    expect(t.store.get().sounds.map((s) => s.name)).toEqual(names);
    expect(t.store.get().hasUnsavedChanges).toBe(false);
    if (names[0] === 'G') expect(slot0(t).gain).toBe(4);
  });
});

describe('saving', () => {
  it('save to song twice without a change gives the item its own set, then takes it away and loads the global set', async () => {
    const t = setup({ shown: '/l/a.txt', infos: { '/l/a.txt': { ton: 'DO' } }, stored: { [GLOBAL_SET_KEY]: JSON.stringify([{ name: 'G', path: '/g.wav', volume: 50, loop: false }]) } });
    t.store.set({ sounds: t.store.get().sounds.map((s, k) => (k === 1 ? { ...s, name: 'Mine', path: '/m.wav' } : s)) });
    await t.model.saveToSong();
    expect(t.infos()['/l/a.txt'].extraSounds?.[1].name).toBe('Mine');
    expect(t.infos()['/l/a.txt'].ton).toBe('DO');
    expect(t.model.isSongSpecific()).toBe(true);
    await t.model.saveToSong();
    expect(t.infos()['/l/a.txt']).toEqual({ ton: 'DO' });
    expect(t.store.get().sounds.map((s) => s.name)).toEqual(['G', null, null, null, null]);
  });

  it('a transposition stores the whole set at once where it belongs, within ±6', async () => {
    const t = setup({ shown: '/l/a.txt' });
    t.store.set({ sounds: t.store.get().sounds.map((s, k) => (k === 0 ? { ...s, name: 'T', path: '/t.wav', transpose: 6 } : s)) });
    await t.model.transpose(0, 1);
    expect(slot0(t).transpose).toBe(6);
    expect(JSON.parse(t.storage.getItem(GLOBAL_SET_KEY)!)[0].name).toBe('T');
    await t.model.transpose(0, -1);
    expect(t.engine.applyTranspose).toHaveBeenLastCalledWith(0, 5);
  });

  it('a volume change is not stored and is lost with the next item', () => {
    const t = setup({ stored: { [GLOBAL_SET_KEY]: JSON.stringify([blankSlot()]) } });
    t.model.setVolume(0, 80);
    expect(t.storage.getItem(GLOBAL_SET_KEY)).toBe(JSON.stringify([blankSlot()]));
    t.model.itemChanged('/b.txt');
    expect(slot0(t).volume).toBe(50);
  });

  it('save as global writes the set and shows its mark for 2 s', () => {
    vi.useFakeTimers();
    const t = setup();
    t.model.saveGlobal();
    expect(JSON.parse(t.storage.getItem(GLOBAL_SET_KEY)!)).toHaveLength(5);
    expect(t.store.get().showGlobalSaveSuccess).toBe(true);
    vi.advanceTimersByTime(2000);
    expect(t.store.get().showGlobalSaveSuccess).toBe(false);
  });

  it('the editor save sets the slot, stores the set into the item\'s own set and applies it', async () => {
    const t = setup({ shown: '/l/a.txt', infos: { '/l/a.txt': { extraSounds: [] } } });
    t.store.set({ sounds: t.store.get().sounds.map((s, k) => (k === 0 ? { ...s, name: 'T', path: '/t.wav' } : s)) });
    await t.model.saveEditor(0, { originalBpm: 120, targetBpm: 126, loop: true, gain: -2.5, transpose: 2, transposeVolumeGain: 1.15 });
    expect(slot0(t)).toMatchObject({ name: 'T', originalBpm: 120, targetBpm: 126, loop: true, gain: -2.5, transpose: 2, transposeVolumeGain: 1.15, bpmSync: false });
    expect(t.infos()['/l/a.txt'].extraSounds?.[0].targetBpm).toBe(126);
    expect(t.engine.applyEdited).toHaveBeenCalledWith(0);
  });
});

describe('the touch layout\'s rules, through its own picker', () => {
  const TOUCH: ExtraSoundRules = { setVolume: 'fifty', clearedLevel: 'reset', withoutAnySet: 'empty', setFolder: 'told' };
  const file = (name: string): DirEntry => ({ name, isDirectory: false, isFile: true, isSymlink: false });
  const dir = (name: string): DirEntry => ({ name, isDirectory: true, isFile: false, isSymlink: false });

  it('a set folder with three sounds fills slots 1 to 3 at volume 50 with "/" paths and leaves 4 and 5', async () => {
    const t = setup({ rules: TOUCH, infos: { '/s/b.wav': { bpm: '98.250' }, '/s/c.wav': { tempo: '100' } },
      dirs: { '/s': [file('c.wav'), file('a10.WAV'), file('b.wav'), file('notes.txt')] } });
    t.store.set({ sounds: t.store.get().sounds.map((x, k) => ({ ...x, volume: 80, name: `old${k}`, path: `/o/${k}.wav` })) });
    await t.model.loadSetFolder('/s');
    const got = t.store.get().sounds.map((x) => [x.name, x.path, x.volume, x.originalBpm]);
    expect(got).toEqual([
      ['a10', '/s/a10.WAV', 50, undefined], ['b', '/s/b.wav', 50, 98.25], ['c', '/s/c.wav', 50, 100],
      ['old3', '/o/3.wav', 80, undefined], ['old4', '/o/4.wav', 80, undefined],
    ]);
    expect([...t.analyses.keys()]).toEqual(['/s/a10.WAV']);
  });

  it('a folder whose sounds lie only below it passes the check, changes no slot and marks them unsaved', async () => {
    const t = setup({ rules: TOUCH, dirs: { '/s': [dir('sub')], '/s/sub': [file('x.mp3')] } });
    const before = t.store.get().sounds;
    await t.model.loadSetFolder('/s');
    expect(t.store.get().sounds).toEqual(before);
    expect(t.store.get().hasUnsavedChanges).toBe(true);
    expect(t.alerts).toEqual([]);
  });

  it('a folder that cannot be read is told and logged', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const t = setup({ rules: TOUCH, dirs: { '/bad': new Error('denied') } });
    await t.model.loadSetFolder('/bad');
    expect(t.alerts).toEqual(['Klasör okunamadı.']);
    expect(error).toHaveBeenCalledWith('Error loading extra sounds set:', expect.any(Error));
  });

  it('one sound from the picker takes its path as given; clearing puts the transposed level back to 1', async () => {
    const t = setup({ rules: TOUCH });
    t.store.set({ sounds: t.store.get().sounds.map((x) => ({ ...x, transposeVolumeGain: 1.4, gain: 3 })) });
    t.model.loadSoundFile(1, '/s/horn.mp3');
    expect(t.store.get().sounds[1]).toMatchObject({ name: 'horn', path: '/s/horn.mp3' });
    t.model.clear(1);
    expect(t.store.get().sounds[1]).toMatchObject({ name: null, path: null, transposeVolumeGain: 1, gain: 3 });
  });

  it('an item without its own set while no global set is stored empties the slots; an unreadable global set changes nothing', () => {
    const t = setup({ rules: TOUCH });
    t.store.set({ sounds: t.store.get().sounds.map((x) => ({ ...x, name: 'kept', path: '/k.wav' })) });
    t.model.itemChanged('/l/x.txt');
    expect(t.store.get().sounds.every((x) => x.path === null)).toBe(true);
    const u = setup({ rules: TOUCH, stored: { [GLOBAL_SET_KEY]: '{bad' } });
    u.store.set({ sounds: u.store.get().sounds.map((x) => ({ ...x, name: 'kept', path: '/k.wav' })) });
    u.model.itemChanged('/l/x.txt');
    expect(u.store.get().sounds.every((x) => x.path === '/k.wav')).toBe(true);
  });
});
