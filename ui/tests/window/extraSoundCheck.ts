// The extra-sound engine in the real window (WebKitGTK), bundled into the window-check page:
// one slot fires on its media element and one at a target tempo on the granular player, each
// started and stopped by the same toggle the number-pad keys use.
import { mimeTypeFor } from '../../core/helpers';
import type { ExtraSoundSet } from '../../core/libraryTypes';
import { createExtraSoundEngine } from '../../extra-sounds/engine';
import { blankSlot } from '../../extra-sounds/slotRules';
import * as audioLib from '../../playback/audioLib';
import { readFile } from '../../platform/host';
import { until } from './checkTools';

export async function checkExtraSound(path: string): Promise<Record<string, unknown>> {
  const result: Record<string, unknown> = {};
  const set: ExtraSoundSet = [
    { name: 'plain', path, volume: 50, loop: false, transpose: 0 },
    { name: 'tempo', path, volume: 50, loop: false, transpose: 0, originalBpm: 120, targetBpm: 132 },
    blankSlot(), blankSlot(), blankSlot(),
  ];
  let flags: readonly boolean[] = [false, false, false, false, false];
  const engine = createExtraSoundEngine({
    audio: audioLib, readFile, mimeTypeFor,
    objectUrl: { create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })), revoke: (u) => URL.revokeObjectURL(u) },
    sounds: () => set,
    onFlags: (f) => { flags = f; },
    onUnreadable: (i) => { result.unreadable = i; },
  });
  const elements = set.map(() => {
    const el = new Audio();
    el.preload = 'auto';
    document.body.append(el);
    return el;
  });
  elements.forEach((el, i) => engine.attachElement(i, el));
  try {
    await audioLib.startAudioLibrary();
    engine.setChanged();
    await until(() => elements[0].getAttribute('data-sound-path') === path && elements[0].readyState >= 2, 'the preloaded element');

    const pressed = performance.now();
    void engine.toggle(0);
    await until(() => !elements[0].paused && elements[0].currentTime > 0, 'the element slot under way');
    result.elementFirstFrameMs = Math.round(performance.now() - pressed);
    await until(() => elements[0].currentTime > 0.3, 'the element slot time');
    result.elementFlag = flags[0];
    result.elementRate = elements[0].playbackRate;
    await engine.toggle(0);
    result.elementStopped = elements[0].paused && !flags[0];

    const granularPressed = performance.now();
    await engine.toggle(1);
    await until(() => flags[1], 'the granular slot under way');
    result.granularStartMs = Math.round(performance.now() - granularPressed);
    const clockAt = audioLib.audioClockNow();
    await until(() => audioLib.audioClockNow() > clockAt + 0.4, 'the audio clock running');
    result.granularStillPlaying = flags[1] && elements[1].paused;
    await engine.toggle(1);
    result.granularStopped = !flags[1];
  } catch (e) {
    result.failed = String((e as Error)?.message ?? e);
  } finally {
    engine.dispose();
    elements.forEach((el) => el.remove());
  }
  return result;
}
