// The extra-sounds side panel: the five slots with their keys 5 to 9, loading a sound or a
// folder's set, the loop, transposition, tempo and volume of each slot, and the two saves.
import './extraSounds.css';

import { useState } from 'react';

import type { ExtraSoundSet } from '../core/libraryTypes';
import { LOOP_LABEL } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import { NoteIcon } from '../widgets/artwork/NoteIcon';
import { sliderFill } from '../widgets/RangeSlider';
import type { ExtraSoundsPanelAction } from './extraSounds';
import { DESKTOP_EXTRA_SOUNDS_PANEL, FIRST_BOX_NUMBER, formatSigned, type ExtraSoundsPanelRules } from './slotRules';

export interface ExtraSoundsPanelProps {
  translations: MessageTable;
  sounds: ExtraSoundSet;
  // Every control's intent, sent once through the layout's dispatcher.
  run(action: ExtraSoundsPanelAction): void;
  showGlobalSaveSuccess: boolean;
  isSongSpecific: boolean;
  playingExtraSounds: readonly boolean[];
  // Slots whose file could not be read show as empty.
  unreadable?: readonly (string | null)[];
  rules?: Readonly<ExtraSoundsPanelRules>;
}

export function ExtraSoundsPanel(p: ExtraSoundsPanelProps) {
  const t = p.translations;
  const rules = p.rules ?? DESKTOP_EXTRA_SOUNDS_PANEL;
  const [overSongButton, setOverSongButton] = useState(false);
  const songMark = p.isSongSpecific && !(rules.markYieldsToHover && overSongButton);
  return (
    <aside className="info-panel extra-sounds-panel">
      <div className="info-panel-header">
        <button type="button" className="folder-select-btn" title={text(t, 'load_sound_set')} onClick={() => p.run({ type: 'loadSet' })}>
          <i className="bi bi-folder-plus" />
        </button>
        <h3>{text(t, 'extra_sounds')}</h3>
        <button type="button" className={`folder-select-btn${p.isSongSpecific ? ' is-song-specific' : ''}`}
          title={text(t, 'save_to_song', 'Save to Song')} style={{ fontSize: 20 }} onClick={() => p.run({ type: 'saveToSong' })}
          onMouseEnter={() => setOverSongButton(true)} onMouseLeave={() => setOverSongButton(false)}>
          <i className={`bi ${songMark ? 'bi-check2-square' : 'bi-file-earmark-text'}`}
            style={songMark ? { color: '#00FF66', opacity: 1 } : undefined} />
        </button>
        <button type="button" className="folder-select-btn save-global-btn" title={text(t, 'save_global', 'Save as Global Default')}
          style={{ fontSize: 22, color: '#ffffff' }} onClick={() => p.run({ type: 'saveGlobal' })}>
          <i className="bi bi-list-check" />
        </button>
        {p.showGlobalSaveSuccess && <i className="bi bi-check-lg global-save-mark" style={{ fontSize: 14, color: '#00FF66' }} />}
      </div>
      <div className="info-panel-body extra-sounds-body">
        {p.sounds.map((slot, i) => {
          const number = i + FIRST_BOX_NUMBER;
          const shown = slot.path && !p.unreadable?.[i] ? slot : null;
          const name = shown?.name || `${text(t, 'extra_sound_prefix', rules.emptyNameFallback ? 'Ek Ses' : undefined)} ${number}`;
          const tooltip = rules.tooltip === 'shownName' ? name : (shown?.name ?? '');
          const transpose = shown?.transpose ?? 0;
          return (
            <div className="extra-sound-box" key={i} data-slot={i}>
              <div className="extra-sound-box-top">
                <span className="box-number" onClick={rules.numberPlays ? () => p.run({ type: 'toggle', slot: i }) : undefined}>{`${number}.`}</span>
                <span className="box-name" title={tooltip} onClick={() => p.run({ type: 'toggle', slot: i })}
                  style={p.playingExtraSounds[i] ? { color: '#00FF66' } : undefined}>{name}</span>
                <span className="extra-sound-box-top-actions">
                  <button type="button" className="box-add-btn" title={text(t, 'load_sound', 'Load')} onClick={() => p.run({ type: 'loadSound', slot: i })}>+</button>
                  {shown && (
                    <button type="button" className="box-add-btn box-clear-btn" title={text(t, 'clear_sound', 'Clear')} onClick={() => p.run({ type: 'clear', slot: i })}>
                      <i className="bi bi-x-circle" style={{ color: '#00FF66', fontSize: 16 }} />
                    </button>
                  )}
                </span>
              </div>
              {shown && (
                <div className="extra-sound-box-middle">
                  <label className="loop-label" title={text(t, 'loop', 'Loop')}>
                    <input type="checkbox" className="settings-checkbox green" checked={shown.loop}
                      onChange={(e) => { p.run({ type: 'setLoop', slot: i, loop: e.currentTarget.checked }); e.currentTarget.blur(); }} />
                    {LOOP_LABEL}
                  </label>
                  <span className="extra-sound-transpose-control">
                    <button type="button" className="box-transpose-btn" onClick={() => p.run({ type: 'transpose', slot: i, delta: -1 })}>-</button>
                    <span className="box-transpose-value" style={{ color: transpose !== 0 ? '#00FF66' : rules.transposeZeroColour, fontWeight: rules.transposeBold ? 'bold' : undefined }}>{formatSigned(transpose)}</span>
                    <button type="button" className="box-transpose-btn" onClick={() => p.run({ type: 'transpose', slot: i, delta: 1 })}>+</button>
                  </span>
                  <button type="button" className="box-bpm-btn" title={text(t, 'bpm_settings', 'BPM Settings')} onClick={() => p.run({ type: 'openEditor', slot: i })}>
                    <i className="bi bi-music-note" style={{ color: '#00FF66' }} />
                    {typeof shown.targetBpm === 'number' ? `:${Math.round(shown.targetBpm)}` : ''}
                  </button>
                </div>
              )}
              <div className="extra-sound-volume-control">
                <NoteIcon size={14} color="var(--infra-icon-color)" />
                <input type="range" className="volume-slider" min={0} max={100} value={slot.volume}
                  style={sliderFill(`${slot.volume}%`)}
                  onInput={(e) => p.run({ type: 'setVolume', slot: i, volume: Number(e.currentTarget.value) })}
                  onChange={(e) => p.run({ type: 'setVolume', slot: i, volume: Number(e.currentTarget.value) })} />
                <span className="time-display">{`${Math.round(slot.volume)}%`}</span>
              </div>
            </div>
          );
        })}
      </div>
    </aside>
  );
}
