// The page around the game: checks what the browser offers, downloads the module and its data with a
// progress bar, then starts it on the canvas. Progress storage lives in the module (web/storage.js); this
// file only shows what it reports.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingFill = document.getElementById('loading-fill');
  const loadingStatus = document.getElementById('loading-status');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');

  // A reason the game cannot run: replaces everything else on the page.
  function fail(text) {
    loading.classList.add('done');
    message.textContent = text;
    message.hidden = false;
    console.error('ropeshot page: ' + text.replace(/\n+/g, ' '));
  }

  // Something the player should know once while the game goes on.
  const noticesShown = new Set();
  function showNotice(key, text) {
    if (noticesShown.has(key)) return;
    noticesShown.add(key);
    notice.textContent = text;
    notice.hidden = false;
    setTimeout(() => { notice.hidden = true; }, 8000);
  }

  function setProgress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    loadingFill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) loadingStatus.textContent = text;
  }

  function webgl2Available() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // The flags of the desktop build that make sense in a page, from the address's query:
  // ?seed=N&fps=N&level=assets/levels/level-01.json&script=URL (the script is fetched into the module's files).
  function runOptions() {
    const query = new URLSearchParams(location.search);
    const args = [];
    const files = [];
    for (const name of ['seed', 'fps', 'seconds']) {
      if (query.has(name)) args.push('--' + name, query.get(name));
    }
    if (query.has('level')) args.push('--level', '/' + query.get('level').replace(/^\/+/, ''));
    if (query.has('script')) {
      files.push({url: query.get('script'), path: '/tmp/run-script.json'});
      args.push('--script', '/tmp/run-script.json');
    }
    return {args, files};
  }

  // Downloads every file with one progress bar over their total size (files.json lists the sizes, since a
  // compressed response does not tell its unpacked length).
  async function downloadAll(names) {
    let sizes = {};
    try {
      const response = await fetch('files.json', {cache: 'no-cache'});
      if (response.ok) sizes = await response.json();
    } catch (e) {
      // Without sizes the bar moves by files.
    }
    const total = names.reduce((sum, name) => sum + (sizes[name] || 0), 0);
    const loaded = new Map(names.map((name) => [name, 0]));
    let finished = 0;
    const update = () => {
      const bytes = [...loaded.values()].reduce((a, b) => a + b, 0);
      const fraction = total > 0 ? bytes / total : finished / names.length;
      setProgress(fraction, 'Loading… ' + (bytes / 1048576).toFixed(1) + ' MB');
    };
    return Promise.all(names.map(async (name) => {
      let response;
      try {
        response = await fetch(name);
      } catch (e) {
        throw new Error('cannot download ' + name + ': ' + e.message);
      }
      if (!response.ok) throw new Error('cannot download ' + name + ': HTTP ' + response.status);
      const reader = response.body.getReader();
      const chunks = [];
      let size = 0;
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        size += value.length;
        loaded.set(name, size);
        update();
      }
      const bytes = new Uint8Array(size);
      let offset = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, offset);
        offset += chunk.length;
      }
      finished += 1;
      update();
      return bytes.buffer;
    }));
  }

  // Taps enter fullscreen where the browser allows it, and then hold the phone in portrait.
  function requestFullscreenOnTap() {
    canvas.addEventListener('pointerup', (event) => {
      if (event.pointerType !== 'touch' || document.fullscreenElement) return;
      const root = document.documentElement;
      if (!root.requestFullscreen) return;
      root.requestFullscreen({navigationUI: 'hide'}).then(() => {
        if (screen.orientation && screen.orientation.lock) {
          screen.orientation.lock('portrait').catch(() => {});
        }
      }).catch(() => {});
    });
  }

  async function start() {
    if (typeof WebAssembly !== 'object') {
      fail('Ropeshot needs WebAssembly, which this browser does not offer.\n' +
           'It runs in current Chrome, Edge, Firefox and Safari.');
      return;
    }
    if (!webgl2Available()) {
      fail('Ropeshot needs WebGL 2, which this browser does not offer or has turned off.\n' +
           'It runs in current Chrome, Edge, Firefox and Safari (15 or later) with hardware ' +
           'acceleration on.');
      return;
    }
    const options = runOptions();
    let wasm, data, extra;
    try {
      [wasm, data, ...extra] = await downloadAll(['ropeshot.wasm', 'ropeshot.data']
          .concat(options.files.map((f) => f.url)));
    } catch (e) {
      fail('Ropeshot could not load: ' + e.message + '.\nCheck the connection and reload the page.');
      return;
    }
    setProgress(1, 'Starting…');

    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      fail('The browser took the graphics away from the game.\nReload the page to go on; your progress is kept.');
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    requestFullscreenOnTap();

    window.Module = {
      canvas,
      arguments: options.args,
      getPreloadedPackage: () => data,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports)
            .then((result) => receive(result.instance))
            .catch((e) => fail('Ropeshot could not start: ' + e.message));
        return {};
      },
      preRun: [() => {
        options.files.forEach((file, i) => {
          window.Module.FS.writeFile(file.path, new Uint8Array(extra[i]));
        });
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onFirstFrame() {
        loading.classList.add('done');
        console.info('ropeshot page: first frame ' + Math.round(performance.now()) + ' ms after the page opened');
      },
      onStorageRefused(reason) {
        showNotice('storage', 'This browser does not let the game store its progress (' + reason +
                   '). You can play, but progress is not kept.');
      },
      onAbort(what) {
        fail('Ropeshot stopped: ' + what + '.\nReload the page to start again.');
      },
    };
    const script = document.createElement('script');
    script.src = 'ropeshot.js';
    script.onerror = () => fail('Ropeshot could not load: cannot download ropeshot.js.\n' +
                                'Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  start();
})();
