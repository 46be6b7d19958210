// The touch layout's re-link: the songs tree in memory is walked (no folder is read again) and a
// song without a link gets the lyrics of an already linked song of the same link name. It only
// adds links; a link in force is never replaced.
import type { LibraryNode } from '../core/libraryTypes';
import { linkKeyOf, normalizeLinkName } from '../library/links/normalizeLinkName';
import type { LinkMap } from '../library/persistence/storageKeys';

const fileNameOf = (path: string) => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

// The links to add, or null when there is none.
export function relinkFromTree(tree: readonly LibraryNode[], linkMap: Readonly<LinkMap>): LinkMap | null {
  const byName = new Map<string, string>();
  for (const [song, lyrics] of Object.entries(linkMap)) {
    const key = linkKeyOf(fileNameOf(song));
    if (key && lyrics) byName.set(key, lyrics);
  }
  if (byName.size === 0) return null;
  const added: LinkMap = {};
  let count = 0;
  const walk = (nodes: readonly LibraryNode[]) => {
    for (const node of nodes) {
      if (node.type === 'folder') { walk(node.children ?? []); continue; }
      if (!node.path || Object.hasOwn(linkMap, node.path)) continue;
      const key = normalizeLinkName(node.name);
      const lyrics = key ? byName.get(key) : undefined;
      if (lyrics) { added[node.path] = lyrics; count++; }
    }
  };
  walk(tree);
  return count ? added : null;
}

// What a tree holds, as one text: the overlay arms again only when this changes.
export function treeSignature(tree: readonly LibraryNode[]): string {
  const parts: string[] = [];
  const walk = (nodes: readonly LibraryNode[]) => {
    for (const n of nodes) {
      parts.push(n.path);
      if (n.children) walk(n.children);
    }
  };
  walk(tree);
  return parts.join('\n');
}
