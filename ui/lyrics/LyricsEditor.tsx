// The lyrics editor, in place of the lyrics view: chord tools that only change how chords look
// while editing, UPPER and NORMAL of the text, SAVE and CANCEL. What is saved is the plain text
// from our serializer; while the editor is open no shortcut of the layout fires.
import './editor.css';

import { useCallback, useEffect, useRef, useState, type CSSProperties } from 'react';

import { text, type MessageTable } from '../i18n/translations';
import { CHORD_SPAN_CLASS, isChordToken } from './chords';
import { lyricsDirection } from './lyricsDirection';
import type { CasingMode } from './casing';
import {
  bulkMarkChordNodes, casingNodes, domToNodes, editorNodesFor, markOccurrences, replaceContent, serializeEditor, ZERO_WIDTH_SPACE,
} from './editorContent';

export interface LyricsEditorProps {
  initialContent: string;
  // The content's mark-up and its plain text; only the text is written.
  onSave: (markup: string, plainText: string) => void;
  onCancel: () => void;
  translations: Readonly<MessageTable>;
  style?: CSSProperties;
  readOnly?: boolean;
  // The notice over a read-only editor; the unlinked-song text when absent.
  readOnlyMessage?: string;
  // A window (help book, settings) is open over the editor: its keys are that window's.
  covered?: boolean;
}

// The nearest chord span around a node, inside the editor only.
function chordSpanAround(node: Node | null, root: HTMLElement): HTMLElement | null {
  let at: Node | null = node && node.nodeType === 3 ? node.parentNode : node;
  while (at && at !== root) {
    if (at instanceof HTMLElement && at.tagName === 'SPAN' && at.classList.contains(CHORD_SPAN_CLASS)) return at;
    at = at.parentNode;
  }
  return null;
}

// A chord mark taken away leaves text that reads as plain text, here and in the view: a bracket
// chord loses its brackets (anything in brackets is drawn as a chord), and a chord name gets the
// zero-width space that keeps it from being found as a chord again.
export function unmarkedText(chord: string): string {
  const bracketed = /^\[([^\]\n]*)\]$/.exec(chord);
  const inner = bracketed ? bracketed[1] : chord;
  return isChordToken(inner.trim()) ? inner.replace(/(\S)(\s*)$/, `$1${ZERO_WIDTH_SPACE}$2`) : inner;
}

function selectionRangeIn(root: HTMLElement): Range | null {
  const selection = window.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  return root.contains(range.commonAncestorContainer) ? range : null;
}

function select(node: Node) {
  const selection = window.getSelection();
  if (!selection) return;
  const range = document.createRange();
  range.selectNodeContents(node);
  selection.removeAllRanges();
  selection.addRange(range);
}

export function LyricsEditor({
  initialContent, onSave, onCancel, translations: t, style, readOnly = false, readOnlyMessage, covered = false,
}: LyricsEditorProps) {
  const contentRef = useRef<HTMLDivElement>(null);
  const [isSelectionInChord, setIsSelectionInChord] = useState(false);

  useEffect(() => {
    if (contentRef.current) replaceContent(contentRef.current, editorNodesFor(initialContent));
  }, [initialContent]);

  const updateSelectionState = useCallback(() => {
    const root = contentRef.current;
    const range = root ? selectionRangeIn(root) : null;
    setIsSelectionInChord(!!(root && range && chordSpanAround(range.commonAncestorContainer, root)));
  }, []);

  useEffect(() => {
    document.addEventListener('selectionchange', updateSelectionState);
    return () => document.removeEventListener('selectionchange', updateSelectionState);
  }, [updateSelectionState]);

  // Ahead of every document listener: Escape cancels, any other key keeps its default action
  // (typing, deleting, selecting, the clipboard) but reaches no shortcut. A window open over the
  // editor takes the keys itself, and its Escape closes only it: the edits stay.
  const cancelRef = useRef(onCancel);
  cancelRef.current = onCancel;
  const coveredRef = useRef(covered);
  coveredRef.current = covered;
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (coveredRef.current) return;
      e.stopPropagation();
      e.stopImmediatePropagation();
      if (e.key === 'Escape') {
        e.preventDefault();
        cancelRef.current();
      }
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);

  const rebuild = (change: (root: HTMLElement) => void) => {
    const root = contentRef.current;
    if (!root) return;
    change(root);
    root.focus();
    updateSelectionState();
  };

  const toggleChordMark = () => rebuild((root) => {
    const range = selectionRangeIn(root);
    if (!range) return;
    const span = chordSpanAround(range.commonAncestorContainer, root);
    if (span) {
      const plain = document.createTextNode(unmarkedText(span.textContent ?? ''));
      span.replaceWith(plain);
      select(plain);
      return;
    }
    if (range.collapsed) return;
    const fragment = range.extractContents();
    const walker = document.createTreeWalker(fragment, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) (n as Text).data = (n as Text).data.split(ZERO_WIDTH_SPACE).join('');
    const chord = document.createElement('span');
    chord.className = CHORD_SPAN_CLASS;
    chord.appendChild(fragment);
    range.insertNode(chord);
    select(chord);
    const literal = chord.textContent ?? '';
    if (literal.trim() !== '') replaceContent(root, markOccurrences(domToNodes(root), literal));
  });

  const bulkMarkChords = () => rebuild((root) => replaceContent(root, bulkMarkChordNodes(domToNodes(root))));
  const applyEditorCasing = (mode: CasingMode) => rebuild((root) => replaceContent(root, casingNodes(serializeEditor(root), mode)));
  const save = () => {
    const root = contentRef.current;
    if (root) onSave(root.innerHTML, serializeEditor(root));
  };
  // The editor's selection survives a press on the toolbar.
  const keepSelection = (e: React.MouseEvent) => e.preventDefault();

  return (
    <div className="lyrics-editor-container" style={style}>
      <div className="lyrics-editor-toolbar-inline">
        {!readOnly && (
          <>
            <button type="button" className={`lyrics-editor-tool chord-toggle${isSelectionInChord ? ' active' : ''}`}
              onMouseDown={keepSelection} onClick={toggleChordMark}>
              {isSelectionInChord ? text(t, 'remove_chord') : text(t, 'mark_chord')}
            </button>
            <button type="button" className="lyrics-editor-tool bulk-chord" title={text(t, 'auto_detect_title')}
              onMouseDown={keepSelection} onClick={bulkMarkChords}>{text(t, 'bulk_chord')}</button>
            <button type="button" className="lyrics-editor-tool casing-upper" onMouseDown={keepSelection}
              onClick={() => applyEditorCasing('upper')}>{text(t, 'lyrics_uppercase_btn', 'BÜYÜK')}</button>
            <button type="button" className="lyrics-editor-tool casing-normal" onMouseDown={keepSelection}
              onClick={() => applyEditorCasing('normal')}>{text(t, 'lyrics_normal_btn', 'NORMAL')}</button>
          </>
        )}
        <span className="lyrics-editor-gap" />
        <button type="button" className="settings-btn default" onMouseDown={keepSelection} onClick={onCancel}>{text(t, 'cancel')}</button>
        {!readOnly && (
          <button type="button" className="settings-btn save" onMouseDown={keepSelection} onClick={save}>{text(t, 'save')}</button>
        )}
      </div>
      <div className="lyrics-editor-body">
        <div ref={contentRef} className="lyrics-editor-content-inline" dir={lyricsDirection(initialContent)} contentEditable={!readOnly}
          suppressContentEditableWarning spellCheck={false} onKeyUp={updateSelectionState} onMouseUp={updateSelectionState} />
        {readOnly && (
          <div className="lyrics-editor-readonly-warning">
            <i className="bi bi-info-circle" />
            <div>{readOnlyMessage ?? text(t, 'no_lyrics_linked_warning')}</div>
          </div>
        )}
      </div>
    </div>
  );
}
