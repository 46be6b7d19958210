// The equaliser side panel: three band sliders, the speed and the transposed path's level,
// heard at once while they move and stored with the song on Save.
import './fades.css';

import { useEffect, useRef, useState, type ReactNode } from 'react';

import type { LibraryNode } from '../core/libraryTypes';
import { EQ_RESET_LABEL, EQ_SCALE_MARKS, EQ_TRANSPOSE_HEADING } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import { NumericInput } from '../widgets/NumericInput';
import { sliderFill } from '../widgets/RangeSlider';
import { gainFromLevelText, LEVEL_MAX_DB, LEVEL_MIN_DB, levelTextOf, sliderPercent, steppedLevelGain, type LevelScale } from './eqLevels';
import { DEFAULT_TRANSPOSE_VOLUME_GAIN, formatSpeed, SPEED_MAX, SPEED_MIN, SPEED_STEP, type EqSettings } from './playbackRules';

export const SAVE_MARK_MS = 4000;
// The captions name the frequencies the three filters sit at.
const BANDS = [
  { key: 'bass', caption: '250 Hz', label: 'bass' },
  { key: 'mid', caption: '2.5 kHz', label: 'mid' },
  { key: 'treble', caption: '4.5 kHz', label: 'tiz' },
] as const;

export interface EqPanelProps {
  nowPlayingItem: LibraryNode | null;
  onSave: () => void;
  translations: Readonly<MessageTable>;
  eqSettings: EqSettings;
  onEqChange: (key: keyof EqSettings, value: number) => void;
  playbackRate: number;
  onPlaybackRateChange: (rate: number) => void;
  className?: string;
  // The transposed level's decibel scale (10·log10 without one).
  levelScale?: LevelScale;
  // The layout's own decibel field in place of the shared number input.
  renderLevelField?: (field: LevelField) => ReactNode;
  // Shown under the save button while the saved mark shows.
  savedMessage?: string;
}

export interface LevelField {
  text: string;
  onType(text: string): void;
  onBlur(): void;
  onStep(delta: 1 | -1): void;
}

export function EqPanel(p: EqPanelProps) {
  const scale = p.levelScale ?? 10;
  const [levelText, setLevelText] = useState(() => levelTextOf(p.eqSettings.transposeVolumeGain, scale));
  const [saved, setSaved] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => setLevelText(levelTextOf(p.eqSettings.transposeVolumeGain, scale)), [p.eqSettings.transposeVolumeGain, scale]);
  useEffect(() => () => clearTimeout(timer.current), []);
  if (!p.nowPlayingItem) return null;
  const t = p.translations;
  const field: LevelField = {
    text: levelText,
    onType: (typed) => {
      setLevelText(typed);
      const gain = gainFromLevelText(typed, scale);
      if (gain !== null) p.onEqChange('transposeVolumeGain', gain);
    },
    onBlur: () => setLevelText(levelTextOf(p.eqSettings.transposeVolumeGain, scale)),
    onStep: (delta) => {
      const gain = steppedLevelGain(levelText, delta, scale);
      // The same value again still moves the field back to the value in force.
      setLevelText(levelTextOf(gain, scale));
      p.onEqChange('transposeVolumeGain', gain);
    },
  };
  const reset = (onClick: () => void) => <button type="button" className="eq-reset-btn" onClick={onClick}>{EQ_RESET_LABEL}</button>;
  return (
    <aside className={`info-panel eq-panel${p.className ? ` ${p.className}` : ''}`}>
      <div className="info-panel-header">
        <span><i className="bi bi-sliders2-vertical" /> {text(t, 'eq_panel_title')}</span>
        {reset(() => { for (const b of BANDS) p.onEqChange(b.key, 0); })}
      </div>
      <div className="info-panel-body">
        <div className="eq-controls">
          {BANDS.map((b) => (
            <div className="eq-slider-group" key={b.key}>
              <span className="eq-band-caption" dir="ltr">{b.caption}</span>
              <div className="slider-vertical-container">
                <div className="slider-control">
                  <input type="range" className="vertical-slider" data-band={b.key} min={-15} max={15} step={1}
                    value={p.eqSettings[b.key]} aria-label={text(t, b.label)}
                    style={sliderFill(sliderPercent(p.eqSettings[b.key], -15, 15))}
                    onChange={(e) => p.onEqChange(b.key, Number(e.target.value))} />
                </div>
                <div className="slider-labels" dir="ltr">{EQ_SCALE_MARKS.map((m) => <span key={m}>{m}</span>)}</div>
              </div>
              <span className="eq-band-name">{text(t, b.label)}</span>
            </div>
          ))}
        </div>
        <div className="eq-divider" />
        <div className="eq-section-heading">
          <span><i className="bi bi-speedometer2" /> {text(t, 'playback_speed_label')}</span>
          {reset(() => p.onPlaybackRateChange(1))}
        </div>
        <div className="volume-slider-wrapper eq-speed-row">
          <input type="range" className="volume-slider eq-speed-slider" min={SPEED_MIN} max={SPEED_MAX} step={SPEED_STEP}
            value={p.playbackRate}
            style={sliderFill(sliderPercent(p.playbackRate, SPEED_MIN, SPEED_MAX))}
            onChange={(e) => p.onPlaybackRateChange(Number(e.target.value))} />
          <span className="eq-speed-value">{formatSpeed(p.playbackRate)}</span>
        </div>
        <div className="eq-divider" />
        <div className="eq-section-heading">
          <span><i className="bi bi-arrow-down-up" /> <span className="eq-transpose-title">{EQ_TRANSPOSE_HEADING}</span></span>
          {reset(() => p.onEqChange('transposeVolumeGain', DEFAULT_TRANSPOSE_VOLUME_GAIN))}
        </div>
        <div className="db-input-group">
          <label>{text(t, 'transpose_volume_gain')}</label>
          {p.renderLevelField ? p.renderLevelField(field) : (
            <NumericInput className="eq-panel-input" sizeClass="standard" min={LEVEL_MIN_DB} max={LEVEL_MAX_DB} step={1}
              value={levelText} onBlur={field.onBlur} onChange={(e) => field.onType(e.target.value)} />
          )}
        </div>
        <div className="save-message-container">
          <button type="button" className="info-panel-save-btn" onClick={() => {
            p.onSave();
            setSaved(true);
            clearTimeout(timer.current);
            timer.current = setTimeout(() => setSaved(false), SAVE_MARK_MS);
          }}>
            {saved ? <i className="bi bi-check-lg" style={{ color: '#fff', fontSize: '1.6rem', fontWeight: 'bold' }} /> : text(t, 'save').toUpperCase()}
          </button>
          <span className="save-message" style={{ opacity: saved ? 1 : 0 }}>{saved ? p.savedMessage : undefined}</span>
        </div>
      </div>
    </aside>
  );
}
