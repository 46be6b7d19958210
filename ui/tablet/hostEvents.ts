// A host event subscription that can be dropped at once, even before the host has answered it.
import { listen, type HostEvent, type HostEventTarget } from '../platform/host';

export const MAIN_WINDOW: HostEventTarget = { kind: 'Window', label: 'main' };
export const ANY_TARGET: HostEventTarget = { kind: 'Any' };

export function subscribeHostEvent(
  event: string, handler: (e: HostEvent) => void, target: HostEventTarget, failure: string,
): () => void {
  let live = true;
  let unlisten: (() => Promise<void>) | null = null;
  const drop = (u: () => Promise<void>) => { u().catch((e) => console.warn(`Could not unsubscribe from ${event}:`, e)); };
  listen(event, (e) => { if (live) handler(e); }, target).then(
    (u) => { if (live) unlisten = u; else drop(u); },
    (e) => console.error(failure, e),
  );
  return () => {
    live = false;
    if (unlisten) drop(unlisten);
    unlisten = null;
  };
}
