// SPDX-License-Identifier: MIT
// The browser's side of the web front end: what C++ cannot reach on its own.
// Each function is small and called from pc/web; the page holds a canvas
// with the id "screen" in a box of its own (the area it may fill) and an
// element with the id "ended". What the page does around the canvas (the
// pointer, its own keys, the text laid over the canvas, the address) is
// reader.js's, reached through window.readfilePage when the page has it.
mergeInto(LibraryManager.library, {
  // The program's one sleeper: a wait for the next frame, cut short by input.
  $webSleeper: {timer: 0, wakeUp: null},
  // How often the program slept and the canvas was drawn, for whoever wants
  // to see that an idle page does nothing (Module.webCounts).
  $webCounts: {sleeps: 0, presents: 0},

  // Sleeps `ms` milliseconds (a negative `ms`: for ever) or until webWake(),
  // whichever comes first.
  webWait__deps: ['$webSleeper', '$webCounts', '$callUserCallback'],
  webWait: function(ms) {
    Module['webCounts'] = webCounts;
    Asyncify.handleSleep(function(wakeUp) {
      webCounts.sleeps++;
      webSleeper.wakeUp = wakeUp;
      if (ms < 0) return;
      webSleeper.timer = setTimeout(function() {
        webSleeper.wakeUp = null;
        callUserCallback(wakeUp);
      }, ms);
    });
  },

  // Called from an event handler while the program sleeps: it resumes once
  // the handler has returned, never inside it.
  webWake__deps: ['$webSleeper', '$callUserCallback'],
  webWake: function() {
    var wakeUp = webSleeper.wakeUp;
    if (!wakeUp) return;
    webSleeper.wakeUp = null;
    clearTimeout(webSleeper.timer);
    setTimeout(function() { callUserCallback(wakeUp); }, 0);
  },

  // The package's files, fetched from the page's folder when the program
  // first opens them (pc/web/files.cpp keeps them): whatever name it asks
  // for (the names come from the package's manifest, which is itself fetched
  // so), tried as asked, then in small and in capital letters, as DOS would
  // match any case. A fetch not done in `timeout` ms fails as a missing file
  // does.
  $webFiles: {folder: '.', timeout: 10000, failed: {}},

  webFilesSettings__deps: ['$webFiles'],
  // The page's own folder and time-out, when it gives them (Module.files).
  webFilesSettings: function() {
    var files = Module['files'] || {};
    if (files.folder) webFiles.folder = files.folder;
    if (files.timeout) webFiles.timeout = files.timeout;
  },

  // The bytes in a block of the program's heap, their count at sizePtr; 0
  // when the file did not come.
  webFetch__deps: ['$webFiles', '$callUserCallback', 'malloc'],
  webFetch: function(namePtr, sizePtr) {
    var name = UTF8ToString(namePtr);
    return Asyncify.handleSleep(function(wakeUp) {
      var ui = window.readfilePage || {};
      var spellings = [name, name.toLowerCase(), name.toUpperCase()].filter(function(s, k, all) {
        return all.indexOf(s) == k;
      });
      function attempt(k) {
        var abort = new AbortController();
        var timer = setTimeout(function() { abort.abort(); }, webFiles.timeout);
        // A file asked for again after a failure bypasses the browser's cache,
        // which would hold the new request behind one that never answered.
        var again = webFiles.failed[name] ? 'no-store' : 'default';
        return fetch(webFiles.folder + '/' + encodeURIComponent(spellings[k]), {signal: abort.signal, cache: again})
          .then(function(response) {
            if (response.status == 404 && k + 1 < spellings.length) return attempt(k + 1);
            if (response.status == 404) return null;
            if (!response.ok) throw new Error('the server answered ' + response.status + ' ' + response.statusText);
            return response.arrayBuffer();
          })
          .catch(function(error) {
            if (abort.signal.aborted) throw new Error('no answer in ' + webFiles.timeout / 1000 + ' s');
            // What fetch() says of a refused connection or an answer cut short.
            if (error instanceof TypeError) throw new Error('the connection failed or the answer was cut short');
            throw error;
          })
          .finally(function() { clearTimeout(timer); });
      }
      attempt(0).then(function(data) {
        if (!data) return 0;
        var bytes = new Uint8Array(data), at = _malloc(bytes.length || 1);
        if (!at) throw new Error('no memory left for it');
        HEAPU8.set(bytes, at);
        HEAPU32[sizePtr >> 2] = bytes.length;
        // The manifest, for the page's script, which may come after it.
        if (name.toLowerCase() == 'package.ini') Module['manifest'] = data;
        if (ui.fileFetched) ui.fileFetched(name, data);
        return at;
      }).catch(function(error) {
        webFiles.failed[name] = true;
        console.warn('cannot fetch ' + name + ': ' + error.message);
        if (ui.notice) ui.notice(name + ' could not be fetched: ' + error.message);
        return 0;
      }).then(function(at) {
        if (!at && ui.fileMissing) ui.fileMissing(name);
        callUserCallback(function() { wakeUp(at); });
      });
    });
  },

  // Fits the canvas to the page: the largest 4:3 rectangle, centred, with a
  // backing store of the device's own pixels. Returns whether its size changed.
  webFitCanvas: function() {
    var canvas = document.getElementById('screen'), stage = canvas.parentNode;
    var w = stage.clientWidth, h = stage.clientHeight;
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3); else h = Math.floor(w * 3 / 4);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    if (window.readfilePage) window.readfilePage.fitted(w, h);
    var ratio = window.devicePixelRatio || 1;
    var pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
    if (canvas.width == pw && canvas.height == ph) return 0;
    canvas.width = pw;
    canvas.height = ph;
    return 1;
  },

  webCanvasWidth: function() { return document.getElementById('screen').width; },
  webCanvasHeight: function() { return document.getElementById('screen').height; },

  // Shows rows top to bottom (exclusive) of an RGBA image the canvas's size.
  webPresent__deps: ['$webCounts'],
  webPresent: function(rgba, width, height, top, bottom) {
    webCounts.presents++;
    var canvas = document.getElementById('screen');
    if (canvas.width != width || canvas.height != height) return;
    if (!document.body.dataset.firstFrame) {
      document.body.dataset.firstFrame = performance.now().toFixed(0);
      // What the page does around the canvas, not needed for its first frame.
      var script = document.createElement('script');
      script.src = 'reader.js';
      document.body.appendChild(script);
    }
    var ctx = canvas.getContext('2d', {alpha: false});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    ctx.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, bottom - top);
  },

  // The element that goes full screen is the whole page, so that the canvas
  // keeps its 4:3 place in it.
  webToggleFullscreen: function() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  },

  // The bell: the PC speaker's beep through Web Audio. Browsers allow sound
  // only after a user gesture, so the context is made at the first key.
  $webAudio: {context: null, until: 0},
  webAudioAllow__deps: ['$webAudio'],
  webAudioAllow: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!webAudio.context && Context) webAudio.context = new Context();
    if (webAudio.context && webAudio.context.state == 'suspended') webAudio.context.resume();
  },
  webBeep__deps: ['$webAudio'],
  webBeep: function(hz, seconds, ramp, volume) {
    var ctx = webAudio.context;
    if (!ctx || ctx.currentTime < webAudio.until) return;  // bells merge, as on the speaker
    var t = ctx.currentTime;
    webAudio.until = t + seconds;
    var tone = ctx.createOscillator(), gain = ctx.createGain();
    tone.type = 'square';
    tone.frequency.value = hz;
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(volume, t + ramp);
    gain.gain.setValueAtTime(volume, t + seconds - ramp);
    gain.gain.linearRampToValueAtTime(0, t + seconds);
    tone.connect(gain).connect(ctx.destination);
    tone.start(t);
    tone.stop(t + seconds);
  },

  // What the page shows of the program's state: "running", "waiting" (for a
  // key, with its screen shown; "waits" counts these) or "ended" with the
  // exit status.
  webState: function(statePtr, status) {
    var state = UTF8ToString(statePtr), data = document.body.dataset;
    data.state = state;
    if (state == 'waiting') data.waits = +(data.waits || 0) + 1;
    if (window.readfilePage) window.readfilePage.state(state, status);
    if (state != 'ended') return;
    data.status = status;
    var ended = document.getElementById('ended');
    ended.querySelector('.status').textContent = status;
    // Why the program refused to start (a bad manifest, no package): what it
    // wrote on stderr.
    var said = Module['said'] || [];
    if (status && said.length) ended.querySelector('.why').textContent = '\n' + said.join('\n');
    ended.hidden = false;
    ended.querySelector('button').focus();
  },

  // The text page (rows joined by newlines, empty in the graphics modes) and
  // the view the program last told (pc/host.h PcView), when either changed.
  webPage: function(text, kind, col, row, highlight, labels, file, topLine, lines, firstRow, lastRow, caption) {
    if (!window.readfilePage) return;
    window.readfilePage.page(UTF8ToString(text), {
      kind: ['none', 'anyKey', 'menu', 'document', 'picture'][kind], col: col, row: row, highlight: highlight,
      labels: UTF8ToString(labels).split('\n'), file: UTF8ToString(file), topLine: topLine, lines: lines,
      firstRow: firstRow, lastRow: lastRow, caption: UTF8ToString(caption)});
  },
});
