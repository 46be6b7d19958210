// The help book's reading window: the chapter list, the chosen chapter's sections and
// the "don't show at start" box. The layout mounts it while its help flag is on and
// unmounts it when `onClose` asks; the viewer never hides itself.
import './helpBook.css';

import {
  useCallback, useEffect, useRef, useState, type CSSProperties, type KeyboardEvent as ReactKeyboardEvent, type ReactNode,
} from 'react';

import { text, translationsFor } from '../i18n/translations';
import { AppLogo } from '../widgets/artwork/AppLogo';
import { HELP_BOOK_CONTENT } from './content';
import { helpContentNodes, type HelpNode } from './helpMarkup';
import {
  chaptersFor, decideHelpKey, firstChapterId, readShowHelpOnStartup, shownChapter, storeHideOnStartup,
} from './helpRules';
import type { HelpBookContent, HelpChapter, HelpPlatform, HelpSection } from './types';

// The same in every language.
export const HELP_WELCOME_TITLE = 'lyrovane Yardım Merkezi';
export const HELP_WELCOME_TEXT = 'Lütfen öğrenmek istediğiniz özelliği soldaki menüden seçin.';
export const HELP_TITLE_FALLBACK = 'YARDIM';
export const HELP_DONT_SHOW_FALLBACK = 'Bir daha gösterme';

export interface HelpBookProps {
  onClose: () => void;
  lang: string;
  platform: HelpPlatform;
  highlightColor: string;
  infraColor: string;
  // Passed by both layouts; the viewer draws nothing with it.
  lyricsColor?: string;
  // Tests give a book of their own.
  content?: HelpBookContent;
}

const SPAN_STYLES: Record<'note' | 'badge', CSSProperties> = {
  note: { fontWeight: 400, color: '#ffffff' },
  badge: { fontWeight: 'bold', fontSize: '1rem', margin: '0 4px' },
};
const LARGE_ICON_STYLE: CSSProperties = { margin: '0 8px', fontSize: '1.2em' };

// Elements come only from the node kinds; text is always a React text child.
function renderNodes(nodes: readonly HelpNode[]): ReactNode[] {
  return nodes.map((node, i) => {
    switch (node.kind) {
      case 'text':
        return node.text;
      case 'br':
        return <br key={i} />;
      case 'b':
        return <b key={i}>{renderNodes(node.children)}</b>;
      case 'icon':
        return <i key={i} className={`bi ${node.name}`} style={node.large ? LARGE_ICON_STYLE : undefined} />;
      case 'span':
        return <span key={i} style={SPAN_STYLES[node.style]}>{renderNodes(node.children)}</span>;
      case 'shortcuts':
        return <pre key={i} className="help-shortcuts">{renderNodes(node.children)}</pre>;
    }
  });
}

function Section({ section, lang }: { section: HelpSection; lang: string }) {
  return (
    <div className="help-content-section">
      {section.subtitle && <div className="help-content-subtitle" lang={lang}>{section.subtitle}</div>}
      <div className="help-section-content" lang={lang}>{renderNodes(helpContentNodes(section.content))}</div>
      {section.proTip && (
        <div className="help-pro-tip" lang={lang}>
          <i className="bi bi-lightbulb" />
          <span>{section.proTip}</span>
        </div>
      )}
    </div>
  );
}

function ChapterPage({ chapter, lang, scrollRef }: { chapter: HelpChapter; lang: string; scrollRef: React.Ref<HTMLDivElement> }) {
  return (
    <div className="help-content-page" data-category={chapter.id}>
      <div className="help-content-header" lang={lang}>
        <h2 className="help-content-title">
          <i className={`bi ${chapter.icon}`} />
          {chapter.title}
        </h2>
      </div>
      <div className="help-content-scroll-area" ref={scrollRef}>
        <div className="help-content-inner">
          {chapter.sections.map((section, i) => <Section key={i} section={section} lang={lang} />)}
        </div>
      </div>
    </div>
  );
}

export function HelpBook({ onClose, lang, platform, highlightColor, infraColor, content = HELP_BOOK_CONTENT }: HelpBookProps) {
  const chapters = chaptersFor(content, lang, platform);
  const translations = translationsFor(lang, platform);
  const [activeChapterId, setActiveChapterId] = useState(() => firstChapterId(chapters));
  const [hideOnStartup, setHideOnStartup] = useState(false);
  const sidebarListRef = useRef<HTMLDivElement>(null);
  const scrollAreaRef = useRef<HTMLDivElement>(null);
  const revealTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const windowRef = useRef<HTMLDivElement>(null);

  // The keyboard focus moves into the book, so Space or Enter cannot press a control hidden
  // behind it, and goes back where it was when the book closes.
  useEffect(() => {
    const before = document.activeElement as HTMLElement | null;
    windowRef.current?.focus({ preventScroll: true });
    return () => {
      const now = document.activeElement;
      const unclaimed = !now || now === document.body || now.closest('.help-book-backdrop') !== null;
      if (unclaimed && before?.isConnected) before.focus?.({ preventScroll: true });
    };
  }, []);

  // The stored choice is read once per opening, after the first render.
  useEffect(() => setHideOnStartup(readShowHelpOnStartup() === 'false'), []);
  useEffect(() => () => clearTimeout(revealTimer.current), []);
  // Another chapter starts at its top.
  useEffect(() => {
    if (scrollAreaRef.current) scrollAreaRef.current.scrollTop = 0;
  }, [activeChapterId]);

  const handleHideOnStartupChange = useCallback((hide: boolean) => {
    setHideOnStartup(hide);
    storeHideOnStartup(hide);
  }, []);

  useEffect(() => {
    const chapterKeyHandler = (e: KeyboardEvent) => {
      const decision = decideHelpKey(e.key, chapters, activeChapterId);
      if (!decision) return;
      if (decision.type === 'close') return onClose();
      setActiveChapterId(decision.id);
      // Once the sidebar has drawn the new active button.
      clearTimeout(revealTimer.current);
      revealTimer.current = setTimeout(() => {
        const button = sidebarListRef.current?.querySelector('.help-sidebar-item.active');
        button?.scrollIntoView?.({ behavior: 'smooth', block: decision.align });
      }, 0);
    };
    window.addEventListener('keydown', chapterKeyHandler);
    return () => window.removeEventListener('keydown', chapterKeyHandler);
  }, [chapters, activeChapterId, onClose]);

  // Tab and Shift+Tab go round the book's own controls instead of leaving for the page behind.
  const keepTabInside = (e: ReactKeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'Tab' || !windowRef.current) return;
    const stops = [...windowRef.current.querySelectorAll<HTMLElement>('button, input')];
    if (stops.length === 0) return;
    const at = stops.indexOf(document.activeElement as HTMLElement);
    const leaving = e.shiftKey ? at <= 0 : at === stops.length - 1;
    if (!leaving) return;
    e.preventDefault();
    stops[e.shiftKey ? stops.length - 1 : 0].focus();
  };

  const chapter = shownChapter(chapters, activeChapterId);
  const colours = { '--help-highlight-color': highlightColor, '--help-infra-color': infraColor } as CSSProperties;
  return (
    <div className="help-book-backdrop" style={colours} onClick={onClose}>
      <div className="help-book-window" role="dialog" aria-modal="true" tabIndex={-1} ref={windowRef}
        onClick={(e) => e.stopPropagation()} onKeyDown={keepTabInside}>
        <div className="help-book-header">
          <div className="help-book-header-left">
            <AppLogo lyricsColor={highlightColor} infraColor={infraColor} />
            <h1 className="help-book-title">{text(translations, 'help_title', HELP_TITLE_FALLBACK)}</h1>
          </div>
          <button type="button" className="help-book-close-btn" onClick={onClose}>×</button>
        </div>
        <div className="help-book-body">
          <nav className="help-book-sidebar">
            <div className="help-sidebar-list" ref={sidebarListRef}>
              {chapters.map((c) => (
                <button key={c.id} type="button" lang={lang}
                  className={`help-sidebar-item${c.id === activeChapterId ? ' active' : ''}`}
                  onClick={() => setActiveChapterId(c.id)}>
                  <i className={`bi ${c.icon}`} />
                  <span className="help-sidebar-label">{c.menuTitle ?? c.title}</span>
                </button>
              ))}
            </div>
            <div className="help-dont-show-again-wrapper" onClick={() => handleHideOnStartupChange(!hideOnStartup)}>
              <input type="checkbox" checked={hideOnStartup} onClick={(e) => e.stopPropagation()}
                onChange={(e) => handleHideOnStartupChange(e.target.checked)} />
              <span className="help-dont-show-again-label">
                {text(translations, 'help_dont_show_again', HELP_DONT_SHOW_FALLBACK)}
              </span>
            </div>
          </nav>
          <div className="help-book-content" dir="auto">
            {chapter ? (
              <ChapterPage chapter={chapter} lang={lang} scrollRef={scrollAreaRef} />
            ) : (
              <div className="help-welcome-screen">
                <i className="bi bi-music-note-list" />
                <h3>{HELP_WELCOME_TITLE}</h3>
                <p>{HELP_WELCOME_TEXT}</p>
              </div>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}

export default HelpBook;
