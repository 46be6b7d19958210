// The audio adapter for component tests whose sound players are not what they check.
export const silentAudioLib = {
  gainToDb: (g: number) => 20 * Math.log10(g),
  isAudioLibraryRunning: () => true,
  startAudioLibrary: async () => {},
  audioClockNow: () => 0,
  createSoundPlayer: () => ({
    loaded: false, bufferDuration: 0, playbackRate: 1, setPlaybackRate() {}, setLoop() {}, setDetune() {}, setVolumeDb() {},
    startAt() {}, stop: () => false, dispose() {},
  }),
};
