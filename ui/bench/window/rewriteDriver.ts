// The library-wide UPPER in the real window: the settings window's lyrics section is opened,
// UPPER is pressed, its question answered yes, and the time from the press to the result
// message goes to the runner with the count of each channel command the run made.
import { waitFor } from './chooseTiming';

export interface RewriteRequest {
  mode: 'rewrite';
  root: string;
}

export interface RewriteResult {
  ms: number;
  message: string;
  calls: Record<string, number>;
}

export interface RewriteHooks {
  // The command counts from now on.
  countCalls(): Record<string, number>;
  // Settles with the result message's text when the page shows it.
  nextMessage(): Promise<string>;
}

export async function runRewrite(hooks: RewriteHooks): Promise<RewriteResult> {
  await waitFor(() => document.querySelector('.directory-tree-container [data-path]'));
  document.querySelector<HTMLElement>('.bi-gear')?.click();
  // The lyrics section of the settings window holds the library-wide tools.
  const sections = await waitFor(() => {
    const items = document.querySelectorAll<HTMLElement>('.settings-window .help-sidebar-item');
    return items.length > 2 ? items : null;
  });
  sections[2].click();
  const button = await waitFor(() => document.querySelector<HTMLButtonElement>('.settings-window .casing-upper'));
  const calls = hooks.countCalls();
  const message = hooks.nextMessage();
  const started = performance.now();
  button.click();
  const text = await message;
  return { ms: performance.now() - started, message: text, calls };
}
