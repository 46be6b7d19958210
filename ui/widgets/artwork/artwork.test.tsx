import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';

import logoSvg from '../../public/icons/logo.svg?raw';
import noteSvg from '../../public/icons/note.svg?raw';
import { AppLogo, LOGO_BARS_PATH, LOGO_NOTE_TRANSFORM } from './AppLogo';
import { NOTE_PATH, NoteIcon } from './NoteIcon';

afterEach(cleanup);

describe('NoteIcon', () => {
  it.each([
    [16, '18'],
    [36, '40'],
    [238, '264'],
  ])('size %i is %s px high', (size, height) => {
    render(<NoteIcon size={size} color="var(--infra-icon-color)" style={{ marginLeft: 2 }} />);
    const svg = document.querySelector('svg')!;
    expect(svg.getAttribute('width')).toBe(String(size));
    expect(svg.getAttribute('height')).toBe(height);
    expect(svg.getAttribute('viewBox')).toBe('0 0 238 264');
    expect(svg.style.flexShrink).toBe('0');
    expect(svg.style.marginLeft).toBe('2px');
    expect(svg.querySelector('path')?.getAttribute('fill')).toBe('var(--infra-icon-color)');
  });
});

describe('AppLogo', () => {
  it('draws the bars and the note in their colours', () => {
    render(<AppLogo lyricsColor="#a3009e" infraColor="#09A7F3" />);
    const svg = document.querySelector('svg')!;
    expect(svg.getAttribute('class')).toBe('logo-image');
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['35', '35']);
    expect(svg.getAttribute('viewBox')).toBe('0 0 486 362');
    const fills = [...svg.querySelectorAll('path')].map((p) => p.getAttribute('fill'));
    expect(fills).toEqual(['#a3009e', '#09A7F3']);
  });
});

describe('icon files', () => {
  it('carry the same outlines as the components', () => {
    expect(logoSvg).toContain('viewBox="0 0 512 512"');
    expect(logoSvg).toContain(`d="${LOGO_BARS_PATH}"`);
    expect(logoSvg).toContain(`transform="${LOGO_NOTE_TRANSFORM}" d="${NOTE_PATH}"`);
    expect(noteSvg).toContain('viewBox="0 0 238 264"');
    expect(noteSvg).toContain(`d="${NOTE_PATH}"`);
  });
});
