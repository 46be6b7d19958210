import { afterEach, describe, expect, it, vi } from 'vitest';

import { scheduleListFocus } from './navigationFocus';

afterEach(() => { document.body.innerHTML = ''; vi.useRealTimers(); });

function page() {
  document.body.innerHTML = `
    <main class="main-panel" tabindex="-1"></main>
    <div class="directory-tree-container"><ul><li class="tree-li" data-path="/l/a.txt"><button class="file-button">a</button></li></ul></div>
    <div class="right-panel-container"><div class="info-panel"><input id="field" /></div></div>
    <div class="volume-adjuster"><input id="level" type="text" /><input id="slider" type="range" /></div>`;
  const container = document.querySelector('.directory-tree-container')!;
  return {
    request: { container: () => container, targetPath: '/l/a.txt', mainPanel: () => document.querySelector<HTMLElement>('.main-panel') },
    field: document.getElementById('field') as HTMLInputElement,
  };
}

describe('focus retries after a search or mode switch', () => {
  it('focus the selected row', () => {
    vi.useFakeTimers();
    const { request } = page();
    scheduleListFocus(request, [10]);
    vi.advanceTimersByTime(10);
    expect(document.activeElement?.closest('[data-path]')?.getAttribute('data-path')).toBe('/l/a.txt');
  });

  it('leave the focus in a field typed into anywhere (the adjuster\'s level), not in a slider', () => {
    vi.useFakeTimers();
    const { request } = page();
    const level = document.getElementById('level') as HTMLInputElement;
    scheduleListFocus(request, [10, 50, 300]);
    level.focus();
    vi.advanceTimersByTime(300);
    expect(document.activeElement).toBe(level);
    (document.getElementById('slider') as HTMLInputElement).focus();
    scheduleListFocus(request, [10]);
    vi.advanceTimersByTime(10);
    expect(document.activeElement?.closest('[data-path]')?.getAttribute('data-path')).toBe('/l/a.txt');
  });

  it('leave the focus in a field of a panel opened meanwhile', () => {
    vi.useFakeTimers();
    const { request, field } = page();
    scheduleListFocus(request, [10, 50, 300]);
    field.focus();
    vi.advanceTimersByTime(300);
    expect(document.activeElement).toBe(field);
  });
});
