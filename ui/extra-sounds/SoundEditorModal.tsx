// The sound editor of one slot: target tempo to three decimals, gain, transposition, its level
// and the loop, with a preview of its own (a hidden element and a granular player) that never
// disturbs the slot itself. Saving hands the values to the extra sounds' operations.
import './extraSounds.css';

import { useEffect, useRef, useState } from 'react';

import { mimeTypeFor } from '../core/helpers';
import type { ExtraSoundSlot } from '../core/libraryTypes';
import {
  BPM_PLACEHOLDER, BPM_UNIT, DB_SUFFIX, GAIN_MAX_LABEL, GAIN_MIN_LABEL, INVALID_BPM_MESSAGE, LOOP_LABEL,
} from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import * as audioLib from '../playback/audioLib';
import { message, readFile } from '../platform/host';
import type { SoundEditorValues } from './extraSoundsModel';
import {
  checkTarget, editorFieldsOf, elementVolume, formatGainDb, formatSigned, granularLevel, granularPosition, previewRateOf,
  savedTransposeGain, SOUND_GRAIN_SECONDS, SOUND_OVERLAP_SECONDS, stepTargetText, TRANSPOSE_LIMIT, transposeLevelFactor,
  type EditorFields,
} from './slotRules';

export interface SoundEditorModalProps {
  sound: ExtraSoundSlot;
  translations: MessageTable;
  onClose(): void;
  onSave(values: SoundEditorValues): void;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const rateOr1 = (textValue: string, original: number) => {
  const t = Number.parseFloat(textValue);
  return t > 0 && original > 0 ? t / original : 1;
};

export function SoundEditorModal({ sound, translations: t, onClose, onSave }: SoundEditorModalProps) {
  const [f, setF] = useState<EditorFields>(() => editorFieldsOf(sound));
  const [levelChanged, setLevelChanged] = useState(false);
  const [previewing, setPreviewing] = useState(false);
  const elRef = useRef<HTMLAudioElement>(null);
  const urlRef = useRef<string | null>(null);
  const playerRef = useRef<audioLib.SoundPlayer | null>(null);
  const clockRef = useRef({ time: 0, offset: 0 });
  const fieldsRef = useRef(f);
  fieldsRef.current = f;
  const openRef = useRef(true);

  const elementLevel = (x: EditorFields) => elementVolume({ volume: sound.volume, gain: x.gain });
  const playerDb = (x: EditorFields) => audioLib.gainToDb(granularLevel({
    volume: sound.volume, gain: x.gain, transposeVolumeGain: transposeLevelFactor(x.transposeLevelDb),
  }));

  // Tempo and transposition follow the slot while open (a tempo analysis that finishes).
  useEffect(() => {
    const next = editorFieldsOf(sound);
    setF((x) => ({ ...x, originalBpm: next.originalBpm, targetText: next.targetText, transpose: next.transpose, transposeLevelDb: next.transposeLevelDb }));
    setLevelChanged(false);
  }, [sound.originalBpm, sound.targetBpm, sound.transpose, sound.transposeVolumeGain]);

  function stopPreview() {
    const el = elRef.current;
    if (el) { el.pause(); el.currentTime = 0; }
    try { playerRef.current?.stop(); } catch { /* not running */ }
    setPreviewing(false);
  }

  function buildPlayer(url: string, x: EditorFields, onLoaded?: (p: audioLib.SoundPlayer) => void) {
    let player: audioLib.SoundPlayer | null = null;
    player = audioLib.createSoundPlayer(url, {
      playbackRate: rateOr1(x.targetText, x.originalBpm), loop: x.loop, detune: x.transpose * 100, volumeDb: playerDb(x),
      grainSize: SOUND_GRAIN_SECONDS, overlap: SOUND_OVERLAP_SECONDS,
      onLoad: () => {
        if (!player) return;
        if (!openRef.current || playerRef.current !== player) { player.dispose(); return; }
        onLoaded?.(player);
      },
      onError: (e) => console.error('Error loading modal preview sound:', e),
      onStop: () => { if (playerRef.current === player) setPreviewing(false); },
    });
    playerRef.current = player;
    return player;
  }

  // Preparing the preview for the slot's file.
  useEffect(() => {
    const el = elRef.current;
    const path = sound.path;
    if (!el || !path) return undefined;
    let live = true;
    const hold = () => {
      const r = previewRateOf(fieldsRef.current.targetText, fieldsRef.current.originalBpm);
      if (r !== null && Math.abs(el.playbackRate - r) > 0.01) { el.preservesPitch = true; el.playbackRate = r; }
    };
    const ended = () => { if (!el.loop) setPreviewing(false); };
    for (const type of ['canplay', 'play', 'playing', 'ratechange']) el.addEventListener(type, hold);
    el.addEventListener('ended', ended);
    void (async () => {
      try {
        const bytes = await readFile(path);
        if (!live) return;
        const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeTypeFor(path) }));
        urlRef.current = url;
        el.src = url;
        el.loop = fieldsRef.current.loop;
        el.preservesPitch = true;
        el.volume = elementLevel(fieldsRef.current);
        if (!audioLib.isAudioLibraryRunning()) await audioLib.startAudioLibrary().catch(() => {});
        if (!live) return;
        buildPlayer(url, fieldsRef.current);
      } catch (e) {
        console.error('Error loading modal preview sound:', e);
      }
    })();
    return () => {
      live = false;
      for (const type of ['canplay', 'play', 'playing', 'ratechange']) el.removeEventListener(type, hold);
      el.removeEventListener('ended', ended);
      el.pause();
      el.removeAttribute('src');
      el.load();
      const player = playerRef.current;
      playerRef.current = null;
      try { player?.stop(); } catch { /* not running */ }
      player?.dispose();
      if (urlRef.current) URL.revokeObjectURL(urlRef.current);
      urlRef.current = null;
      setPreviewing(false);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sound.path]);

  useEffect(() => () => { openRef.current = false; }, []);

  // Live changes reach a running preview at once.
  useEffect(() => {
    if (elRef.current) elRef.current.volume = elementLevel(f);
    playerRef.current?.setVolumeDb(playerDb(f));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [f.gain, f.transposeLevelDb]);
  useEffect(() => {
    const r = previewRateOf(f.targetText, f.originalBpm);
    if (r === null) return;
    if (elRef.current) { elRef.current.preservesPitch = true; elRef.current.playbackRate = r; }
    playerRef.current?.setPlaybackRate(r);
  }, [f.targetText, f.originalBpm]);
  useEffect(() => {
    if (elRef.current) elRef.current.loop = f.loop;
    playerRef.current?.setLoop(f.loop);
  }, [f.loop]);

  function previewOnElement(p: number) {
    const el = elRef.current;
    if (!el) return;
    const x = fieldsRef.current;
    el.currentTime = p;
    el.loop = x.loop;
    const r = rateOr1(x.targetText, x.originalBpm);
    el.defaultPlaybackRate = r;
    el.playbackRate = r;
    el.play().catch((e: unknown) => { console.error('Error loading modal preview sound:', e); setPreviewing(false); });
    setPreviewing(true);
  }

  async function previewOnPlayer(p: number, transpose: number) {
    const el = elRef.current;
    const url = urlRef.current;
    if (!sound.path || !el || !url) return;
    if (!audioLib.isAudioLibraryRunning()) await audioLib.startAudioLibrary().catch(() => {});
    const x = { ...fieldsRef.current, transpose };
    const start = (player: audioLib.SoundPlayer) => {
      player.setPlaybackRate(rateOr1(x.targetText, x.originalBpm));
      player.setLoop(x.loop);
      player.setDetune(transpose * 100);
      player.setVolumeDb(playerDb(x));
      player.startAt(p);
      clockRef.current = { time: audioLib.audioClockNow(), offset: p };
      setPreviewing(true);
    };
    const existing = playerRef.current;
    if (existing?.loaded) return start(existing);
    existing?.dispose();
    buildPlayer(url, x, start);
  }

  function togglePreview() {
    if (previewing) return stopPreview();
    // As the slot itself: its own tempo and pitch on the element, else the granular player.
    if (f.transpose === 0 && rateOr1(f.targetText, f.originalBpm) === 1) previewOnElement(0);
    else void previewOnPlayer(0, f.transpose);
  }

  function stepTranspose(step: 1 | -1) {
    const next = clamp(f.transpose + step, -TRANSPOSE_LIMIT, TRANSPOSE_LIMIT);
    if (next === f.transpose) return;
    const el = elRef.current;
    const player = playerRef.current;
    if (el && el.duration > 0 && !el.paused && next !== 0) {
      const p = el.currentTime;
      el.pause();
      el.currentTime = 0;
      void previewOnPlayer(p, next);
    } else if (player && previewing && next === 0 && rateOr1(f.targetText, f.originalBpm) === 1) {
      const p = granularPosition(audioLib.audioClockNow(), clockRef.current.time, player.playbackRate, clockRef.current.offset, player.bufferDuration);
      try { player.stop(); } catch { /* not running */ }
      previewOnElement(p);
    } else if (player && previewing) {
      player.setDetune(next * 100);
    }
    setF((x) => ({ ...x, transpose: next }));
  }

  function save() {
    const check = checkTarget(f.targetText);
    if (!check.ok) {
      message(INVALID_BPM_MESSAGE).catch((e: unknown) => console.error('Message box failed:', e));
      return;
    }
    stopPreview();
    onSave({
      originalBpm: f.originalBpm, targetBpm: check.value, loop: f.loop, gain: f.gain, transpose: f.transpose,
      transposeVolumeGain: savedTransposeGain(sound, f.transposeLevelDb, levelChanged),
    });
  }

  function cancel() {
    stopPreview();
    onClose();
  }

  const gainColor = f.gain > 0 ? '#00FF66' : f.gain < 0 ? '#FF0055' : '#8E92B2';
  const name = sound.name || text(t, 'unknown_sound', 'Bilinmeyen Ses');
  return (
    <div className="bpm-modal-backdrop">
      <audio ref={elRef} hidden preload="auto" />
      <div className="bpm-modal-window" role="dialog">
        <div className="bpm-modal-header">
          <h3>{text(t, 'bpm_analysis_title', 'BPM Analiz ve İnce Ayar')}</h3>
          <button type="button" className="close-btn" onClick={cancel}>×</button>
        </div>
        <div className="bpm-modal-body">
          <div className="bpm-modal-file-name">
            <span className="bpm-modal-file-name-text" title={name}>{name}</span>
            <span className="bpm-modal-original">{text(t, 'original_bpm_prefix', 'Orijinal BPM: ')}{f.originalBpm.toFixed(3)}</span>
          </div>
          <div className="bpm-modal-action-row">
            <button type="button" className={`bpm-modal-btn${previewing ? ' active' : ''}`} onClick={togglePreview}>
              <i className={`bi ${previewing ? 'bi-pause-circle' : 'bi-play-circle'}`} />{' '}
              {previewing ? text(t, 'stop_preview', 'Durdur') : text(t, 'play_preview', 'Ön Dinleme')}
            </button>
            <label className="loop-label bpm-modal-loop-label">
              <input type="checkbox" className="settings-checkbox green" checked={f.loop}
                onChange={(e) => { const loop = e.currentTarget.checked; setF((x) => ({ ...x, loop })); }} />
              {LOOP_LABEL}
            </label>
          </div>
          <div className="bpm-modal-input-group">
            <label>{text(t, 'bpm_label', 'BPM Ayarı (3 Basamak)')}</label>
            <div className="bpm-modal-input-wrapper-row">
              <button type="button" className="bpm-adjust-btn" onClick={() => setF((x) => ({ ...x, targetText: stepTargetText(x.targetText, -1) }))}>-</button>
              <div className="bpm-modal-input-wrapper">
                <input type="text" className="bpm-modal-target" placeholder={BPM_PLACEHOLDER} value={f.targetText}
                  onPointerDown={(e) => e.stopPropagation()} onClick={(e) => e.stopPropagation()}
                  onChange={(e) => { const targetText = e.currentTarget.value; setF((x) => ({ ...x, targetText })); }} />
                <span>{BPM_UNIT}</span>
              </div>
              <button type="button" className="bpm-adjust-btn" onClick={() => setF((x) => ({ ...x, targetText: stepTargetText(x.targetText, 1) }))}>+</button>
            </div>
          </div>
          <div className="bpm-modal-divider" />
          <div className="bpm-modal-input-group">
            <label>{text(t, 'gain_label', 'Gain (Ses Yüksekliği Kazancı)')}</label>
            <span className="bpm-modal-gain-value" style={{ color: gainColor }}>{formatGainDb(f.gain)}{DB_SUFFIX}</span>
            <div className="bpm-modal-gain-row">
              <span>{GAIN_MIN_LABEL}</span>
              <input type="range" className="bpm-modal-gain-slider" min={-10} max={10} step={0.5} value={f.gain}
                onChange={(e) => { const gain = Number(e.currentTarget.value); setF((x) => ({ ...x, gain })); }} />
              <span>{GAIN_MAX_LABEL}</span>
            </div>
          </div>
          <div className="bpm-modal-columns">
            <div className="bpm-modal-input-group">
              <label>{text(t, 'transpose_label', 'Transpoze')}</label>
              <div className="bpm-modal-stepper">
                <button type="button" className="bpm-adjust-btn" onClick={() => stepTranspose(-1)}>-</button>
                <span className="bpm-modal-step-value bpm-modal-transpose">{formatSigned(f.transpose)}</span>
                <button type="button" className="bpm-adjust-btn" onClick={() => stepTranspose(1)}>+</button>
              </div>
            </div>
            <div className="bpm-modal-input-group">
              <label>{text(t, 'transpose_volume_label', 'Transpoze Ses Yüksekliği')}</label>
              <div className="bpm-modal-stepper">
                <button type="button" className="bpm-adjust-btn" onClick={() => { setLevelChanged(true); setF((x) => ({ ...x, transposeLevelDb: Math.max(-10, x.transposeLevelDb - 1) })); }}>-</button>
                <span className="bpm-modal-step-value">{formatSigned(f.transposeLevelDb)}{DB_SUFFIX}</span>
                <button type="button" className="bpm-adjust-btn" onClick={() => { setLevelChanged(true); setF((x) => ({ ...x, transposeLevelDb: Math.min(10, x.transposeLevelDb + 1) })); }}>+</button>
              </div>
            </div>
          </div>
        </div>
        <div className="bpm-modal-footer">
          <button type="button" className="settings-btn default" onClick={cancel}>{text(t, 'cancel', 'İptal')}</button>
          <button type="button" className="settings-btn save" onClick={save}>{text(t, 'save', 'Kaydet')}</button>
        </div>
      </div>
    </div>
  );
}
