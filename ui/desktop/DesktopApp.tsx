// The desktop layout: it makes the subsystem stores and the model once, starts the start-up
// steps and the reactions, and composes the panels. Components render a store's state and
// send commands; the model's dispatcher runs them.
import './desktop.css';

import { useEffect, useMemo, useRef } from 'react';

import { useSelected, useStore, useStoreExcept } from '../core/store';
import { createExtraSounds } from '../extra-sounds/extraSounds';
import { ExtraSoundsPanel } from '../extra-sounds/ExtraSoundsPanel';
import { SoundEditorModal } from '../extra-sounds/SoundEditorModal';
import { SLOT_COUNT } from '../extra-sounds/slotRules';
import { runReactions } from '../core/reactions';
import { HelpBook } from '../help/HelpBook';
import { textDirection } from '../i18n/languages';
import { patchTranslations, text } from '../i18n/translations';
import { DirectoryTree } from '../library/DirectoryTree';
import { createLibraryStore } from '../library/libraryStore';
import { handleBackup } from '../library/backup/backup';
import { dialogStartFolder, rememberDialogChoice } from '../library/dialogFolders';
import { BackupSection } from '../library/backup/BackupSection';
import { AutoLinkSection } from '../library/links/AutoLinkSection';
import { FileInfoPanel } from '../library/panels/FileInfoPanel';
import { FilterPanel } from '../library/panels/FilterPanel';
import { createFileInfoStore, saveFileInfo } from '../library/persistence/fileInfos';
import { headerInfoLineOf, uniqueOptionsOf } from '../library/searchFilter';
import { createSearchStore } from '../library/searchStore';
import { LyricsEditor } from '../lyrics/LyricsEditor';
import { readOnlyMessageFor } from '../lyrics/lyricsEditing';
import { LyricsPanel } from '../lyrics/LyricsPanel';
import { LyricsToolsSection } from '../lyrics/LyricsToolsSection';
import { createLyricsStore } from '../lyrics/lyricsStore';
import { usePrompterScroll } from '../lyrics/prompter';
import { AutoPlayQueue } from '../playback/AutoPlayViews';
import { EqPanel } from '../playback/EqPanel';
import { VolumeAdjusterView } from '../playback/VolumeAdjusterView';
import { formatSpeed } from '../playback/playbackRules';
import { createSoundElementRouting } from '../playback/pageAudioGraph';
import { analyzeBpm, formatBpm } from '../playback/tempoDetection';
import { useTransport } from '../playback/useTransport';
import { closeWindow, minimizeWindow } from '../platform/host';
import { SettingsModal } from '../settings/SettingsModal';
import { DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { createSettingsStore } from '../settings/settingsStore';
import { DesktopHeader } from './DesktopHeader';
import { decideKeyDown, decideKeyUp } from './keyboardMap';
import { ConnectedAutoPlayHeader, ConnectedPlayerBar, ConnectedSongTime } from '../model/PlaybackViews';
import { createModel, type ModelDom } from '../model/model';
import { createOverlayStore } from '../model/overlays';
import { modelReactions } from '../model/reactions';
import { runStartup, STARTUP_STEPS } from '../model/startup';

patchTranslations();

const TYPED_SEARCH = ['searchInput'] as const;

const report = (what: string) => (e: unknown) => console.error(what, e);

export function DesktopApp() {
  const mainPanelRef = useRef<HTMLElement>(null);
  const scrollContainerRef = useRef<HTMLDivElement>(null);
  const songViewRef = useRef<HTMLDivElement>(null);
  const searchInputRef = useRef<HTMLInputElement>(null);

  const stores = useMemo(() => ({
    library: createLibraryStore(), search: createSearchStore(), lyrics: createLyricsStore(), settings: createSettingsStore(),
    overlays: createOverlayStore(), fileInfos: createFileInfoStore(),
  }), []);
  const modelRef = useRef<ReturnType<typeof createModel> | null>(null);
  const { transport, deck1Ref, deck2Ref } = useTransport({
    fileInfo: (path) => stores.fileInfos.get()[path],
    onPause: () => stores.lyrics.set({ lockedLyricsItem: null }),
    onLoaded: (item) => modelRef.current?.measureTempo(item, analyzeBpm, formatBpm),
    events: () => modelRef.current?.transportEvents() ?? null,
  });
  const dom = useMemo<ModelDom>(() => ({
    scrollContainer: () => scrollContainerRef.current, searchInput: () => searchInputRef.current,
    mainPanel: () => mainPanelRef.current, songView: () => songViewRef.current,
  }), []);
  const extraSounds = useMemo(() => createExtraSounds({
    fileInfos: stores.fileInfos,
    saveFileInfo: (path, record) => saveFileInfo(stores.fileInfos, path, record),
    shownItemPath: () => modelRef.current?.view().lyricsSourceItem?.path || null,
    translations: () => modelRef.current?.view().translations ?? {},
    dialogStart: () => dialogStartFolder('sounds'),
    dialogChosen: (chosen, isFolder) => rememberDialogChoice('sounds', chosen, isFolder),
  }), [stores]);
  // Stable, so an element attaches once and keeps its listeners across renders.
  const soundElementRefs = useMemo(() => {
    const routing = createSoundElementRouting();
    return Array.from({ length: SLOT_COUNT },
      (_, i) => (el: HTMLAudioElement | null) => extraSounds.engine.attachElement(i, el ? routing.route(el) : null));
  }, [extraSounds]);
  const model = useMemo(() => createModel({ ...stores, transport, extraSounds }, dom), [stores, transport, extraSounds, dom]);
  modelRef.current = model;

  useEffect(() => {  // the start-up steps in their order, then the reactions to state
    const stopStartup = runStartup(STARTUP_STEPS, { model, dom, keyMap: { down: decideKeyDown, up: decideKeyUp } });
    const { library, search, lyrics, settings, overlays, fileInfos } = stores;
    const stopReactions = runReactions(modelReactions(model, dom),
      [library, search, lyrics, settings, overlays, fileInfos, transport, model.stores.autoPlay, model.stores.adjuster]);
    // The settings save calls it: a running crossfade completes at once.
    const w = window as Window & { resetCrossfadeFlag?: () => void };
    w.resetCrossfadeFlag = () => transport.completeCrossfade();
    return () => { delete w.resetCrossfadeFlag; stopReactions(); stopStartup(); model.dispose(); };
  }, [model, dom, stores, transport]);

  const lib = useStore(stores.library);
  // The typed text is the search box's own: a keystroke renders the box, not the layout.
  const se = useStoreExcept(stores.search, TYPED_SEARCH);
  const ly = useStore(stores.lyrics);
  const settingsState = useStore(stores.settings);
  const { settings, lang } = settingsState;
  const overlay = useStore(stores.overlays);
  const fileInfos = useStore(stores.fileInfos);
  // Only what the layout itself shows; the time is read by the parts that show it.
  const nowPlayingItem = useSelected(transport, (s) => s.nowPlayingItem);
  const isPlaying = useSelected(transport, (s) => s.isPlaying);
  const playbackRate = useSelected(transport, (s) => s.playbackRate);
  const eqSettings = useSelected(transport, (s) => s.eqSettings);
  const ap = useStore(model.stores.autoPlay);
  const adj = useStore(model.stores.adjuster);
  const sounds = useStore(extraSounds.store);
  const v = model.view();
  const t = v.translations;
  const { dispatch } = model;
  const uniqueOptions = useMemo(() => uniqueOptionsOf(fileInfos), [fileInfos]);

  usePrompterScroll({ viewRef: songViewRef, enabled: settings.prompterEnabled, speed: settings.prompterSpeed,
    scrolling: ly.isPrompterScrolling, lyrics: ly.lyricsToDisplay,
    onFinished: model.finishPrompter });

  const source = v.lyricsSourceItem;
  const songTime = lib.mode === 'infra' || v.isSearchOrFilterActive
    ? <ConnectedSongTime transport={transport} countdown={settings.countdown} /> : null;
  const direction = textDirection(lang);
  const listAutoPlay = lib.mode === 'infra' && ap.autoPlay && ap.autoPlayMode === 'list';
  const playerBar = (
    <ConnectedPlayerBar transport={transport} translations={t} selectedItem={adj.isOpen ? adj.selectedItem : lib.selectedItem}
      fileInfos={fileInfos} dispatch={dispatch} listAutoPlayRuns={listAutoPlay} />
  );
  return (
    <div className={`dj-app-container${direction === 'rtl' ? ' rtl' : ''}`} dir={direction} data-layout="desktop">
      <audio ref={deck1Ref} hidden preload="auto" />
      <audio ref={deck2Ref} hidden preload="auto" />
      {Array.from({ length: SLOT_COUNT }, (_, i) => (
        <audio key={i} hidden preload="auto" data-extra-sound-slot={i} ref={soundElementRefs[i]} />
      ))}
      <DesktopHeader
        translations={t} settings={settings} mode={lib.mode} focusedPanel={lib.focusedPanel}
        isSearchOrFilterActive={v.isSearchOrFilterActive} onModeChange={(mode) => dispatch({ type: 'changeMode', mode })}
        lang={lang} setLang={(code) => stores.settings.set({ lang: code })}
        isLanguageMenuOpen={overlay.isLanguageMenuOpen}
        setLanguageMenuOpen={model.setLanguageMenuOpen}
        isSearchPanelOpen={se.isSearchPanelOpen} search={stores.search} searchInputRef={searchInputRef}
        onToggleSearchPanel={() => dispatch({ type: 'toggleSearch' })}
        onToggleFilterPanel={() => dispatch({ type: 'toggleFilter' })}
        onHelp={() => dispatch({ type: 'openModal', modal: 'help' })}
        onSettings={() => dispatch({ type: 'openModal', modal: 'settings' })}
        onMinimize={() => { minimizeWindow().catch(report('minimize failed:')); }}
        onClose={() => { closeWindow().catch(report('close failed:')); }}
      />
      <div className="main-content">
        <aside className="left-panel" style={v.isLeftPanelVisible ? undefined : { width: 0, overflow: 'hidden', borderRight: 'none' }}>
          <div className="left-panel-header">
            <label className="auto-play-control" htmlFor="autoplay-checkbox">
              {text(t, 'auto_play')}
              <input id="autoplay-checkbox" type="checkbox" checked={ap.autoPlay} disabled={lib.mode !== 'infra'}
                onChange={(e) => model.autoPlay.toggle(e.target.checked)} />
            </label>
            <button type="button" className="folder-select-btn" onClick={() => dispatch({ type: 'chooseLibraryRoot' })}>
              <i className="bi bi-folder-plus" />
            </button>
          </div>
          <div className="directory-tree-container" ref={scrollContainerRef}>
            {lib.isLoadingFolder ? (
              <div className="loading-indicator">{text(t, 'loading_folder')}</div>
            ) : (
              <DirectoryTree
                directories={v.display.items} onItemSelect={model.selectItem} selectedItem={lib.selectedItem} mode={lib.mode}
                openFolders={lib.openFolders} toggleFolder={(path) => dispatch({ type: 'toggleFolder', path })}
                isFlatList={v.display.isFlatList} listTitle={v.display.listTitle} translations={t} infraLyricsMap={lib.linkMap}
                isPlaying={isPlaying} nowPlayingItem={nowPlayingItem} autoPlay={ap.autoPlay}
                listRowHeight={settings.listRowHeight} listFontSize={settings.listFontSize} listIconSize={settings.listIconSize}
              />
            )}
          </div>
        </aside>
        <div className="content-area-wrapper">
          <div className="top-content-area">
            <main className="main-panel" ref={mainPanelRef} tabIndex={-1}>
              <div className="main-panel-top-section">
                <div className="song-view-container">
                  {lib.mode === 'infra' && adj.isOpen ? (
                    <VolumeAdjusterView translations={t} state={adj} adjuster={model.adjuster} nowPlayingItem={nowPlayingItem}
                      isPlaying={isPlaying} playbackRate={playbackRate}
                      onPlaybackRateChange={(rate) => dispatch({ type: 'setPlaybackRate', rate })}
                      onPlayRow={(item) => model.playPause(item)} player={playerBar} />
                  ) : listAutoPlay ? (
                    <div className="autoplay-view">
                      <ConnectedAutoPlayHeader transport={transport} translations={t} queueInfo={ap.queueInfo}
                        countdown={settings.countdown} nowPlayingItem={nowPlayingItem} isPotbori={false} />
                      {ap.queue.length > 0 ? (
                        <AutoPlayQueue queue={ap.queue} selectedItem={nowPlayingItem} listIconSize={settings.listIconSize}
                          focusedQueueItemPath={ap.focusedQueueItemPath}
                          onItemSelect={(item) => model.selectItem(item, { keepFolderSelection: true })}
                          onPlayPauseToggle={() => dispatch({ type: 'playPause' })} />
                      ) : <div className="no-song-selected">{text(t, 'no_song_selected')}</div>}
                    </div>
                  ) : (<>
                  {lib.mode === 'infra' && ap.autoPlay && source?.type === 'file' && (
                    <ConnectedAutoPlayHeader transport={transport} translations={t} queueInfo={ap.queueInfo}
                      countdown={settings.countdown} nowPlayingItem={nowPlayingItem} isPotbori />
                  )}
                  <LyricsPanel translations={t} settings={settings} mode={lib.mode}
                    lyricsSourceItem={source} lyricsToDisplay={ly.lyricsToDisplay} infraLyricsMap={lib.linkMap}
                    headerInfoLine={source ? headerInfoLineOf(fileInfos[source.path], settings.keyboardKey) : null}
                    songTime={songTime} songViewRef={songViewRef}
                    prompterSpeed={ly.isPrompterSpeedIndicatorVisible ? settings.prompterSpeed : null}
                    editor={ly.isEditingLyrics ? (
                      <LyricsEditor initialContent={ly.editorInitialContent} translations={t} style={{ height: '100%' }}
                        readOnly={ly.isEditorReadOnly} readOnlyMessage={readOnlyMessageFor(t, ly.editorReadOnlyReason)}
                        covered={overlay.modal !== null}
                        onSave={(_markup, plainText) => dispatch({ type: 'saveLyrics', plainText })}
                        onCancel={() => dispatch({ type: 'cancelEditLyrics' })} />
                    ) : undefined} />
                  </>)}
                  {overlay.isSpeedIndicatorVisible && (
                    <div className="playback-speed-indicator">
                      <i className="bi bi-speedometer2" style={{ color: '#00FF66' }} /> {text(t, 'playback_speed_label')}{' '}
                      <span className="speed-value">{formatSpeed(playbackRate)}</span>
                    </div>
                  )}
                </div>
              </div>
            </main>
            <div className="right-panel-container">
              {overlay.panel === 'info' && lib.selectedItem?.type === 'file' && (
                <FileInfoPanel selectedItem={lib.selectedItem} fileInfos={fileInfos}
                  onSave={(path, info) => { void saveFileInfo(stores.fileInfos, path, info); }}
                  onClose={() => dispatch({ type: 'closePanel' })} translations={t} uniqueOptions={uniqueOptions} mode={lib.mode} />
              )}
              {overlay.panel === 'eq' && nowPlayingItem && (
                <EqPanel nowPlayingItem={nowPlayingItem} translations={t} eqSettings={eqSettings}
                  onEqChange={model.setEq} onSave={model.saveEq} playbackRate={playbackRate}
                  onPlaybackRateChange={(rate) => dispatch({ type: 'setPlaybackRate', rate })} />
              )}
              {overlay.panel === 'extraSounds' && (
                <ExtraSoundsPanel translations={t} sounds={sounds.sounds} playingExtraSounds={sounds.playing}
                  unreadable={sounds.unreadable} showGlobalSaveSuccess={sounds.showGlobalSaveSuccess}
                  isSongSpecific={!!source?.path && fileInfos[source.path]?.extraSounds !== undefined}
                  onToggleSound={(slot) => dispatch({ type: 'toggleExtraSound', slot })}
                  onLoadSound={(slot) => dispatch({ type: 'extraSounds', action: { type: 'loadSound', slot } })}
                  onLoadSet={() => dispatch({ type: 'extraSounds', action: { type: 'loadSet' } })}
                  onIndividualVolumeChange={(slot, volume) => dispatch({ type: 'extraSounds', action: { type: 'setVolume', slot, volume } })}
                  onIndividualTransposeChange={(slot, delta) => dispatch({ type: 'extraSounds', action: { type: 'transpose', slot, delta } })}
                  onClearSound={(slot) => dispatch({ type: 'extraSounds', action: { type: 'clear', slot } })}
                  onLoopToggle={(slot, loop) => dispatch({ type: 'extraSounds', action: { type: 'setLoop', slot, loop } })}
                  onSaveToSong={() => dispatch({ type: 'extraSounds', action: { type: 'saveToSong' } })}
                  onSaveGlobal={() => dispatch({ type: 'extraSounds', action: { type: 'saveGlobal' } })}
                  onOpenBpmModal={(slot) => dispatch({ type: 'openSoundEditor', slot })} />
              )}
              {overlay.panel === 'filter' && (
                <FilterPanel onFilter={model.applyFilter} onClose={() => dispatch({ type: 'endFilter' })}
                  translations={t} uniqueOptions={uniqueOptions} />
              )}
            </div>
          </div>
          <div className="main-panel-player-wrapper">
            {(lib.mode === 'infra' || (v.isSearchOrFilterActive && nowPlayingItem)) && playerBar}
          </div>
        </div>
      </div>
      {overlay.modal === 'help' && (
        <HelpBook onClose={() => dispatch({ type: 'closeModal' })} lang={lang} platform="desktop"
          highlightColor={settings.highlightColor} lyricsColor={settings.lyricsIconColor} infraColor={settings.infraIconColor} />
      )}
      {overlay.soundEditorSlot !== null && sounds.sounds[overlay.soundEditorSlot]?.path && (
        <SoundEditorModal key={overlay.soundEditorSlot} sound={sounds.sounds[overlay.soundEditorSlot]} translations={t}
          onClose={() => dispatch({ type: 'closeSoundEditor' })}
          onSave={(values) => dispatch({ type: 'extraSounds', action: { type: 'saveEditor', slot: overlay.soundEditorSlot!, values } })} />
      )}
      {overlay.modal === 'settings' && (
        <SettingsModal settings={settings} translations={t} defaults={DEFAULT_SETTINGS}
          isSaving={settingsState.isSavingSettings} isResetting={settingsState.isResettingData}
          onSave={(draft) => dispatch({ type: 'saveSettings', settings: draft })}
          onApplyDefaults={() => dispatch({ type: 'applyDefaultSettings' })}
          onResetData={() => dispatch({ type: 'resetAllData' })}
          onClose={() => dispatch({ type: 'closeModal' })}
          autoLinkSection={(draft) => (
            <AutoLinkSection translations={t} infraLyricsMap={lib.linkMap}
              setInfraLyricsMap={(map) => stores.library.set({ linkMap: map })}
              getInfraLyricsMap={() => stores.library.get().linkMap} infraIconColor={draft.infraIconColor} />
          )}
          lyricsTools={<LyricsToolsSection translations={t} />}
          backupTools={<BackupSection translations={t} />}
          onBackup={() => { void handleBackup({ translations: t }); }} />
      )}
    </div>
  );
}

export default DesktopApp;
