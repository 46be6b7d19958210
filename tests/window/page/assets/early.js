// Runs before any module script: what the page-start script had already set up.
window.__early = {
  hasOs: typeof window.__LYROVA_OS__ === 'object' && window.__LYROVA_OS__ !== null,
  osType: window.__LYROVA_OS__ ? window.__LYROVA_OS__.os_type : null,
  hasBridge: typeof window.__LYROVA__ === 'object' && typeof window.__LYROVA__.invoke === 'function',
  label: window.__LYROVA__ ? window.__LYROVA__.windowLabel : null,
};
