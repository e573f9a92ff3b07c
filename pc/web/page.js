// The browser's side of the web front end: what C++ cannot reach on its own.
// Each function is small and called from pc/web; the page holds a canvas
// with the id "screen" and an element with the id "ended".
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

  // The package's files, fetched from the page's folder on first open. Until
  // then each is an empty file of its name, so that a directory listing finds
  // it; one that cannot be fetched is removed, and so fails to open.
  $webFiles: {folder: '', pending: {}},

  webFilesCreate__deps: ['$webFiles', '$FS'],
  webFilesCreate: function() {
    var listed = Module['files'] || {folder: '.', names: []};
    webFiles.folder = listed.folder;
    FS.mkdir('/dos');
    listed.names.forEach(function(name) {
      FS.writeFile('/dos/' + name, new Uint8Array(0));
      webFiles.pending[name] = true;
    });
  },

  webFetch__deps: ['$webFiles', '$FS', '$callUserCallback'],
  webFetch: function(namePtr) {
    var name = UTF8ToString(namePtr);
    // Coming back from the fetch, the call is made again to take its result.
    if (!webFiles.pending[name] && Asyncify.state !== Asyncify.State.Rewinding) return 1;
    return Asyncify.handleSleep(function(wakeUp) {
      delete webFiles.pending[name];
      fetch(webFiles.folder + '/' + encodeURIComponent(name))
        .then(function(response) {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        })
        .then(function(data) {
          FS.writeFile('/dos/' + name, new Uint8Array(data));
          return 1;
        }, function(error) {
          console.warn('cannot fetch ' + name + ': ' + error.message);
          FS.unlink('/dos/' + name);
          return 0;
        })
        .then(function(ok) { callUserCallback(function() { wakeUp(ok); }); });
    });
  },

  // Fits the canvas to the page: the largest 4:3 rectangle, centred, with a
  // backing store of the device's own pixels. Returns whether its size changed.
  webFitCanvas: function() {
    var canvas = document.getElementById('screen');
    var w = window.innerWidth, h = window.innerHeight;
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3); else h = Math.floor(w * 3 / 4);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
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
    if (!document.body.dataset.firstFrame) document.body.dataset.firstFrame = performance.now().toFixed(0);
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
    if (state != 'ended') return;
    data.status = status;
    var ended = document.getElementById('ended');
    ended.querySelector('.status').textContent = status;
    ended.hidden = false;
    ended.querySelector('button').focus();
  },
});
