// The read-only lyrics block of the lyrics panel. The prompter moves this block, the
// first child of the scrolling view, so it renders as exactly one element.
import { memo, useMemo, type CSSProperties, type ReactNode } from 'react';

import { CHORD_SPAN_CLASS } from './chords';
import { buildLyricsContent, type LyricsNode } from './chordsMarkup';
import { lyricsDirection } from './lyricsDirection';

export interface LyricsViewProps {
  lyrics?: string | null;
}

const PLAIN_STYLE: CSSProperties = { lineHeight: 1.6, paddingLeft: '30px' };
const MARKUP_STYLE: CSSProperties = { ...PLAIN_STYLE, color: 'var(--lyrics-text-color)' };

// Elements come only from the node kinds; text is always a React text child.
function renderNodes(nodes: readonly LyricsNode[]): ReactNode[] {
  return nodes.map((node, i) => {
    switch (node.kind) {
      case 'text':
        return node.text;
      case 'br':
        return <br key={i} />;
      case 'div':
        return <div key={i}>{renderNodes(node.children)}</div>;
      case 'chord':
        return (
          <span key={i} className={CHORD_SPAN_CLASS}>
            {renderNodes(node.children)}
          </span>
        );
    }
  });
}

// The main component renders on every time update of the playing song; the content is
// worked out again only when the text changes.
export const LyricsView = memo(function LyricsView({ lyrics }: LyricsViewProps) {
  const view = useMemo(() => {
    const content = buildLyricsContent(lyrics);
    if (!content) return null;
    return (
      <div className="lyrics-content html-content" dir={lyricsDirection(lyrics)} style={content.markup ? MARKUP_STYLE : PLAIN_STYLE}>
        {renderNodes(content.nodes)}
      </div>
    );
  }, [lyrics]);
  return view;
});
