// Figures, not tests: rendering a 400-line lyrics text with chords, and auto-linking
// 10,000 songs against 10,000 lyrics files, each beside a plain loop over the same data.
import { render } from '@testing-library/react';
import { createElement } from 'react';
import { afterAll, bench, describe } from 'vitest';

import { autoLinkWalk } from '../library/links/autoLink';
import { normalizeLinkName } from '../library/links/normalizeLinkName';
import { buildLyricsContent } from '../lyrics/chordsMarkup';
import { LyricsView } from '../lyrics/LyricsView';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';

// Every figure's result lands here and is checked at the end, so no work can be dropped.
let sink = 0;
afterAll(() => { if (!(sink > 0)) throw new Error('the benchmarks produced nothing'); });

const lyrics = Array.from({ length: 400 }, (_, i) => (i % 2 ? `Am C/G F#m7 Bb${i % 5}` : `[Em] Satır ${i} şarkının sözleri [D] devam`)).join('\n');

describe('400-line lyrics text', () => {
  bench('parse into the view\'s nodes', () => { sink += buildLyricsContent(lyrics) ? 1 : 0; });
  bench('render LyricsView', () => { render(createElement(LyricsView, { lyrics })).unmount(); });
  bench('plain loop: split into lines and lower-case', () => { sink += lyrics.split('\n').map((l) => l.toLowerCase()).length; });
});

const host = new FakeHost({ home: '/h' });
const names = Array.from({ length: 10000 }, (_, i) => `${i % 7 ? '' : '01 - '}Şarkı Adı ${i}${i % 11 ? '' : ' kopya'}`);
names.forEach((n, i) => {
  host.addFile(`/h/L/F${i % 100}/${n}.txt`, 'x');
  host.addFile(`/h/S/F${i % 100}/${n}.mp3`, 'x');
});

describe('10,000 songs and 10,000 lyrics files', () => {
  bench('auto-link walk (fake host)', async () => {
    setHostBridge(host);
    await autoLinkWalk({ lyricsRoot: '/h/L', songsRoot: '/h/S' }, {});
  }, { iterations: 3 });
  bench('link keys of all names', () => { for (const n of names) sink += normalizeLinkName(n).length; });
  bench('plain loop: lower-case all names', () => { for (const n of names) sink += n.toLowerCase().length; });
});

import { analyzeBpmFromChannels } from '../playback/tempoDetection';
import { clickTrack } from '../playback/tempoTestSignals';

const minute = clickTrack({ bpm: 120, sampleRate: 44100, seconds: 60 });
describe('tempo detection', () => {
  bench('one minute of audio at 44.1 kHz (120 BPM click track)', () => { analyzeBpmFromChannels([minute], 44100); }, { iterations: 3 });
});
