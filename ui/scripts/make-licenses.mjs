// Writes public/licenses.txt: the licence notice of every npm package the built page ships
// (the "dependencies" of package.json and theirs, e.g. react-dom's scheduler), taken from the package's own licence file. A package
// without one gets the standard text of the licence its package.json names, with its author;
// a licence this script has no text for stops the build, so no bundled package goes unlisted.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ui = join(dirname(fileURLToPath(import.meta.url)), '..');
const own = JSON.parse(readFileSync(join(ui, 'package.json'), 'utf8'));

const MIT = (holder) => `MIT License

Copyright (c) ${holder}

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
`;
const STANDARD_TEXTS = { MIT };

function notice(name) {
  const dir = join(ui, 'node_modules', name);
  const meta = JSON.parse(readFileSync(join(dir, 'package.json'), 'utf8'));
  const file = readdirSync(dir).find((f) => /^(licen[cs]e|copying)(\.(md|txt))?$/i.test(f));
  const author = typeof meta.author === 'string' ? meta.author : meta.author?.name;
  let text;
  if (file) {
    text = readFileSync(join(dir, file), 'utf8').trim();
  } else if (STANDARD_TEXTS[meta.license] && author) {
    text = `(The package carries no licence file; its package.json names the ${meta.license} licence and the author ${author}.)\n\n`
      + STANDARD_TEXTS[meta.license](author).trim();
  } else {
    throw new Error(`${name}: no licence file and no standard text for "${meta.license}"`);
  }
  return `${name} ${meta.version} (${meta.license})\n${'-'.repeat(60)}\n${text}\n`;
}

const found = new Set();
const visit = (name) => {
  if (found.has(name)) return;
  const meta = join(ui, 'node_modules', name, 'package.json');
  if (!existsSync(meta)) throw new Error(`${name} is not installed`);
  found.add(name);
  for (const dep of Object.keys(JSON.parse(readFileSync(meta, 'utf8')).dependencies ?? {})) visit(dep);
};
Object.keys(own.dependencies ?? {}).forEach(visit);
const names = [...found].sort();
// Libraries compiled into a package's WebAssembly, whose own licence is not the package's.
const EMBEDDED = {
  'mpg123-decoder': { name: 'libmpg123 (in mpg123-decoder\'s WebAssembly, its MP3 decoder; source at https://www.mpg123.de)', license: 'LGPL-2.1' },
};
const embedded = names.filter((n) => EMBEDDED[n]).map((n) => {
  const { name, license } = EMBEDDED[n];
  const file = `/usr/share/common-licenses/${license}`;
  if (!existsSync(file)) throw new Error(`${name}: no text of the ${license} licence at ${file}`);
  return `${name} (${license})\n${'-'.repeat(60)}\n${readFileSync(file, 'utf8').trim()}\n`;
});
const out = [
  'Lyrova ships the following third-party packages inside its page documents.',
  'Their licence notices follow.',
  '',
  ...names.map(notice),
  ...embedded,
].join('\n');
writeFileSync(join(ui, 'public', 'licenses.txt'), out);
