// The stored custom order of siblings, applied over the reading order of a tree.
import type { LibraryNode } from '../core/libraryTypes';

// Key "root" for the top level of either tree, else the parent folder's path.
export type SortOrders = Record<string, string[]>;

export const ROOT_SORT_KEY = 'root';

function orderLevel(nodes: LibraryNode[], key: string, sortOrders: Readonly<SortOrders>): LibraryNode[] {
  const order = Object.hasOwn(sortOrders, key) ? sortOrders[key] : undefined;
  let level = nodes;
  if (Array.isArray(order) && order.length) {
    const byPath = new Map(nodes.map((n) => [n.path, n] as const));
    const listed = new Set<string>();
    const first: LibraryNode[] = [];
    for (const p of order) {
      const node = typeof p === 'string' && !listed.has(p) ? byPath.get(p) : undefined;
      if (!node) continue;
      listed.add(p);
      first.push(node);
    }
    if (first.length) level = [...first, ...nodes.filter((n) => !listed.has(n.path))];
  }
  let changed = level.some((n, i) => n !== nodes[i]);
  const out = level.map((node) => {
    if (node.type !== 'folder' || !node.children) return node;
    const children = orderLevel(node.children, node.path, sortOrders);
    if (children === node.children) return node;
    changed = true;
    return { ...node, children };
  });
  // Untouched levels keep their arrays and nodes, so memoised rows stay as they are.
  return changed ? out : nodes;
}

// Listed children first in the stored order, the others after them in reading order;
// listed paths that match no child are ignored.
export function applySortOrders(tree: LibraryNode[], sortOrders: Readonly<SortOrders>): LibraryNode[] {
  if (Object.keys(sortOrders).length === 0) return tree;
  return orderLevel(tree, ROOT_SORT_KEY, sortOrders);
}
