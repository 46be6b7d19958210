// The touch layout's side panels (search, filter, tags) and its lyrics area, on the shared
// components: only one side panel at a time.
import { useCallback, useMemo, type RefObject } from 'react';

import { useStore } from '../core/store';

import { FileInfoPanel } from '../library/panels/FileInfoPanel';
import { FilterPanel } from '../library/panels/FilterPanel';
import { uniqueOptionsOf } from '../library/searchFilter';
import { usePrompterScroll } from '../lyrics/prompter';
import type { Model } from '../model/model';
import { ConnectedLyricsPanel } from '../model/LyricsViews';
import { SearchPanel } from './SearchPanel';

export function TabletSidePanels({ model }: { model: Model }) {
  const { stores, dispatch } = model;
  const se = useStore(stores.search);
  const overlay = useStore(stores.overlays);
  const lib = useStore(stores.library);
  const fileInfos = useStore(stores.fileInfos);
  const uniqueOptions = useMemo(() => uniqueOptionsOf(fileInfos), [fileInfos]);
  const { translations: t, selectedItem } = model.view();
  if (se.isSearchPanelOpen) {
    return <SearchPanel initialSearch={se.committedSearch} translations={t} onSearch={(text) => dispatch({ type: 'commitTypedSearch', text })} />;
  }
  if (overlay.panel === 'filter') {
    return (
      <FilterPanel variant="tablet" translations={t} uniqueOptions={uniqueOptions}
        onFilter={(criteria) => dispatch({ type: 'applyFilter', criteria })} onClose={() => dispatch({ type: 'endFilter' })} />
    );
  }
  if (overlay.panel === 'info' && selectedItem?.type === 'file') {
    return (
      <FileInfoPanel variant="tablet" selectedItem={selectedItem} fileInfos={fileInfos} translations={t}
        uniqueOptions={uniqueOptions} mode={lib.mode}
        onSave={(path, info) => dispatch({ type: 'saveFileInfo', path, info })} onClose={() => dispatch({ type: 'closePanel' })} />
    );
  }
  return null;
}

export function TabletLyricsArea({ model, songViewRef }: { model: Model; songViewRef: RefObject<HTMLDivElement | null> }) {
  const { stores, dispatch } = model;
  const ly = useStore(stores.lyrics);
  const { settings } = useStore(stores.settings);
  const finishPrompter = useCallback(() => dispatch({ type: 'finishPrompter' }), [dispatch]);
  usePrompterScroll({ viewRef: songViewRef, enabled: settings.prompterEnabled, speed: settings.prompterSpeed,
    scrolling: ly.isPrompterScrolling, lyrics: ly.lyricsToDisplay, onFinished: finishPrompter });
  return <ConnectedLyricsPanel model={model} songViewRef={songViewRef} noLyricsLinkedKey="no_lyrics_linked" />;
}

