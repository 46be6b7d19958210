// The start-up, in order, as data: each step has its name and what it starts (a step answers
// its own clean-up). The deck events, the now-playing loader and the page audio graph are the
// transport's, made with the model; each extra-sound element attaches as it mounts.
import { scheduleSplashRemoval } from '../model/splash';
import { opensHelpAtStart, readShowHelpOnStartup } from '../help/helpRules';
import { chooseStartLanguage, readStoredLanguage, storedLanguageChoice, storeLanguage } from '../i18n/languages';
import { runStartupRelink } from '../library/links/autoLink';
import { connectMirrorRebuild } from '../library/persistence/fileInfos';
import { runStartupLoad } from '../library/persistence/startupLoad';
import { locale } from '../platform/host';
import { applyThemeVariables } from '../settings/theme';
import type { ModelDom, Model } from './model';
import { clearHeldKeys, focusKindOf, type HeldKeys, type KeyDecider, type KeyFocus, type KeyMap } from './keys';

export interface StartupContext {
  model: Model;
  dom: ModelDom;
  // The layout's own key map.
  keyMap: KeyMap;
}

export interface StartupStep {
  name: string;
  start(ctx: StartupContext): void | (() => void);
}

declare global {
  interface Window {
    // Completes a running crossfade at once; the settings save runs the same.
    resetCrossfadeFlag?: () => void;
  }
}

const watch = <T>(subscribe: (l: () => void) => () => void, read: () => T, run: (value: T) => void): () => void => {
  let last = read();
  run(last);
  return subscribe(() => {
    const next = read();
    if (Object.is(next, last)) return;
    last = next;
    run(next);
  });
};

export const STARTUP_STEPS: readonly StartupStep[] = [
  // The set's changes reach the engine from here on.
  { name: 'extra-sound players', start: ({ model }) => model.stores.extraSounds?.start() },
  { name: 'splash fade', start: () => scheduleSplashRemoval() },
  {
    // Adds links only for songs that have none; again whenever the songs tree appears.
    name: 'start-up re-link',
    start: ({ model }) => {
      const { library } = model.stores;
      return watch(library.subscribe, () => library.get().infraTree.length > 0, () => {
        void runStartupRelink({ getLinkMap: () => library.get().linkMap, setInfraLyricsMap: (map) => library.set({ linkMap: map }) });
      });
    },
  },
  {
    name: 'crossfade reset',
    start: ({ model }) => {
      window.resetCrossfadeFlag = model.resetCrossfade;
      return () => { if (window.resetCrossfadeFlag === model.resetCrossfade) delete window.resetCrossfadeFlag; };
    },
  },
  {
    // The stored choice, else the system locale.
    name: 'interface language',
    start: ({ model }) => {
      let live = true;
      const stored = readStoredLanguage();
      const known = storedLanguageChoice(stored);
      const choose = (systemLocale: string | null) => { if (live) model.stores.settings.set({ lang: chooseStartLanguage(stored, systemLocale) }); };
      if (known) model.stores.settings.set({ lang: known });
      else locale().then(choose, () => choose(null));
      return () => { live = false; };
    },
  },
  {
    name: 'store language',
    start: ({ model }) => watch(model.stores.settings.subscribe, () => model.stores.settings.get().lang, storeLanguage),
  },
  {
    // Once at start, unless its box said not to.
    name: 'help at start',
    start: ({ model }) => { if (opensHelpAtStart(readShowHelpOnStartup())) model.dispatch({ type: 'openModal', modal: 'help' }); },
  },
  {
    // Mirror files and stored state, then both trees at once.
    name: 'start-up load',
    start: ({ model }) => {
      let live = true;
      const { fileInfos, library } = model.stores;
      connectMirrorRebuild(fileInfos);
      void runStartupLoad({ defaults: model.policy.defaultSettings }).then((r) => {
        if (!live) return;
        library.set({ linkMap: r.infraLyricsMap, sortOrders: r.sortOrders });
        fileInfos.set(r.fileInfos);
        model.setSettingsInForce(r.settings);
        model.stores.extraSounds?.model.loadStartupSet();
        void model.loadTree('lyrics');
        void model.loadTree('infra');
      });
      return () => { live = false; };
    },
  },
  {
    name: 'theme',
    start: ({ model }) => {
      const { settings, library } = model.stores;
      const apply = () => applyThemeVariables(settings.get().settings, model.view().isLeftPanelVisible);
      apply();
      const a = settings.subscribe(apply);
      const b = library.subscribe(apply);
      return () => { a(); b(); };
    },
  },
  {
    // Capture-phase listeners, so the map sees every key first; held keys clear on blur.
    name: 'keyboard map',
    start: ({ model, dom, keyMap }) => {
      let held: HeldKeys = clearHeldKeys();
      const focusOf = (e: KeyboardEvent): KeyFocus => {
        const refs = { searchInput: dom.searchInput(), lyricsView: dom.songView(), mainPanel: dom.mainPanel() };
        return { target: focusKindOf(e.target as Element | null, refs), active: focusKindOf(document.activeElement, refs) };
      };
      const handle = (decide: KeyDecider) => (e: KeyboardEvent) => {
        const decision = decide(e, focusOf(e), model.keyState(held));
        held = decision.held;
        if (decision.preventDefault) e.preventDefault();
        if (decision.stopPropagation) e.stopPropagation();
        for (const command of decision.actions) model.dispatch(command);
      };
      const down = handle(keyMap.down);
      const up = handle(keyMap.up);
      const blur = () => { held = clearHeldKeys(); };
      document.addEventListener('keydown', down, true);
      document.addEventListener('keyup', up, true);
      window.addEventListener('blur', blur);
      return () => {
        document.removeEventListener('keydown', down, true);
        document.removeEventListener('keyup', up, true);
        window.removeEventListener('blur', blur);
      };
    },
  },
];

// Starts the steps in their order; answers the clean-up of all of them, in reverse.
export function runStartup(steps: readonly StartupStep[], ctx: StartupContext): () => void {
  const cleanups: (() => void)[] = [];
  for (const step of steps) {
    try {
      const cleanup = step.start(ctx);
      if (cleanup) cleanups.push(cleanup);
    } catch (e) {
      console.error(`Start-up step "${step.name}" failed:`, e);
    }
  }
  return () => { for (const c of cleanups.reverse()) c(); };
}

// One shared step by its name, for a layout that composes its own order.
export function findStep(name: string): StartupStep {
  const step = STARTUP_STEPS.find((s) => s.name === name);
  if (!step) throw new Error(`no start-up step "${name}"`);
  return step;
}
