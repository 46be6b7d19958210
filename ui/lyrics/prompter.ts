// The prompter: the lyrics move up at prompterSpeed x 4.5 px per second, by a transform
// while running; the scroll offset is written only when it stops.
import { useEffect, type RefObject } from 'react';

export const PROMPTER_PX_PER_MS_PER_UNIT = 0.0045;
export const PROMPTER_MIN_SPEED = 1;
export const PROMPTER_MAX_SPEED = 10;
export const PROMPTER_SPEED_STEP = 0.5;
export const PROMPTER_END_MARGIN_PX = 2;
const DEFAULT_FRAME_MS = 16.67;

export interface PrompterFrame {
  position: number;
  previousTime: number | null;
}

export interface ViewMetrics {
  scrollTop: number;
  scrollHeight: number;
  clientHeight: number;
}

export interface FrameResult {
  frame: PrompterFrame;
  offset: number;    // how far the text stands above the committed scroll offset
  finished: boolean; // the end of the text is reached
}

// One animation frame: the distance follows the measured time, not the frame rate.
export function prompterStep(frame: PrompterFrame, time: number, speed: number, view: ViewMetrics): FrameResult {
  const elapsed = frame.previousTime === null ? DEFAULT_FRAME_MS : time - frame.previousTime;
  const position = frame.position + speed * PROMPTER_PX_PER_MS_PER_UNIT * elapsed;
  const finished = position >= view.scrollHeight - view.clientHeight - PROMPTER_END_MARGIN_PX;
  return { frame: { position, previousTime: time }, offset: position - view.scrollTop, finished };
}

export function changePrompterSpeed(speed: number, direction: 1 | -1): number {
  return Math.min(PROMPTER_MAX_SPEED, Math.max(PROMPTER_MIN_SPEED, speed + direction * PROMPTER_SPEED_STEP));
}

function clearTransform(child: HTMLElement | null) {
  if (!child) return;
  child.style.transform = '';
  child.style.willChange = '';
  child.style.backfaceVisibility = '';
}

// Views sent to the top while the prompter ran: the loop's end commits the top, not its position.
const sentToTop = new WeakSet<HTMLElement>();
export function markPrompterTop(view: HTMLElement): void {
  sentToTop.add(view);
}

// Runs the frame loop while enabled and scrolling; commits the position when the loop ends.
export function usePrompterScroll(p: {
  viewRef: RefObject<HTMLElement | null>;
  enabled: boolean;
  speed: number;
  scrolling: boolean;
  lyrics: string | null;
  onFinished: () => void;
}) {
  const { viewRef, enabled, speed, scrolling, lyrics, onFinished } = p;
  useEffect(() => {
    const view = viewRef.current;
    if (!enabled || !scrolling || !view) return;
    let frame: PrompterFrame = { position: view.scrollTop, previousTime: performance.now() };
    let request = 0;
    let done = false;
    const commit = () => {
      view.scrollTop = Math.round(frame.position);
      clearTransform(view.firstElementChild as HTMLElement | null);
    };
    const tick = (time: number) => {
      const result = prompterStep(frame, time, speed, view);
      frame = result.frame;
      const child = view.firstElementChild as HTMLElement | null;
      if (child) {
        child.style.transform = `translate3d(0, ${-result.offset}px, 0)`;
        child.style.willChange = 'transform';
        child.style.backfaceVisibility = 'hidden';
      }
      if (result.finished) {
        done = true;
        commit();
        onFinished();
        return;
      }
      request = requestAnimationFrame(tick);
    };
    request = requestAnimationFrame(tick);
    return () => {
      cancelAnimationFrame(request);
      if (sentToTop.delete(view)) frame = { ...frame, position: 0 };
      if (!done) commit();
    };
  }, [viewRef, enabled, speed, scrolling, lyrics, onFinished]);
}
