// The auto-link section of the settings window: the MATCH button, the description that the
// progress text replaces while a run goes on, and the tip box.
import { useCallback, useEffect, useRef, useState } from 'react';

import { useStore } from '../../core/store';
import { text, type MessageTable } from '../../i18n/translations';
import { libraryLock } from '../libraryLock';
import type { LinkMap } from '../persistence/storageKeys';
import { runAutoLink, type AutoLinkOutcome } from './autoLink';
import type { LibraryRoots } from './linkStore';

export interface AutoLinkSectionProps {
  translations: Readonly<MessageTable>;
  infraLyricsMap: Readonly<LinkMap>;
  setInfraLyricsMap: (map: LinkMap) => void;
  // Read from local storage at the press when absent.
  roots?: LibraryRoots;
  // The map in force at the moment of storing; the last infraLyricsMap drawn when absent.
  getInfraLyricsMap?: () => Readonly<LinkMap>;
  // The tip icon's colour, from the window's working copy of the settings.
  infraIconColor?: string;
  // Replaces the message box, for the tablet layout or tests.
  showMessage?: (text: string) => void;
  onFinished?: (outcome: AutoLinkOutcome) => void;
}

export function AutoLinkSection({
  translations, infraLyricsMap, setInfraLyricsMap, roots, getInfraLyricsMap, infraIconColor, showMessage, onFinished,
}: AutoLinkSectionProps) {
  const [isAutoLinking, setIsAutoLinking] = useState(false);
  // Another library-wide run (CLEAN, UPPER, NORMAL) disables the button too.
  const { running } = useStore(libraryLock);
  const [autoLinkStatus, setAutoLinkStatus] = useState<string | null>(null);
  const mapRef = useRef(infraLyricsMap);
  useEffect(() => { mapRef.current = infraLyricsMap; }, [infraLyricsMap]);
  // A second press before the disabled button is drawn must not start a second run.
  const runningRef = useRef(false);

  const handleAutoLink = useCallback(async () => {
    if (runningRef.current) return;
    runningRef.current = true;
    try {
      const outcome = await runAutoLink({
        translations, roots, setInfraLyricsMap, setIsAutoLinking, setAutoLinkStatus, showMessage,
        getLinkMap: getInfraLyricsMap ?? (() => mapRef.current),
      });
      onFinished?.(outcome);
    } finally {
      runningRef.current = false;
    }
  }, [translations, roots, setInfraLyricsMap, getInfraLyricsMap, showMessage, onFinished]);

  return (
    <>
      <button type="button" className="settings-btn backup" disabled={isAutoLinking || running !== null} onClick={() => void handleAutoLink()}>
        {isAutoLinking && <span className="loading-spinner-small" />}
        {text(translations, 'auto_link_btn')}
      </button>
      <p className="settings-description">
        {isAutoLinking && autoLinkStatus !== null ? autoLinkStatus : text(translations, 'auto_link_desc')}
      </p>
      <div className="help-pro-tip">
        <i className="bi bi-lightbulb" style={{ color: infraIconColor, fontSize: '1.4rem' }} />
        <span>{text(translations, 'auto_link_tip')}</span>
      </div>
    </>
  );
}
