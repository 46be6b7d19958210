// The touch layout's side panels (search, filter, tags) and its lyrics area, on the shared
// components: only one side panel at a time.
import { useCallback, useMemo, type RefObject } from 'react';

import { useSelected, useStore } from '../core/store';

import { FileInfoPanel } from '../library/panels/FileInfoPanel';
import { FilterPanel } from '../library/panels/FilterPanel';
import { headerInfoLineOf, uniqueOptionsOf } from '../library/searchFilter';
import { LyricsEditor } from '../lyrics/LyricsEditor';
import { readOnlyMessageFor } from '../lyrics/lyricsEditing';
import { LyricsPanel } from '../lyrics/LyricsPanel';
import { usePrompterScroll } from '../lyrics/prompter';
import type { Model } from '../model/model';
import { ConnectedSongTime } from '../model/PlaybackViews';
import { SearchPanel } from './SearchPanel';

// A blank text commits nothing and the panel stays open; a commit ends an applied filter.
export function commitTabletSearch(model: Model, typed: string): void {
  if (!typed.trim()) return;
  model.stores.search.set({ searchInput: typed, isFilterActive: false });
  model.dispatch({ type: 'commitSearch' });
}

export function TabletSidePanels({ model }: { model: Model }) {
  const { stores, dispatch } = model;
  const se = useStore(stores.search);
  const overlay = useStore(stores.overlays);
  const lib = useStore(stores.library);
  const fileInfos = useStore(stores.fileInfos);
  const uniqueOptions = useMemo(() => uniqueOptionsOf(fileInfos), [fileInfos]);
  const t = model.view().translations;
  if (se.isSearchPanelOpen) {
    return <SearchPanel initialSearch={se.committedSearch} translations={t} onSearch={(typed) => commitTabletSearch(model, typed)} />;
  }
  if (overlay.panel === 'filter') {
    return (
      <FilterPanel variant="tablet" translations={t} uniqueOptions={uniqueOptions}
        onFilter={(criteria) => dispatch({ type: 'applyFilter', criteria })} onClose={() => dispatch({ type: 'endFilter' })} />
    );
  }
  if (overlay.panel === 'info' && lib.selectedItem?.type === 'file') {
    return (
      <FileInfoPanel variant="tablet" selectedItem={lib.selectedItem} fileInfos={fileInfos} translations={t}
        uniqueOptions={uniqueOptions} mode={lib.mode}
        onSave={(path, info) => dispatch({ type: 'saveFileInfo', path, info })} onClose={() => dispatch({ type: 'closePanel' })} />
    );
  }
  return null;
}

export function TabletLyricsArea({ model, songViewRef }: { model: Model; songViewRef: RefObject<HTMLDivElement | null> }) {
  const { stores, dispatch } = model;
  const lib = useStore(stores.library);
  const ly = useStore(stores.lyrics);
  const overlay = useStore(stores.overlays);
  const fileInfos = useStore(stores.fileInfos);
  const { settings } = useStore(stores.settings);
  useSelected(stores.search, (s) => s.isFilterActive);
  const v = model.view();
  const t = v.translations;
  const source = v.lyricsSourceItem;
  const finishPrompter = useCallback(() => dispatch({ type: 'finishPrompter' }), [dispatch]);
  usePrompterScroll({ viewRef: songViewRef, enabled: settings.prompterEnabled, speed: settings.prompterSpeed,
    scrolling: ly.isPrompterScrolling, lyrics: ly.lyricsToDisplay, onFinished: finishPrompter });
  const songTime = lib.mode === 'infra' || v.isSearchOrFilterActive
    ? <ConnectedSongTime transport={stores.transport} countdown={settings.countdown} /> : null;
  return (
    <LyricsPanel translations={t} settings={settings} mode={lib.mode} lyricsSourceItem={source}
      lyricsToDisplay={ly.lyricsToDisplay} infraLyricsMap={lib.linkMap}
      headerInfoLine={source ? headerInfoLineOf(fileInfos[source.path], settings.keyboardKey) : null}
      songTime={songTime} songViewRef={songViewRef} noLyricsLinkedKey="no_lyrics_linked"
      prompterSpeed={ly.isPrompterSpeedIndicatorVisible ? settings.prompterSpeed : null}
      editor={ly.isEditingLyrics ? (
        <LyricsEditor initialContent={ly.editorInitialContent} translations={t} style={{ height: '100%' }}
          readOnly={ly.isEditorReadOnly} readOnlyMessage={readOnlyMessageFor(t, ly.editorReadOnlyReason)}
          covered={overlay.modal !== null}
          onSave={(_markup, plainText) => dispatch({ type: 'saveLyrics', plainText })}
          onCancel={() => dispatch({ type: 'cancelEditLyrics' })} />
      ) : undefined} />
  );
}

