// A small lyrics library shared by the list, navigation and tree tests.
//   /L/A/A1/x.txt  /L/A/a.txt  /L/A/b.txt  /L/B/c.txt  /L/top.txt
import { ROOT_STORAGE_KEYS, type LibraryNode } from '../core/libraryTypes';

export const file = (path: string, name = path.slice(path.lastIndexOf('/') + 1).replace(/\.[^.]+$/, '')): LibraryNode =>
  ({ name, type: 'file', path });

export const folder = (path: string, children: LibraryNode[]): LibraryNode =>
  ({ name: path.slice(path.lastIndexOf('/') + 1), type: 'folder', path, children });

export const x = file('/L/A/A1/x.txt');
export const A1 = folder('/L/A/A1', [x]);
export const a = file('/L/A/a.txt');
export const b = file('/L/A/b.txt');
export const A = folder('/L/A', [A1, a, b]);
export const c = file('/L/B/c.txt');
export const B = folder('/L/B', [c]);
export const top = file('/L/top.txt');
export const lyricsTree: LibraryNode[] = [A, B, top];

export const song1 = file('/M/Rock/one.mp3');
export const song2 = file('/M/Rock/two.mp3');
export const Rock = folder('/M/Rock', [song1, song2]);
export const infraTree: LibraryNode[] = [Rock];

export function storeRoots(): void {
  localStorage.setItem(ROOT_STORAGE_KEYS.lyrics, '/L');
  localStorage.setItem(ROOT_STORAGE_KEYS.infra, '/M');
}
