// SPDX-License-Identifier: MIT
// The page around the program's canvas: a pointer and the page's own keys
// given to the machine as taps, scrolls and key words; the text page laid
// over the canvas as transparent text, cell for cell, with a live region
// saying what changed; a reading view; and the address, which follows the
// reader (#doc=FILE&line=N, #picture=FILE, #menu=NAME) so that a link, a
// reload and the browser's Back and Forward go to a place through the
// menus the package's manifest gives. The program's side (page.js) calls
// window.readfilePage; this file calls the machine through Module.
(function() {
  'use strict';
  var COLS = 80, ROWS = 25, PAGE_OF_LINES = 24;
  var body = document.body, stage = document.getElementById('stage');
  var screen = document.getElementById('screen'), layer = document.getElementById('text');
  var live = document.getElementById('live'), reading = document.getElementById('reading');
  var text = '', view = {kind: 'none'}, rows = [];

  function machine(name) {
    var f = window.Module && Module['_' + name];
    if (f) f.apply(null, Array.prototype.slice.call(arguments, 1));
  }

  // ---- the pointer: a cell of the canvas, or nothing outside it

  function cellAt(x, y) {
    var r = screen.getBoundingClientRect();
    if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) return null;
    return {col: Math.floor((x - r.left) * COLS / r.width), row: Math.floor((y - r.top) * ROWS / r.height)};
  }

  function tap(x, y) {
    var cell = cellAt(x, y);
    if (cell) machine('webPointerTap', cell.col, cell.row);
  }

  // A press becomes a tap when it ends near where it began; a finger or a
  // pen that moves scrolls by lines as it goes (the page follows the finger:
  // up is down the document). A mouse that drags selects text instead.
  var press = null;
  stage.addEventListener('pointerdown', function(e) {
    if (!e.isPrimary || (e.pointerType == 'mouse' && e.button != 0)) return;
    press = {x: e.clientX, y: e.clientY, lastY: e.clientY, moved: false, mouse: e.pointerType == 'mouse', rest: 0};
  });
  stage.addEventListener('pointermove', function(e) {
    if (!press || !e.isPrimary) return;
    if (Math.abs(e.clientX - press.x) + Math.abs(e.clientY - press.y) > (press.mouse ? 4 : 10)) press.moved = true;
    if (press.mouse) return;
    var cell = screen.getBoundingClientRect().height / ROWS;
    press.rest += press.lastY - e.clientY;
    press.lastY = e.clientY;
    var lines = Math.trunc(press.rest / cell);
    if (!lines) return;
    press.rest -= lines * cell;
    machine('webPointerScroll', lines);
  });
  stage.addEventListener('pointerup', function(e) {
    var p = press;
    press = null;
    if (!p || !e.isPrimary || p.moved) return;
    if (p.mouse && !window.getSelection().isCollapsed) return;
    tap(p.x, p.y);
  });
  stage.addEventListener('pointercancel', function() { press = null; });

  // The wheel: three lines a notch, however the browser counts its delta.
  var wheelRest = 0;
  stage.addEventListener('wheel', function(e) {
    e.preventDefault();
    var notches = e.deltaMode == 1 ? e.deltaY / 3 : e.deltaMode == 2 ? e.deltaY * PAGE_OF_LINES / 3 : e.deltaY / 100;
    wheelRest += notches * 3;
    var lines = Math.trunc(wheelRest + (wheelRest > 0 ? 1e-6 : -1e-6));
    if (!lines) return;
    wheelRest -= lines;
    machine('webPointerScroll', lines);
  }, {passive: false});

  // ---- the page's own keys, shown on touch devices

  // A finger's key acts as it lifts (a browser may hold back the click of a
  // tap that follows a swipe); a mouse's or the keyboard's acts on click.
  document.querySelectorAll('#keys button[data-scan]').forEach(function(button) {
    var touched = 0;
    function act() { machine('webPressKey', +button.dataset.scan, +button.dataset.word); }
    button.addEventListener('pointerup', function(e) {
      if (e.pointerType == 'mouse') return;
      touched = e.timeStamp;
      act();
    });
    button.addEventListener('click', function(e) {
      if (touched && e.timeStamp - touched < 800) return;
      act();
    });
  });
  var toggle = document.getElementById('reading-toggle');
  toggle.addEventListener('click', function() {
    var on = body.classList.toggle('reading');
    toggle.setAttribute('aria-pressed', on);
    showReading();
    window.dispatchEvent(new Event('resize'));
  });

  var coarse = window.matchMedia('(pointer: coarse)');
  function touchOrNot() {
    var touch = coarse.matches || navigator.maxTouchPoints > 0;
    if (touch == body.classList.contains('touch')) return;
    body.classList.toggle('touch', touch);
    window.dispatchEvent(new Event('resize'));
  }
  touchOrNot();
  coarse.addEventListener('change', touchOrNot);

  // ---- the text layer: 25 rows over the canvas's 25, each as wide as it

  for (var r = 0; r < ROWS; r++) rows.push(layer.appendChild(document.createElement('div')));

  function fitted(w, h) {
    var cellHeight = h / ROWS;
    layer.style.width = w + 'px';
    layer.style.height = h + 'px';
    layer.style.fontSize = cellHeight * 0.8 + 'px';
    layer.style.lineHeight = cellHeight + 'px';
    var measure = document.createElement('canvas').getContext('2d');
    measure.font = cellHeight * 0.8 + 'px monospace';
    var scale = w / COLS / measure.measureText('M').width;
    rows.forEach(function(row) { row.style.transform = 'scaleX(' + scale + ')'; });
  }

  // ---- what changed, said by the live region

  function pageRows(first, last) {
    return text.split('\n').slice(first, last + 1);
  }

  function said(view, before) {
    if (view.kind == 'menu' && view.highlight > 0 &&
        (before.kind != 'menu' || before.highlight != view.highlight || before.labels.join() != view.labels.join())) {
      return view.labels[view.highlight].trim();
    }
    if (view.kind == 'picture') return view.caption.trim();
    if (view.kind != 'document') return '';
    var moved = before.kind == 'document' && before.file == view.file ? view.topLine - before.topLine : 0;
    var page = view.lastRow - view.firstRow + 1;
    var first = view.firstRow, last = view.lastRow;
    if (moved > 0 && moved < page) first = last - moved + 1;
    else if (moved < 0 && -moved < page) last = first - moved - 1;
    else if (before.kind == 'document' && before.file == view.file) return '';
    return pageRows(first, last).filter(function(line) { return line.trim(); }).join('\n');
  }

  function showReading() {
    if (!body.classList.contains('reading')) return;
    reading.textContent = (view.kind == 'document' ? pageRows(view.firstRow, view.lastRow) : text.split('\n')).join('\n');
  }

  function page(newText, newView) {
    var lines = newText ? newText.split('\n') : [];
    for (var r = 0; r < ROWS; r++) {
      var line = lines[r] || '';
      if (rows[r].textContent != line) rows[r].textContent = line;
    }
    text = newText;
    // In the graphics modes the canvas is a picture named by its caption.
    var graphics = !newText;
    screen.setAttribute('aria-hidden', !graphics);
    if (graphics) {
      screen.setAttribute('role', 'img');
      screen.setAttribute('aria-label', newView.kind == 'picture' ? newView.caption.trim() : document.title);
    }
    var before = view;
    view = newView;
    var words = said(view, before);
    if (words && words != live.textContent) live.textContent = words;
    showReading();
    if (placeKey(view) != placeKey(before)) placeChanged();
    if (!appLinked && view.kind == 'menu') linkApp();
  }

  // Installable and offline (the reader's page, not vgldemo's): the web app
  // manifest, and the service worker, which keeps the files of each visit
  // and is told those this visit fetched before it looked after the page.
  // Both once the reader is past the splash: the browser then fetches an
  // icon and the worker the page's files, which the splash does not need.
  var appLinked = false;
  function linkApp() {
    appLinked = true;
    var app = document.querySelector('meta[name=readfile-app]');
    if (app) {
      var link = document.createElement('link');
      link.rel = 'manifest';
      link.href = app.content;
      document.head.appendChild(link);
    }
    // The worker is ready once active, but keeps files only when its
    // activation (which names it the newest) has finished.
    function activated(worker) {
      return worker.state == 'activated' ? Promise.resolve(worker) : new Promise(function(done) {
        worker.addEventListener('statechange', function() {
          if (worker.state == 'activated') done(worker);
        });
      });
    }
    if (app && 'serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
      navigator.serviceWorker.register('sw.js').then(function() {
        return navigator.serviceWorker.ready;
      }).then(function(registration) {
        return activated(registration.active);
      }).then(function(worker) {
        var here = location.origin + '/';
        var fetched = performance.getEntriesByType('resource').map(function(e) { return e.name; })
          .filter(function(url) { return url.indexOf(here) == 0; });
        worker.postMessage({keep: fetched.concat([location.href.split('#')[0]])});
      }).catch(function(error) {
        console.warn('no service worker: ' + error.message);
      });
    }
  }

  // ---- notices and the end

  var noticeTimer = 0;
  function notice(words) {
    var box = document.getElementById('notice');
    box.textContent = words;
    box.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function() { box.hidden = true; }, 8000);
  }

  function state(now) {
    if (now == 'waiting' && target) setTimeout(step, 0);
  }

  // ---- the package's manifest: its menus and what their entries open

  var menus = null;  // name: {entries: [{key, label, target}]}, as the program reads them

  function readManifest(source) {
    menus = {};
    var section = null;
    source.split(/\r?\n/).forEach(function(line) {
      line = line.trim();
      if (!line || line[0] == ';' || line[0] == '#') return;
      var head = /^\[\s*(menu|gallery)\s+(.+?)\s*\]$/.exec(line);
      if (head) {
        section = menus[head[2]] = {entries: []};
        return;
      }
      if (line[0] == '[') {
        section = null;
        return;
      }
      var pair = /^(\w+)\s*=\s*(.*)$/.exec(line);
      if (!section || !pair || pair[1] == 'column') return;
      var bar = pair[2].lastIndexOf(' | ');  // the last, as the program splits
      section.entries.push({key: pair[1], label: (bar < 0 ? pair[2] : pair[2].slice(0, bar)).trim(),
                            target: bar < 0 ? '' : pair[2].slice(bar + 3).trim()});
    });
  }

  function fileFetched(name, data) {
    if (name.toLowerCase() == 'package.ini') readManifest(new TextDecoder().decode(data));
  }

  var missing = {};
  function dosName(name) {
    var dot = name.lastIndexOf('.');
    var stem = dot < 0 ? name : name.slice(0, dot), ext = dot < 0 ? '' : name.slice(dot + 1);
    return (stem.slice(0, 8) + (dot < 0 ? '' : '.' + ext.slice(0, 3))).toLowerCase();
  }

  // Each menu's way from the main menu: [{menu, entry}], breadth first.
  function ways() {
    var found = {main: []}, queue = ['main'];
    while (queue.length) {
      var name = queue.shift(), menu = menus[name];
      if (!menu) continue;
      menu.entries.forEach(function(entry, k) {
        if ((entry.key == 'menu' || entry.key == 'gallery') && !(entry.target in found)) {
          found[entry.target] = found[name].concat([{menu: name, entry: k}]);
          queue.push(entry.target);
        }
      });
    }
    return found;
  }

  // The menu the view shows, by its labels.
  function menuShown(v) {
    if (!menus || v.kind != 'menu') return null;
    var labels = v.labels.slice(1).map(function(l) { return l.trim(); }).join('\n');
    for (var name in menus) {
      if (menus[name].entries.map(function(e) { return e.label; }).join('\n') == labels) return name;
    }
    return null;
  }

  // ---- places: what the address says of a view

  var lastMenu = 'main';

  function placeOf(v) {
    if (v.kind == 'menu') {
      var name = menuShown(v);
      if (name) lastMenu = name;
      var way = (menus && ways()[name]) || [];
      return {hash: !name || name == 'main' ? '' : 'menu=' + encodeURIComponent(name), depth: way.length};
    }
    if (v.kind != 'document' && v.kind != 'picture') return null;
    var depth = ((menus && ways()[lastMenu]) || []).length + 1;
    var hash = (v.kind == 'document' ? 'doc=' : 'picture=') + encodeURIComponent(v.file);
    if (v.kind == 'document' && v.topLine > 1) hash += '&line=' + v.topLine;
    return {hash: hash, depth: depth};
  }

  function placeKey(v) {
    if (v.kind == 'menu') return 'menu\n' + v.labels.join('\n');
    if (v.kind == 'document') return 'document\n' + v.file + '\n' + v.topLine;
    if (v.kind == 'picture') return 'picture\n' + v.file;
    return '';
  }

  // ---- history: one entry for each level gone into, so that Back does what
  // Escape does and Forward goes in again. The entries of this tab are kept
  // in sessionStorage, so that a reload finds them.

  var stack = [], at = 0, returning = false;
  try {
    stack = JSON.parse(sessionStorage.getItem('readfile-places')) || [];
  } catch (e) {
    stack = [];
  }
  at = history.state && typeof history.state.at == 'number' ? history.state.at : 0;
  if (!stack[at]) {
    stack = [];
    at = 0;
  }

  function address(hash) {
    return location.pathname + location.search + (hash ? '#' + hash : '');
  }

  function keep(place) {
    stack[at] = place;
    sessionStorage.setItem('readfile-places', JSON.stringify(stack));
  }

  function placeChanged() {
    var place = placeOf(view);
    if (!place || target) return;
    var here = stack[at];
    if (here && place.depth > here.depth) {
      stack.length = at + 1;
      at++;
      keep(place);
      history.pushState({at: at}, '', address(place.hash));
      return;
    }
    if (here && place.depth < here.depth) {
      // Gone back by the program's own keys: back in the history too, to the
      // entry of that level, when there is one.
      for (var k = at - 1; k >= 0; k--) {
        if (stack[k].depth <= place.depth) break;
      }
      if (k >= 0 && stack[k].depth == place.depth) {
        var steps = k - at;
        at = k;
        keep(place);
        returning = true;
        history.go(steps);
        return;
      }
    }
    keep(place);
    history.replaceState({at: at}, '', address(place.hash));
  }

  window.addEventListener('popstate', function(e) {
    if (returning) {
      returning = false;
      history.replaceState({at: at}, '', address(stack[at].hash));
      return;
    }
    at = e.state && typeof e.state.at == 'number' && stack[e.state.at] ? e.state.at : 0;
    goTo(location.hash.slice(1));
  });

  // ---- going to a place: one key (or tap) at each of the program's key
  // waits, until the view is the place: an extended key past the splash and
  // the intro page, Escape out of what is not on the way, a tap on each
  // entry of the way, then lines down to the line asked for.

  var target = null;

  function goTo(hash) {
    target = {hash: hash, resolved: false};
    if (body.dataset.state == 'waiting') setTimeout(step, 0);
  }

  function resolve() {
    var params = new URLSearchParams(target.hash);
    var all = ways();
    var want = params.get('doc') ? ['doc', params.get('doc')] : params.get('picture') ? ['picture', params.get('picture')] : null;
    target.way = [];
    target.menu = 'main';
    target.line = Math.max(1, parseInt(params.get('line'), 10) || 1);
    if (want) {
      for (var name in all) {
        var k = menus[name] ? menus[name].entries.findIndex(function(e) {
          return e.key == want[0] && e.target.toLowerCase() == want[1].toLowerCase();
        }) : -1;
        if (k >= 0) {
          target.way = all[name].concat([{menu: name, entry: k}]);
          target.file = menus[name].entries[k].target;
          target.kind = want[0] == 'doc' ? 'document' : 'picture';
          target.menu = null;
          return;
        }
      }
    } else if (params.get('menu') && all[params.get('menu')]) {
      target.way = all[params.get('menu')];
      target.menu = params.get('menu');
    }
  }

  function tapEntry(k) {
    machine('webPointerTap', view.col, view.row + k + 1);
  }

  function arrived() {
    target = null;
    placeChanged();
  }

  function step() {
    if (!target || body.dataset.state != 'waiting') return;
    if (view.kind == 'anyKey') return machine('webPressKey', 0x44, 0x4400);  // F10
    if (!menus) return arrived();  // no manifest: nothing to go by
    if (!target.resolved) {
      resolve();
      target.resolved = true;
    }
    if (view.kind == 'menu') {
      var name = menuShown(view);
      if (name == null) return arrived();  // a menu the manifest does not give: stay
      var k = target.way.findIndex(function(w) { return w.menu == name; });
      if (k >= 0) return tapEntry(target.way[k].entry);
      if (name == target.menu || name == 'main') return arrived();
      return machine('webPressKey', 1, 0x011B);  // Escape
    }
    if ((view.kind == 'document' || view.kind == 'picture') && view.kind == target.kind &&
        view.file.toLowerCase() == target.file.toLowerCase()) {
      if (view.kind == 'document' && !view.lines && missing[dosName(view.file)]) {
        target = {hash: '', resolved: false};  // a missing file: the main menu instead
        return machine('webPressKey', 1, 0x011B);
      }
      if (view.kind == 'document' && view.topLine != target.line && view.topLine != target.lastTop) {
        target.lastTop = view.topLine;
        return machine('webPointerScroll', Math.max(-PAGE_OF_LINES, Math.min(PAGE_OF_LINES, target.line - view.topLine)));
      }
      return arrived();
    }
    return machine('webPressKey', 1, 0x011B);  // Escape
  }

  window.readfilePage = {
    fitted: fitted, page: page, state: state, notice: notice, fileFetched: fileFetched,
    fileMissing: function(name) { missing[name.toLowerCase()] = true; },
  };

  // This script comes after the program's first frame: what it missed is
  // told again (the manifest, the canvas's size, the screen and the view).
  if (Module.manifest) fileFetched('package.ini', Module.manifest);

  window.dispatchEvent(new Event('resize'));
  machine('webTellPageAgain');
  if (location.hash.length > 1) goTo(location.hash.slice(1));
})();
