/*
 * Builds the JavaScript that a page runs before its own code. The template below is a fixed text
 * with four placeholders, and pageStartScript fills them with a JSON config made from the options
 * and with the names declared in the header. In the page, a call goes through toBody and send to
 * the host as a POST, and its answer comes back as bytes or parsed JSON. Host events take the
 * other way: a reader of JSON lines looks up each callback by its id and runs it. The alert, drag
 * and link handlers all use that same invoke.
 */
#include "core/page_script.hpp"

namespace lyrova {

namespace {

// The early return on window.__LYROVA__ keeps the first bridge and its callback table when the
// script runs twice. A `once` callback leaves the map before it runs, so a second event sent from
// inside it finds nothing. The event pump starts with the first listen call, and only one ever
// runs; after a dropped stream it waits 500 ms and connects again. Two click handlers share the
// links: the one on body takes plain clicks on _blank links and prevents the default, which makes
// the later one on document pass them by.
constexpr const char* kScript = R"JS((function () {
  'use strict';
  if (window.__LYROVA__) return;
  const CONFIG = __CONFIG__;
  const callbacks = new Map();
  let nextCallback = 1;
  let eventPump = null;

  function registerCallback(fn, once) {
    const id = nextCallback++;
    callbacks.set(id, { fn: fn, once: !!once });
    return id;
  }
  function unregisterCallback(id) { callbacks.delete(id); }
  function runCallback(id, payload) {
    const entry = callbacks.get(id);
    if (!entry) return;
    if (entry.once) callbacks.delete(id);
    try { entry.fn(payload); } catch (e) { console.error(e); }
  }

  // Bodies always travel as bytes or JSON text: WebKit's custom scheme must never see a Blob.
  async function toBody(args, headers) {
    if (args instanceof ArrayBuffer) return new Uint8Array(args.slice(0));
    if (ArrayBuffer.isView(args)) return new Uint8Array(args.buffer.slice(args.byteOffset, args.byteOffset + args.byteLength));
    if (typeof Blob !== 'undefined' && args instanceof Blob) return new Uint8Array(await args.arrayBuffer());
    headers.set('Content-Type', 'application/json');
    return JSON.stringify(args === undefined || args === null ? {} : args);
  }

  // A reload or a close aborts the calls in flight. Their callers must not report that as a
  // fault, so a call that fails while the page is leaving never settles; a failure that the
  // page outlives by a moment is a real one.
  let leaving = false;
  window.addEventListener('pagehide', function () { leaving = true; });
  function send(url, init) {
    return fetch(url, init).catch(function (err) {
      return new Promise(function (_, reject) {
        if (leaving) return;
        setTimeout(function () { if (!leaving) reject(err); }, 500);
      });
    });
  }

  async function invoke(command, args, options) {
    const headers = new Headers((options && options.headers) || {});
    const body = await toBody(args, headers);
    if (body instanceof Uint8Array) headers.set('Content-Type', 'application/octet-stream');
    if (CONFIG.token) headers.set('__TOKEN_HEADER__', CONFIG.token);
    if (CONFIG.eventStream && command === 'plugin:event|listen') startEventPump();
    const response = await send('__IPC__' + encodeURIComponent(command), {
      method: 'POST', body: body, headers: headers, cache: 'no-store'
    });
    const type = response.headers.get('Content-Type') || '';
    if (!response.ok) throw await response.text();
    if (type.startsWith('application/octet-stream')) return await response.arrayBuffer();
    const text = await response.text();
    return text.length ? JSON.parse(text) : null;
  }

  // The loopback harness streams host events as JSON lines.
  function startEventPump() {
    if (eventPump) return;
    eventPump = (async function () {
      for (;;) {
        try {
          const response = await fetch('/__harness__/events', { headers: { '__TOKEN_HEADER__': CONFIG.token } });
          const reader = response.body.getReader();
          const decoder = new TextDecoder();
          let buffered = '';
          for (;;) {
            const chunk = await reader.read();
            if (chunk.done) break;
            buffered += decoder.decode(chunk.value, { stream: true });
            let newline;
            while ((newline = buffered.indexOf('\n')) >= 0) {
              const line = buffered.slice(0, newline);
              buffered = buffered.slice(newline + 1);
              if (line.trim()) {
                const message = JSON.parse(line);
                runCallback(message.handler, message.event);
              }
            }
          }
        } catch (e) { /* reconnect below */ }
        await new Promise(function (resolve) { setTimeout(resolve, 500); });
      }
    })();
  }

  Object.defineProperty(window, '__LYROVA_OS__', { value: Object.freeze(CONFIG.os), enumerable: false });
  Object.defineProperty(window, '__LYROVA__', {
    value: Object.freeze({
      invoke: invoke,
      registerCallback: registerCallback,
      unregisterCallback: unregisterCallback,
      runCallback: runCallback,
      windowLabel: CONFIG.windowLabel,
      webviewLabel: CONFIG.windowLabel,
      os: window.__LYROVA_OS__
    }),
    enumerable: false
  });

  // alert does not wait for the box; confirm answers a promise.
  window.alert = function (message) {
    invoke('plugin:dialog|message', { message: String(message) }).catch(function () {});
  };
  window.confirm = function (message) {
    return invoke('plugin:dialog|confirm', { message: String(message) });
  };

  document.addEventListener('mousedown', function (e) {
    const target = e.target;
    if (e.button !== 0 || e.detail > 2 || !(target instanceof Element)) return;
    const value = target.getAttribute('__DRAG__');
    if (value === null || value === 'false') return;
    e.preventDefault();
    e.stopImmediatePropagation();
    const command = e.detail === 2 ? 'plugin:window|internal_toggle_maximize' : 'plugin:window|start_dragging';
    invoke(command).catch(function (err) { console.error(err); });
  }, true);

  function externalLink(e) {
    const anchor = e.target instanceof Element ? e.target.closest('a') : null;
    if (!anchor || !anchor.href) return null;
    try {
      const url = new URL(anchor.href, location.href);
      if (!/^(https?|mailto|tel):$/.test(url.protocol)) return null;
      return { anchor: anchor, url: url.href };
    } catch (err) { return null; }
  }
  window.addEventListener('DOMContentLoaded', function () {
    document.body.addEventListener('click', function (e) {
      if (e.defaultPrevented || e.button !== 0) return;
      const link = externalLink(e);
      if (!link || link.anchor.target !== '_blank') return;
      e.preventDefault();
      invoke('plugin:shell|open', { path: link.url }).catch(function (err) { console.error(err); });
    });
  });
  document.addEventListener('click', function (e) {
    if (e.defaultPrevented || (e.button !== 0 && e.button !== 1)) return;
    const link = externalLink(e);
    if (!link) return;
    if (!(link.anchor.target === '_blank' || e.ctrlKey || e.metaKey || e.shiftKey)) return;
    e.preventDefault();
    invoke('plugin:opener|open_url', { url: link.url }).catch(function (err) { console.error(err); });
  });
})();
)JS";

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty pattern matches at every position and the
// loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Returns a finished script for one window; the template itself stays unchanged, since the work is
// done on a copy. A placeholder renamed in the template must be renamed here too, because a pass
// that finds nothing reports nothing.
std::string pageStartScript(const PageScriptOptions& options) {
    const OsInfo& os = options.os;
    // The keys are the ones the template reads from CONFIG, and the `os` object is handed to the
    // page frozen. A missing token becomes null, which the script tests as false, so invoke then
    // sends no token header.
    json config = {{"windowLabel", options.windowLabel},
                   {"token", options.token ? json(*options.token) : json(nullptr)},
                   {"eventStream", options.eventStream},
                   {"os",
                    {{"eol", os.eol},
                     {"os_type", os.osType},
                     {"platform", os.platform},
                     {"family", os.family},
                     {"version", os.version},
                     {"arch", os.arch},
                     {"exe_extension", os.exeExtension}}}};
    std::string script = kScript;
    // "</" cannot end an inline script early; the JSON stays valid with it escaped.
    std::string configText = config.dump(-1, ' ', true, json::error_handler_t::replace);
    replaceAll(configText, "</", "<\\/");
    replaceAll(script, "__CONFIG__", configText);
    replaceAll(script, "__TOKEN_HEADER__", kTokenHeader);
    // The prefix ends in a slash and the encoded command follows it: "plugin:event|listen" is
    // posted to "/__ipc__/plugin%3Aevent%7Clisten".
    replaceAll(script, "__IPC__", kIpcPrefix);
    // The script looks for this attribute on the pressed element itself, not on its parents. An
    // empty value counts as a drag region; "false" switches it off.
    replaceAll(script, "__DRAG__", kDragRegionAttribute);
    return script;
}

}  // namespace lyrova
