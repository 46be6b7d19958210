// The header's language menu: the trigger shows the code in capitals, the list the
// languages in their own names; a press outside closes it.
import { useEffect, useRef } from 'react';

import { languageTriggerText, SUPPORTED_LANGUAGES, type LanguageCode } from '../i18n/languages';
import { text, toUpperInvariant, type MessageTable } from '../i18n/translations';

export interface LanguageMenuProps {
  lang: LanguageCode;
  isOpen: boolean;
  setOpen: (open: boolean | 'toggle') => void;
  onChoose: (lang: LanguageCode) => void;
  translations: MessageTable;
}

export function LanguageMenu({ lang, isOpen, setOpen, onChoose, translations }: LanguageMenuProps) {
  const languageMenuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const onPress = (e: MouseEvent) => {
      if (languageMenuRef.current && !languageMenuRef.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [setOpen]);

  return (
    <div className="language-selector-container" ref={languageMenuRef}>
      <button type="button" className="language-selector-trigger"
        // The tooltip would lie over the first entry of the open menu.
        title={isOpen ? undefined : toUpperInvariant(text(translations, 'change_language'))}
        onClick={() => setOpen('toggle')}>
        {languageTriggerText(lang)}
      </button>
      {isOpen && (
        <div className="language-dropdown">
          {SUPPORTED_LANGUAGES.map((l) => (
            <button type="button" key={l.code} className={l.code === lang ? 'active' : undefined}
              onClick={() => { onChoose(l.code); setOpen(false); }}>
              {l.name}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
