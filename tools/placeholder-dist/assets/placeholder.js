// Shows that the page-start script and the channel work until the real interface lands.
const host = window.__LYROVA__;
document.getElementById('os-type').textContent = window.__LYROVA_OS__ ? window.__LYROVA_OS__.os_type : 'none';
if (host) {
  host.invoke('plugin:os|locale').then(
    (locale) => { document.getElementById('locale').textContent = String(locale); },
    (error) => { document.getElementById('locale').textContent = 'error: ' + error; });
}
