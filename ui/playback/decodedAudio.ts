// Decoded sound as the analyses read it: an AudioBuffer, or samples decoded in plain code.
export interface DecodedAudio {
  readonly sampleRate: number;
  readonly length: number;
  readonly numberOfChannels: number;
  getChannelData(channel: number): Float32Array;
}

export function decodedAudio(channels: Float32Array[], sampleRate: number): DecodedAudio {
  return { sampleRate, length: channels[0]?.length ?? 0, numberOfChannels: channels.length, getChannelData: (c) => channels[c] };
}
