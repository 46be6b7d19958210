import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createTransport } from '../playback/transport';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import type { Command } from './commands';
import { ConnectedPlayerBar, ConnectedSongTime } from './PlaybackViews';

afterEach(cleanup);

const song: LibraryNode = { name: 'Song', type: 'file', path: '/m/Song.ogg' };
const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };
// The header's time follows the bar's two frames later, so that the two are painted apart.
const frames = () => act(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(() => done())))));

// The bar and the header's time on a transport whose deck the test plays: 200 s, so a slider step (0.1 %) is 0.2 s.
async function playing() {
  const transport = createTransport({
    audio: fakeAudio().audio,
    readFile: async () => new Uint8Array([1, 2, 3]),
    objectUrl: { create: () => 'blob:1', revoke: () => {} },
    mimeTypeFor: () => 'audio/ogg',
    fileInfo: () => undefined,
    setPageFilterGains: () => {},
  });
  const deck = new FakeMedia();
  transport.attachDeck(0, deck);
  transport.attachDeck(1, new FakeMedia());
  transport.load(song);
  await flush();
  deck.duration = 200;
  deck.emit('durationchange');
  const dispatch = (c: Command) => { if (c.type === 'seek') transport.seek(c.percent); };
  const view = render(<>
    <ConnectedPlayerBar transport={transport} translations={{}} selectedItem={null} fileInfos={{}} dispatch={dispatch} transposeRange={6} />
    <ConnectedSongTime transport={transport} countdown={false} />
  </>);
  const slider = view.container.querySelector('.progress-slider') as HTMLInputElement;
  const shown = () => ({
    value: slider.value, fill: slider.style.backgroundSize.replace(' 100%', ''),
    time: view.container.querySelectorAll('.main-panel-player .time-display')[1].textContent,
    header: view.container.querySelector('.song-time')?.textContent,
  });
  const writes = () => {
    const list: MutationRecord[] = [];
    const observer = new MutationObserver((m) => list.push(...m));
    observer.observe(view.container.querySelector('.main-panel-player')!, { subtree: true, attributes: true, characterData: true, childList: true });
    return () => { list.push(...observer.takeRecords()); observer.disconnect(); return list.length; };
  };
  const play = (seconds: number) => act(() => deck.advance(seconds));
  return { deck, slider, shown, writes, play };
}

describe('the connected player bar while a song plays', () => {
  it('shows a seek at once, forward or back, and time updates within the shown step write nothing', async () => {
    const { slider, shown, writes, play } = await playing();
    play(10);
    expect(shown()).toEqual({ value: '5', fill: '5%', time: '00:10', header: '00:00/03:20' });
    await frames();
    expect(shown()).toEqual({ value: '5', fill: '5%', time: '00:10', header: '00:10/03:20' });
    const stop = writes();
    play(0.05);
    play(0.04);
    expect(stop()).toBe(0);
    for (const [to, time] of [['40', '01:20'], ['12.5', '00:25']]) {
      act(() => { fireEvent.change(slider, { target: { value: to } }); });
      expect(shown()).toMatchObject({ value: to, fill: `${to}%`, time });
      await frames();
      expect(shown()).toEqual({ value: to, fill: `${to}%`, time, header: `${time}/03:20` });
      // The deck's next time update from the new place does not take the bar back.
      play(0.05);
      expect(shown()).toMatchObject({ value: to, fill: `${to}%` });
    }
  });
});
