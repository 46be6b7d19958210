// The page audio graph: both decks through the three equaliser filters to the output. Built
// once and never resumed by hand (the audio library's start resumes the shared context).
export type Band = 'bass' | 'mid' | 'treble';
const BANDS: { band: Band; type: BiquadFilterType; frequency: number; q?: number }[] = [
  { band: 'bass', type: 'lowshelf', frequency: 250 },
  { band: 'mid', type: 'peaking', frequency: 2500, q: Math.SQRT1_2 },
  { band: 'treble', type: 'highshelf', frequency: 4500 },
];
const GAIN_TIME_CONSTANT = 0.05;

export interface PageAudioGraph {
  connectDeck(deck: HTMLMediaElement | null): void;
  setGains(gains: Record<Band, number>): void;
}

export function createPageAudioGraph(): PageAudioGraph {
  let context: AudioContext | null = null;
  const filters: Partial<Record<Band, BiquadFilterNode>> = {};
  const connected = new WeakSet<HTMLMediaElement>();
  const build = () => {
    if (context) return context;
    context = new AudioContext();
    const nodes = BANDS.map(({ band, type, frequency, q }) => {
      const f = context!.createBiquadFilter();
      f.type = type;
      f.frequency.value = frequency;
      if (q !== undefined) f.Q.value = q;
      f.gain.value = 0;
      filters[band] = f;
      return f;
    });
    nodes[0].connect(nodes[1]);
    nodes[1].connect(nodes[2]);
    nodes[2].connect(context.destination);
    return context;
  };
  return {
    connectDeck(deck) {
      if (!deck || connected.has(deck)) return;
      try {
        const source = build().createMediaElementSource(deck);
        source.connect(filters.bass!);
        connected.add(deck);
      } catch (e) {
        console.warn('Could not connect a deck to the equaliser:', e);
      }
    },
    setGains(gains) {
      if (!context) return;
      for (const { band } of BANDS) {
        const f = filters[band];
        if (f && f.gain.value !== gains[band]) f.gain.setTargetAtTime(gains[band], context.currentTime, GAIN_TIME_CONSTANT);
      }
    },
  };
}
