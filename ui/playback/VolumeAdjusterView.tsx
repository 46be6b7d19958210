// The volume adjuster: the listed songs with their levels, ANALYSE, the target, APPLY and SAVE;
// in song mode a player for the selected row; the equaliser panel of the selected row beside.
import './fades.css';

import { cloneElement, isValidElement, useEffect, useRef } from 'react';

import type { LibraryNode } from '../core/libraryTypes';
import { TABLET_NEW_LEVEL_PREFIX, TABLET_ORIGINAL_LEVEL_PREFIX, VOLUME_LEVEL_MISSING, VOLUME_ROW_ERROR } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import { songCountText } from './songCount';
import { NumericInput } from '../widgets/NumericInput';
import { EqPanel } from './EqPanel';
import type { EqSettings } from './playbackRules';
import { isMeasurable, levelText, wholeLevelText, type AdjusterViewAction, type ShownAdjuster } from './volumeAdjuster';

export interface VolumeAdjusterViewProps {
  translations: Readonly<MessageTable>;
  state: ShownAdjuster;
  // Every control's intent, sent once through the layout's dispatcher.
  run(action: AdjusterViewAction): void;
  nowPlayingItem: LibraryNode | null;
  isPlaying: boolean;
  playbackRate: number;
  player?: React.ReactNode;
  // The touch layout: − and + beside the target, whole levels in its own row texts, a tap plays
  // a row in song mode, and SAVE in song mode stores the row's equaliser.
  variant?: 'desktop' | 'tablet';
}

const isTextEntry = (el: Element | null) =>
  !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT' || (el as HTMLElement).isContentEditable);
const rowNumber = (i: number) => `${String(i + 1).padStart(3, '0')}.`;

export function VolumeAdjusterView(p: VolumeAdjusterViewProps) {
  const { state: s, run, translations: t } = p;
  const listRef = useRef<HTMLDivElement>(null);
  const busy = s.isAnalyzing;
  const songMode = s.analysisMode === 'song';
  const touch = p.variant === 'tablet';
  const levels = (r: ShownAdjuster['results'][string]) => (touch && !isMeasurable(r.originalDb) ? <span>{VOLUME_LEVEL_MISSING}</span> : touch ? (
    <>
      <span>{TABLET_ORIGINAL_LEVEL_PREFIX}{wholeLevelText(r.originalDb)} dB</span>
      {r.newDb !== undefined && <><i className="bi bi-arrow-right" /><span>{TABLET_NEW_LEVEL_PREFIX}{wholeLevelText(r.newDb)} dB</span></>}
    </>
  ) : (
    <>
      <span>{text(t, 'original_db')}: {levelText(r.originalDb)}</span>
      {r.newDb !== undefined && <span>{text(t, 'new_db')}: {levelText(r.newDb)}</span>}
    </>
  ));
  useEffect(() => {
    const path = s.analyzingItemPath ?? s.selectedItem?.path;
    const row = path ? listRef.current?.querySelector(`[data-item-path="${CSS.escape(path)}"]`) : null;
    row?.scrollIntoView?.({ block: 'nearest' });
  }, [s.analyzingItemPath, s.selectedItem]);
  useEffect(() => { if (s.highlightFirst) listRef.current?.scrollTo?.({ top: 0 }); }, [s.highlightFirst]);
  // In song mode the rows take the keys: the first row button gets the focus, unless the user
  // has gone into a field meanwhile (a slow start must not take the keys from what they type).
  useEffect(() => {
    if (!songMode) return;
    const timer = setTimeout(() => {
      if (isTextEntry(document.activeElement)) return;
      listRef.current?.querySelector<HTMLButtonElement>('.volume-adjuster-list-item-btn')?.focus();
    }, 100);
    return () => clearTimeout(timer);
  }, [songMode]);
  const mark = (on: boolean) => (on ? <i className="bi bi-check-lg" /> : null);
  const player = songMode && isValidElement<{ className?: string }>(p.player)
    ? cloneElement(p.player, { className: 'adjuster-player' }) : p.player;
  return (
    <div className="combined-adjuster-view">
      <div className="adjuster-list-panel">
        <div className="volume-adjuster-header-wrapper">
          <div className="volume-adjuster-header-top-row">
            <div className="volume-adjuster-header-left">
              <i className="bi bi-volume-up" />
              <span className="volume-adjuster-title">{text(t, 'volume_adjuster_title')}</span>
            </div>
            <div className="volume-adjuster-header-mode-buttons">
              {(['list', 'song'] as const).map((m) => (
                <button type="button" key={m} className={`volume-adjuster-mode-btn${s.analysisMode === m ? ' active' : ''}`}
                  onClick={() => run({ type: 'setMode', mode: m })}>{text(t, m === 'list' ? 'volume_adjuster_mode_list' : 'volume_adjuster_mode_song')}</button>
              ))}
            </div>
          </div>
          <div className="volume-adjuster-header-bottom-row">
            <div className="volume-adjuster-header-left">
              <span className="adjuster-folder-name">{s.folderName}</span>
              <span className="separator">|</span>
              <span>{songCountText(t, s.queue.length)}</span>
            </div>
            <div className="volume-adjuster-controls">
              <button type="button" className={`settings-btn default adjuster-analyse${s.isAnalysisComplete ? ' analyzed' : ''}`}
                disabled={busy} onClick={() => run({ type: 'analyse' })}>
                {text(t, 'analyze_button')} {mark(s.isAnalysisComplete)}
              </button>
              <div className="db-input-group adjuster-target">
                {touch && <button type="button" className="db-step-btn" disabled={busy} onClick={() => run({ type: 'stepTarget', step: -1 })}>-</button>}
                {touch ? (
                  <input type="number" value={s.targetDb} disabled={busy} className="adjuster-target-input"
                    onChange={(e) => run({ type: 'setTarget', text: e.target.value })} />
                ) : (
                  <NumericInput sizeClass="large" value={s.targetDb} disabled={busy} className="adjuster-target-input"
                    onChange={(e) => run({ type: 'setTarget', text: e.target.value })} />
                )}
                {touch && <button type="button" className="db-step-btn" disabled={busy} onClick={() => run({ type: 'stepTarget', step: 1 })}>+</button>}
                <label>{text(t, 'target_db_label')}</label>
              </div>
              <button type="button" className={`settings-btn default adjuster-apply${s.isAppliedSuccess ? ' applied' : ''}`}
                disabled={busy || (songMode && !s.selectedItem)} onClick={() => run({ type: 'apply' })}>
                {text(t, 'apply_button')} {mark(s.isAppliedSuccess)}
              </button>
              <button type="button" className={`settings-btn save adjuster-save${s.isSaveMarkVisible ? ' saved' : ''}`}
                disabled={busy || ((!touch || !songMode) && !s.hasAppliedAdjustments)}
                onClick={() => run({ type: touch && songMode ? 'saveEq' : 'save' })}>
                {text(t, 'save')} {mark(s.isSaveMarkVisible)}
              </button>
            </div>
          </div>
        </div>
        <div className="adjuster-list-wrapper">
          <div className="autoplay-queue-container" ref={listRef}>
            <div className="autoplay-queue-list">
              {s.queue.map((song, i) => {
                const r = s.results[song.path];
                const selected = s.selectedItem?.path === song.path && !(s.analysisMode === 'list' && s.isPristine && i === 0);
                const cls = ['volume-adjuster-list-item', selected ? 'selected' : '', s.analyzingItemPath === song.path ? 'analyzing-item' : '',
                  i === 0 && s.highlightFirst ? 'analysis-complete-highlight' : ''].filter(Boolean).join(' ');
                const isLoaded = songMode && p.nowPlayingItem?.path.toLowerCase() === song.path.toLowerCase();
                return (
                  <div key={song.path} data-item-path={song.path} className={cls}>
                    <button type="button" className="volume-adjuster-list-item-btn" tabIndex={touch ? -1 : undefined}
                      onClick={() => { run({ type: 'selectRow', item: song }); if (touch && songMode) run({ type: 'playRow', item: song }); }}
                      onDoubleClick={() => { if (songMode) run({ type: 'playRow', item: song }); }}>
                      <span className="adjuster-item-number">
                        {isLoaded ? <i className={`bi ${p.isPlaying ? 'bi-pause-circle' : 'bi-play-circle'}`} /> : rowNumber(i)}
                      </span>
                      <span className="queue-item-name">{song.name}</span>
                      <span className="volume-adjuster-db-info">
                        {r?.status === 'analyzing' ? text(t, 'analyzing')
                          : r?.status === 'error' ? <span className="error-text">{VOLUME_ROW_ERROR}</span>
                            : r?.status === 'done' ? levels(r) : null}
                      </span>
                    </button>
                  </div>
                );
              })}
            </div>
          </div>
          {songMode && player}
        </div>
      </div>
      <EqPanel className="adjuster-eq-panel" nowPlayingItem={s.selectedItem} translations={t} eqSettings={s.eq}
        onEqChange={(key: keyof EqSettings, value: number) => run({ type: 'setEq', key, value })}
        onSave={() => run({ type: 'saveEq' })} playbackRate={p.playbackRate}
        onPlaybackRateChange={(rate) => run({ type: 'setPlaybackRate', rate })} />
    </div>
  );
}
