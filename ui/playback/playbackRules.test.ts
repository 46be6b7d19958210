import { describe, expect, it } from 'vitest';

import {
  DEFAULT_TRANSPOSE_VOLUME_GAIN,
  GRAIN_OVERLAP_SECONDS,
  GRAIN_SIZE_SECONDS,
  SPEED_MAX,
  SPEED_MIN,
  TRANSPOSE_MAX,
  TRANSPOSE_MIN,
  anchorClock,
  clampSpeed,
  countdownText,
  deckVolume,
  detuneCents,
  formatSpeed,
  formatTime,
  gainToDb,
  handBackToDeck,
  handOverToGranular,
  masterTargetDb,
  needsGrainReset,
  nextTranspose,
  pageFilterGains,
  pollTransposed,
  progressPercent,
  realSecondsToEnd,
  seekClock,
  seekFromPointerFraction,
  seekTarget,
  shouldApplyStoredRate,
  sliderValueFromFraction,
  songPositionAt,
  speedFromKeys,
  stepSpeed,
  storedEqSettings,
  storedPlaybackRate,
  transposeButtonsDisabled,
  transposeLabel,
  transposeTransition,
  transposedPlayerVolumeDb,
} from './playbackRules';

describe('deck volume', () => {
  it.each([
    [50, 3, 1],
    [0, 1, 0],
    [0, undefined, 0],
    [50, undefined, 0.5],
    [50, 1.5, 0.75],
    [100, 0.5, 0.5],
    [80, Number.NaN, 0.8],
    [80, Number.POSITIVE_INFINITY, 0.8],
    [40, Number.NEGATIVE_INFINITY, 0.4],
    [100, -2, 0],
  ])('volume %s × gain %s → %s', (volume, gain, expected) => {
    expect(deckVolume(volume, gain)).toBeCloseTo(expected, 10);
  });
});

describe('master output target', () => {
  it('is −∞ at volume 0 and 0 dB at 100', () => {
    expect(masterTargetDb(0)).toBe(Number.NEGATIVE_INFINITY);
    expect(masterTargetDb(100)).toBe(0);
  });
  it.each([
    [50, -6.0206],
    [10, -20],
    [1, -40],
  ])('volume %s → %s dB', (volume, db) => {
    expect(masterTargetDb(volume)).toBeCloseTo(db, 3);
  });
  it('converts gains as 20·log10', () => {
    expect(gainToDb(0)).toBe(Number.NEGATIVE_INFINITY);
    expect(gainToDb(10)).toBeCloseTo(20, 10);
    expect(transposedPlayerVolumeDb(DEFAULT_TRANSPOSE_VOLUME_GAIN)).toBeCloseTo(1.2140, 3);
    expect(transposedPlayerVolumeDb(1)).toBe(0);
  });
});

describe('stored equaliser values', () => {
  it('no song gives neutral values with the default transposed gain', () => {
    expect(storedEqSettings(null)).toEqual({ bass: 0, mid: 0, treble: 0, transposeVolumeGain: 1.15 });
    expect(storedEqSettings(undefined)).toEqual({ bass: 0, mid: 0, treble: 0, transposeVolumeGain: 1.15 });
  });
  it('absent fields default, present ones are kept', () => {
    expect(storedEqSettings({})).toEqual({ bass: 0, mid: 0, treble: 0, transposeVolumeGain: 1.15 });
    expect(storedEqSettings({ bass: -6, mid: 2, treble: -1, transposeVolumeGain: 0.9 })).toEqual({
      bass: -6,
      mid: 2,
      treble: -1,
      transposeVolumeGain: 0.9,
    });
  });
  it('stored speed defaults to 1 and applies once per song', () => {
    expect(storedPlaybackRate(undefined)).toBe(1);
    expect(storedPlaybackRate({ playbackRate: 1.25 })).toBe(1.25);
    expect(shouldApplyStoredRate(null, '/a.mp3')).toBe(true);
    expect(shouldApplyStoredRate('/a.mp3', '/a.mp3')).toBe(false);
    expect(shouldApplyStoredRate('/a.mp3', '/b.mp3')).toBe(true);
  });
  it.each([
    [-6, -6],
    [-4, -4],
    [0, 0],
    [5, 5],
  ])('stored %s dB: page filter %s', (stored, page) => {
    expect(pageFilterGains({ bass: stored, mid: 0, treble: 0 }).bass).toBe(page);
  });
});

describe('formatTime', () => {
  it.each<[unknown, string]>([
    [-1, '00:00'],
    ['12', '00:00'],
    [undefined, '00:00'],
    [Number.NaN, '00:00'],
    [Number.POSITIVE_INFINITY, '00:00'],
    [0, '00:00'],
    [59.99, '00:59'],
    [60, '01:00'],
    [100, '01:40'],
    [3725, '62:05'],
    [6000, '100:00'],
  ])('%s → %s', (value, text) => {
    expect(formatTime(value)).toBe(text);
  });
  it('countdown never goes below zero', () => {
    expect(countdownText(200, 210)).toBe('-00:00');
    expect(countdownText(200, 80)).toBe('-02:00');
  });
});

describe('progress and seeking', () => {
  it.each([
    [100, 200, 50],
    [0, 200, 0],
    [30, 0, 0],
    [30, Number.NaN, 0],
    [30, Number.POSITIVE_INFINITY, 0],
  ])('position %s of %s → %s %%', (pos, dur, pct) => {
    expect(progressPercent(pos, dur)).toBe(pct);
  });
  it('seek at 50 of 200 s goes to 100 s, shown as 01:40', () => {
    const r = seekTarget(50, 200);
    expect(r).toEqual({ time: 100, progress: 50 });
    expect(formatTime(r!.time)).toBe('01:40');
  });
  it.each([0, -5, Number.NaN, Number.POSITIVE_INFINITY])('no seek with duration %s', (d) => {
    expect(seekTarget(50, d)).toBeNull();
  });
  it.each([
    [0, 0],
    [1, 100],
    [0.5, 50],
    [0.12345, 12.3],
    [0.12351, 12.4],
    [-0.2, 0],
    [1.7, 100],
    [Number.NaN, 0],
  ])('pointer fraction %s → slider %s', (f, v) => {
    expect(sliderValueFromFraction(f)).toBe(v);
  });
  it('pointer seek combines both steps', () => {
    expect(seekFromPointerFraction(0.25, 240)).toEqual({ time: 60, progress: 25 });
    expect(seekFromPointerFraction(0.25, 0)).toBeNull();
  });
});

describe('transposition', () => {
  it.each([
    [3, '+3'],
    [0, '0'],
    [-2, '-2'],
    [6, '+6'],
    [-6, '-6'],
  ])('label of %s is %s', (n, label) => {
    expect(transposeLabel(n)).toBe(label);
  });

  it('six +1 steps reach +6; a seventh is ignored', () => {
    let t = 0;
    for (let i = 0; i < 6; i++) t = nextTranspose(t, 1)!;
    expect(t).toBe(TRANSPOSE_MAX);
    expect(nextTranspose(t, 1)).toBeNull();
    expect(nextTranspose(TRANSPOSE_MIN, -1)).toBeNull();
    expect(nextTranspose(-5, -1)).toBe(-6);
  });

  it.each([
    [6, 1, null], [6, -1, 5], [6, 1, 7, 12], [12, 1, null, 12], [-12, -1, null, 12], [-11, -1, -12, 12],
  ])('from %j a step of %j gives %j (range %j)', (from, delta, to, range?: number) => {
    expect(nextTranspose(from, delta, range)).toBe(to);
  });

  it('the transpose buttons go off at the ends of the range given', () => {
    expect(transposeButtonsDisabled(6, false)).toEqual({ down: false, up: true });
    expect(transposeButtonsDisabled(6, false, 12)).toEqual({ down: false, up: false });
    expect(transposeButtonsDisabled(-12, false, 12)).toEqual({ down: true, up: false });
  });

  it.each([
    [1, 100],
    [-1, -100],
    [6, 600],
    [-6, -600],
  ])('detune of %s semitones is %s cents', (n, cents) => {
    expect(detuneCents(n)).toBe(cents);
  });

  it.each([
    [0, 1, 'toGranular', true],
    [1, 2, 'retune', false],
    [1, 0, 'toDeck', false],
    [0, -1, 'toGranular', true],
    [-1, -2, 'retune', false],
    [2, -1, 'retune', true],
    [3, 3, 'none', false],
  ] as const)('%s → %s is %s, grain reset %s', (from, to, kind, reset) => {
    expect(transposeTransition(from, to)).toBe(kind);
    expect(needsGrainReset(from, to)).toBe(reset);
  });

  it('uses the same grain settings in both directions', () => {
    expect(GRAIN_SIZE_SECONDS).toBe(0.1);
    expect(GRAIN_OVERLAP_SECONDS).toBe(0.1);
  });

  it('+2 then −3 in single steps passes through the deck once', () => {
    const path = [0, 1, 2, 1, 0, -1];
    const kinds = path.slice(1).map((to, i) => transposeTransition(path[i], to));
    expect(kinds).toEqual(['toGranular', 'retune', 'retune', 'toDeck', 'toGranular']);
  });

  it.each([
    [0, false, { down: false, up: false }],
    [6, false, { down: false, up: true }],
    [-6, false, { down: true, up: false }],
    [0, true, { down: true, up: true }],
  ])('buttons at %s (list auto-play %s)', (n, list, expected) => {
    expect(transposeButtonsDisabled(n, list)).toEqual(expected);
  });
});

describe('hand-overs', () => {
  it.each([
    // rate, start lead: the transport starts where the deck will be when the player sounds
    [1, 0, 70],
    [1, 0.35, 70.35],
    [2, 0.35, 70.7],
    [0.5, 0.2, 70.1],
  ])('a playing deck at speed %s with a start lead of %s s hands over at %s s and sounds until then', (rate, lead, from) => {
    const plan = handOverToGranular({ deckPlaying: true, deckPosition: 70, rate, startLeadSeconds: lead });
    expect(plan.startTransport).toBe(true);
    expect(plan.transportFrom).toBeCloseTo(from, 10);
    expect(plan.deckPausesAfter).toBe(lead);
    expect(songPositionAt(plan.clock, plan.transportFrom)).toBeCloseTo(from, 10);
  });

  it('a paused deck puts the transport at its place without starting it, and pauses at once', () => {
    const plan = handOverToGranular({ deckPlaying: false, deckPosition: 70, rate: 1.5, startLeadSeconds: 0.35 });
    expect(plan).toMatchObject({ startTransport: false, transportFrom: 70, deckPausesAfter: 0 });
    expect(songPositionAt(plan.clock, 70)).toBe(70);
  });

  it('−1 at +1 while playing at transport 95 s continues the deck at 95 s', () => {
    const clock = anchorClock(0, 0, 1);
    expect(handBackToDeck({ transportStarted: true, transportPosition: 95, clock })).toEqual({ position: 95, resume: true });
  });

  it.each([
    // rate, deck position at hand-over, transport seconds played, expected song place
    [1, 70, 10, 80],
    [1.25, 70, 10, 82.5],
    [2, 30, 20, 70],
    [0.5, 100, 40, 120],
  ])('at speed %s from %s s, %s transport s later the deck takes %s s', (rate, from, played, expected) => {
    const plan = handOverToGranular({ deckPlaying: true, deckPosition: from, rate, startLeadSeconds: 0 });
    const r = handBackToDeck({ transportStarted: true, transportPosition: plan.transportFrom + played, clock: plan.clock });
    expect(r.position).toBeCloseTo(expected, 10);
    expect(r.resume).toBe(true);
  });

  it('a paused transport hands back the place of the song clock without resuming', () => {
    // Sought to 33 s while paused: the clock was anchored there.
    const clock = anchorClock(33, 33, 1.5);
    expect(handBackToDeck({ transportStarted: false, transportPosition: 33, clock })).toEqual({ position: 33, resume: false });
    expect(handBackToDeck({ transportStarted: false, transportPosition: -5, clock: anchorClock(0, 0, 1) }).position).toBe(0);
  });
});

describe('transposed song clock', () => {
  it('a seek realigns transport and song', () => {
    const clock = seekClock(anchorClock(10, 30, 2), 100);
    expect(songPositionAt(clock, 100)).toBe(100);
    expect(songPositionAt(clock, 110)).toBe(120);
  });
});

describe('transposed poll and the end of the song', () => {
  const base = { onPlayer: true, transportStarted: true, duration: 200, clock: anchorClock(0, 0, 1) };

  it('does nothing off the player, with the transport stopped or without a duration', () => {
    expect(pollTransposed({ ...base, onPlayer: false, transportPosition: 10 })).toBeNull();
    expect(pollTransposed({ ...base, transportStarted: false, transportPosition: 10 })).toBeNull();
    expect(pollTransposed({ ...base, duration: 0, transportPosition: 10 })).toBeNull();
  });

  it('shows the place until the duration, then only reports the end', () => {
    expect(pollTransposed({ ...base, transportPosition: 50 })).toMatchObject({
      shown: { currentTime: 50, progress: 25 },
      ended: false,
      remaining: 150,
    });
    expect(pollTransposed({ ...base, transportPosition: 200 })).toMatchObject({
      shown: { currentTime: 200, progress: 100 },
      ended: true,
    });
    expect(pollTransposed({ ...base, transportPosition: 200.1 })).toMatchObject({ shown: null, ended: true });
  });

  const rates = [0.5, 0.75, 1, 1.25, 1.5, 2];
  const transposes = [-6, -1, 1, 6];
  const cases = rates.flatMap((rate) => transposes.map((t) => [rate, t] as const));

  it.each(cases)('at speed %s and transposition %s the song ends at its duration', (rate, transpose) => {
    const duration = 180;
    const from = 30;
    const plan = handOverToGranular({ deckPlaying: true, deckPosition: from, rate, startLeadSeconds: 0 });
    const endAt = plan.transportFrom! + realSecondsToEnd(from, duration, rate);
    const just = pollTransposed({ onPlayer: transpose !== 0, transportStarted: true, duration, clock: plan.clock, transportPosition: endAt - 0.05 });
    const at = pollTransposed({ onPlayer: transpose !== 0, transportStarted: true, duration, clock: plan.clock, transportPosition: endAt });
    expect(just!.ended).toBe(false);
    expect(at!.ended).toBe(true);
    expect(at!.songPosition).toBeCloseTo(duration, 9);
    expect(formatTime(just!.shown!.currentTime)).toBe('02:59');
  });

});

describe('speed', () => {
  it.each([
    [1, 1, 1.05],
    [1, -1, 0.95],
    [0.5, -1, 0.5],
    [2, 1, 2],
    [1.98, 1, 2],
    [0.52, -1, 0.5],
    [Number.NaN, 1, 1.05],
  ] as const)('from %s step %s → %s', (rate, dir, expected) => {
    expect(stepSpeed(rate, dir)).toBe(expected);
  });

  it('twenty H steps from 1 land exactly on 2 with no drift', () => {
    let r = 1;
    const seen: number[] = [];
    for (let i = 0; i < 20; i++) seen.push((r = stepSpeed(r, 1)));
    expect(seen[1]).toBe(1.1);
    expect(seen[19]).toBe(SPEED_MAX);
    expect(seen).toEqual(seen.map((_, i) => Number((1 + 0.05 * (i + 1)).toFixed(2))));
    expect(seen.map(formatSpeed).slice(0, 3)).toEqual(['1.05x', '1.10x', '1.15x']);
  });

  it('ten Y steps from 1 land exactly on 0.5', () => {
    let r = 1;
    for (let i = 0; i < 10; i++) r = stepSpeed(r, -1);
    expect(r).toBe(SPEED_MIN);
  });

  it.each([
    [1.4, { h: true, y: true }, 1],
    [0.5, { h: true, y: true }, 1],
    [1.4, { h: true, y: false }, 1.45],
    [1.4, { h: false, y: true }, 1.35],
    [1.4, { h: false, y: false }, 1.4],
  ])('from %s with keys %o → %s', (rate, keys, expected) => {
    expect(speedFromKeys(rate, keys)).toBe(expected);
  });

  it('H and Y together show 1.00x', () => {
    expect(formatSpeed(speedFromKeys(1.7, { h: true, y: true }))).toBe('1.00x');
  });

  it.each([
    [0.2, 0.5],
    [3, 2],
    [1.234, 1.23],
    [Number.NaN, 1],
  ])('clamps %s to %s', (r, c) => {
    expect(clampSpeed(r)).toBe(c);
  });

  it.each([
    [0, 200, 0.5, 400],
    [0, 200, 2, 100],
    [150, 200, 1.25, 40],
    [210, 200, 1, 0],
  ])('from %s of %s at speed %s the end is %s real seconds away', (pos, dur, rate, secs) => {
    expect(realSecondsToEnd(pos, dur, rate)).toBeCloseTo(secs, 10);
  });
});
