// The page side of the browser back end (linked with emcc --js-library).
// Elements are made and changed only on the program's behalf; event
// listeners never call into the program: they put the input into a queue
// and wake a sleeping pass, which takes the input and dispatches it (see
// Backend.cpp). Under node there is no page: the queue, the focus and the
// visibility still work, nothing is drawn.

mergeInto(LibraryManager.library, {
  // The back end's whole state on the page side, every field declared here
  // (Backend.cpp keeps the handles by the same ids), and the helpers that
  // work on it.
  $GD: {
    els: {},        // id -> element (or, without a page, a plain object)
    queue: [],      // inputs not yet taken: [kind, id, event time, heard at]
    wake: null,     // ends the current sleep early
    sleeping: null, // looks at the current sleep's timers again (the page hidden or shown)
    focusId: 0,     // the focus without a page
    pendingFocus: 0, // the focus asked for before its window was shown
    live: null,     // the live region for screen readers
    root: null,     // where the windows go
    fitting: false, // the page's size changes are listened to
    worker: undefined, // the timer worker: not yet asked for, null for none
    timers: {},     // the worker's timers not yet fired, by key
    timerSeq: 0,
    // A bench may watch the passes: if the page was given a window.gdProbe
    // before it loaded, its sleep() hears of each sleep with a time limit
    // (when it should end, when it ended, whether an input ended it) and its
    // click() of each click taken (when the event was made, when the
    // listener heard it, when a pass took it).
    probe: function(kind, item) {
      if (typeof gdProbe !== 'undefined' && gdProbe[kind]) gdProbe[kind](item);
    },
    // Forms made while the clock is simulated get no elements: no one looks
    // at them, and they must not take the focus from the page.
    offscreen: false,
    hasPage: function() { return typeof document !== 'undefined' && !GD.offscreen; },
    color: function(c) { return '#' + (c >>> 0).toString(16).padStart(6, '0'); },
    // Input kinds, as Backend.cpp reads them.
    CLICK: 1, CLOSE: 2, STEP_BACK: 3, STEP_ON: 4, SELECT: 5, QUIT: 6,
    post: function(kind, id, stamp) {
      GD.queue.push([kind, id, stamp, stamp === undefined ? 0 : performance.now()]);
      var w = GD.wake;
      if (w) { GD.wake = null; w(); }
    },
    el: function(tag, cls, parent) {
      var e = document.createElement(tag);
      if (cls) e.className = cls;
      if (parent) parent.appendChild(e);
      return e;
    },
    // Where children of the element go.
    inner: function(e) { return e.gdClient || e; },
    // Fits each shown window to the room it has as a whole: scaled, never
    // rearranged, to the width of the page (and in landscape or when drawn
    // larger, to the height of the screen too; a root marked data-gd-raum
    // gives its own box as the room, data-gd-hoechstens a largest scale).
    // Larger than drawn only in quarter
    // steps, so that its edges stay sharp. On a coarse pointer each
    // control takes taps from at least TARGET CSS pixels square around it
    // (fenster.css), which in the window's own pixels is TARGET / scale.
    TARGET: 50,
    fit: function() {
      if (!GD.hasPage() || !GD.root) return;
      var cs = getComputedStyle(GD.root), box = 'gdRaum' in GD.root.dataset;
      var availW = GD.root.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
      var availH = (box ? GD.root.clientHeight : window.innerHeight) - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
      var landscape = window.innerWidth > window.innerHeight;
      var coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
      Array.prototype.forEach.call(GD.root.querySelectorAll('.gd-window'), function(w) {
        var W = w.offsetWidth, H = w.offsetHeight;
        if (!W || !H) return;
        var s = availW / W;
        if (landscape || box || s > 1) s = Math.min(s, availH / H);
        s = s > 1 ? Math.floor(Math.min(s, Number(GD.root.dataset.gdHoechstens) || s) * 4) / 4 : Math.max(s, 0.2);
        w.style.transform = s !== 1 ? 'scale(' + s + ')' : '';
        w.style.transformOrigin = '0 0';
        // A transform leaves the layout as it was: the margins give the page
        // the scaled size, so nothing scrolls sideways.
        w.style.marginRight = s !== 1 ? (W * s - W) + 'px' : '';
        w.style.marginBottom = s !== 1 ? (H * s - H) + 'px' : '';
        w.style.setProperty('--gd-ziel', (coarse ? GD.TARGET / s : 0) + 'px');
        // A panel's bevel stays at least one CSS pixel wide however far the
        // window is scaled down (fenster.css); thinner, engines blend it
        // into the face or drop it. Engines draw borders in whole pixels.
        w.style.setProperty('--gd-kante', Math.ceil(1 / s - 1e-6) + 'px');
        w.dataset.gdScale = String(s);
      });
    },
  },

  gd_init__deps: ['$GD'],
  gd_init: function() {
    if (!GD.hasPage()) return;
    var root = document.getElementById('gd-root') || document.body;
    if (!GD.live) {
      GD.live = GD.el('div', 'gd-live', document.body);
      // Polite and not atomic: each added sentence is spoken on its own.
      GD.live.setAttribute('aria-live', 'polite');
    }
    GD.root = root;
    if (!GD.fitting) {
      GD.fitting = true;
      window.addEventListener('resize', GD.fit);
      document.addEventListener('fullscreenchange', GD.fit);
      if (window.matchMedia) matchMedia('(pointer: coarse)').addEventListener('change', GD.fit);
    }
  },

  gd_finish__deps: ['$GD'],
  gd_finish: function() {
    if (!GD.hasPage()) return;
    var p = GD.el('p', 'gd-ended', GD.root);
    p.setAttribute('role', 'status');
    p.textContent = 'Das Programm ist beendet. Zum erneuten Start die Seite neu laden.';
  },

  gd_offscreen__deps: ['$GD'],
  gd_offscreen: function(on) { GD.offscreen = !!on; },

  gd_create_form__deps: ['$GD'],
  gd_create_form: function(id, caption, width, height, color, font, px) {
    if (!GD.hasPage()) { GD.els[id] = {shown: false}; return; }
    var w = GD.el('div', 'gd-window', null);
    w.style.display = 'none';
    w.style.width = width + 'px';
    w.style.height = height + 'px';
    w.setAttribute('role', 'dialog');
    var bar = GD.el('div', 'gd-titlebar', w);
    var title = GD.el('span', 'gd-title', bar);
    title.id = 'gd-title-' + id;
    title.textContent = UTF8ToString(caption);
    w.setAttribute('aria-labelledby', title.id);
    var close = GD.el('button', 'gd-close', bar);
    close.type = 'button';
    close.tabIndex = -1;  // as a window's close button: by mouse, not a tab stop
    close.setAttribute('aria-label', 'Schließen');
    close.textContent = '\u2715';
    close.addEventListener('click', function(ev) { ev.preventDefault(); GD.post(GD.CLOSE, id); });
    var client = GD.el('div', 'gd-client', w);
    // Tab and Shift+Tab go round the window's tab stops, as in a window of
    // the desktop (the browser's own keys, F6 or Ctrl+L, still leave it).
    client.addEventListener('keydown', function(ev) {
      if (ev.key !== 'Tab' || ev.altKey || ev.ctrlKey || ev.metaKey) return;
      var stops = Array.prototype.filter.call(client.querySelectorAll('button, input'), function(e) {
        return e.tabIndex >= 0 && !e.disabled;
      });
      if (!stops.length) return;
      var at = stops.indexOf(document.activeElement);
      if (ev.shiftKey ? at === 0 : at === stops.length - 1) {
        ev.preventDefault();
        stops[ev.shiftKey ? stops.length - 1 : 0].focus();
      }
    });
    client.style.background = GD.color(color);
    client.style.fontFamily = '"' + UTF8ToString(font) + '", "DejaVu Sans", sans-serif';
    client.style.fontSize = px + 'px';
    w.gdClient = client;
    w.gdTitle = title;
    w.dataset.gdId = id;
    GD.els[id] = w;
    GD.root.appendChild(w);
  },

  gd_create__deps: ['$GD'],
  // kind: 1 panel, 2 button, 3 radio group.
  gd_create: function(id, kind, parentId) {
    if (!GD.hasPage()) { GD.els[id] = {}; return; }
    var parent = GD.inner(GD.els[parentId] || GD.root);
    var e;
    if (kind === 1) {
      e = GD.el('div', 'gd-panel', parent);
      e.setAttribute('role', 'group');
      var cap = GD.el('span', 'gd-caption', e);
      cap.setAttribute('aria-hidden', 'true');
      e.gdCaption = cap;
    } else if (kind === 2) {
      e = GD.el('button', 'gd-button', parent);
      e.type = 'button';
      e.addEventListener('click', function(ev) { ev.preventDefault(); GD.post(GD.CLICK, id, ev.timeStamp); });
    } else {
      e = GD.el('div', 'gd-group', parent);
      e.setAttribute('role', 'radiogroup');
      var frame = GD.el('div', 'gd-frame', e);
      frame.setAttribute('aria-hidden', 'true');
      var cap = GD.el('span', 'gd-legend', e);
      cap.id = 'gd-legend-' + id;
      e.setAttribute('aria-labelledby', cap.id);
      e.gdCaption = cap;
    }
    e.dataset.gdId = id;
    GD.els[id] = e;
  },

  gd_create_item__deps: ['$GD'],
  gd_create_item: function(id, groupId, index, count, text) {
    if (!GD.hasPage()) { GD.els[id] = {}; return; }
    var g = GD.els[groupId];
    var label = GD.el('label', 'gd-item', g);
    var input = GD.el('input', null, label);
    input.type = 'radio';
    input.name = 'gd-group-' + groupId;
    input.tabIndex = -1;
    // The place in the group, as a screen reader says it ("2 von 5").
    input.setAttribute('aria-posinset', index + 1);
    input.setAttribute('aria-setsize', count);
    var span = GD.el('span', null, label);
    span.textContent = UTF8ToString(text);
    // The browser checks the clicked item, as the program then does too. (A
    // cancelled click would undo the program's choice after the listeners.)
    input.addEventListener('click', function() { GD.post(GD.SELECT, id); });
    input.addEventListener('keydown', function(ev) {
      var k = ev.key;
      if (ev.altKey || ev.ctrlKey || ev.metaKey) return;
      if (k === 'ArrowLeft' || k === 'ArrowUp') { ev.preventDefault(); GD.post(GD.STEP_BACK, id); }
      else if (k === 'ArrowRight' || k === 'ArrowDown') { ev.preventDefault(); GD.post(GD.STEP_ON, id); }
    });
    label.gdInput = input;
    input.dataset.gdId = id;
    label.dataset.gdId = id;
    GD.els[id] = label;
  },

  gd_destroy__deps: ['$GD'],
  gd_destroy: function(id) {
    var e = GD.els[id];
    delete GD.els[id];
    if (GD.focusId === id) GD.focusId = 0;
    if (GD.pendingFocus === id) GD.pendingFocus = 0;
    if (e && e.parentNode) e.parentNode.removeChild(e);
  },

  gd_bounds__deps: ['$GD'],
  gd_bounds: function(id, left, top, width, height) {
    var e = GD.els[id];
    if (!e || !e.style || e.className === 'gd-window') return;
    var s = e.style;
    s.left = left + 'px';
    s.top = top + 'px';
    s.width = width + 'px';
    s.height = height + 'px';
  },

  gd_text__deps: ['$GD'],
  gd_text: function(id, text) {
    var e = GD.els[id];
    if (!e || !GD.hasPage()) return;
    var t = UTF8ToString(text);
    if (e.gdTitle) e.gdTitle.textContent = t;
    else if (e.gdCaption) e.gdCaption.textContent = t;
    else if (e.gdInput) e.lastChild.textContent = t;
    else e.textContent = t;
  },

  gd_face__deps: ['$GD'],
  gd_face: function(id, color) {
    var e = GD.els[id];
    if (!e || !GD.hasPage()) return;
    (e.gdClient || e).style.backgroundColor = GD.color(color);
  },

  gd_checked__deps: ['$GD'],
  gd_checked: function(id, on) {
    var e = GD.els[id];
    if (e && e.gdInput) e.gdInput.checked = !!on;
  },

  gd_tabstop__deps: ['$GD'],
  gd_tabstop: function(id, on) {
    var e = GD.els[id];
    if (!e || !GD.hasPage()) return;
    (e.gdInput || e).tabIndex = on ? 0 : -1;
  },

  gd_access__deps: ['$GD'],
  gd_access: function(id, name, description) {
    var e = GD.els[id];
    if (!e || !GD.hasPage()) return;
    var n = UTF8ToString(name), d = UTF8ToString(description);
    var t = e.gdInput || e;
    if (n) t.setAttribute('aria-label', n); else t.removeAttribute('aria-label');
    if (d) t.setAttribute('aria-description', d); else t.removeAttribute('aria-description');
  },

  gd_focus__deps: ['$GD'],
  gd_focus: function(id) {
    GD.focusId = id;
    var e = GD.els[id];
    if (!e || !GD.hasPage()) return;
    var t = e.gdInput || e;
    t.focus({preventScroll: true});
    if (document.activeElement !== t) GD.pendingFocus = id;  // not shown yet
  },

  gd_focused__deps: ['$GD'],
  gd_focused: function(formId) {
    if (!GD.hasPage()) return GD.els[GD.focusId] ? GD.focusId : 0;
    var a = document.activeElement, w = GD.els[formId];
    if (!a || !w || !w.contains(a) || !a.dataset || !a.dataset.gdId) return 0;
    return Number(a.dataset.gdId);
  },

  gd_show__deps: ['$GD'],
  gd_show: function(id) {
    var e = GD.els[id];
    if (!e) return;
    if (!GD.hasPage()) { e.shown = true; return; }
    e.style.display = '';
    GD.fit();
    var p = GD.els[GD.pendingFocus];
    GD.pendingFocus = 0;
    if (p) (p.gdInput || p).focus({preventScroll: true});
  },

  gd_visible__deps: ['$GD'],
  gd_visible: function(id) {
    var e = GD.els[id];
    if (!e) return 0;
    if (!GD.hasPage()) return e.shown ? 1 : 0;
    return e.isConnected && getComputedStyle(e).display !== 'none' ? 1 : 0;
  },

  gd_announce__deps: ['$GD'],
  gd_announce: function(sentence) {
    if (!GD.hasPage() || !GD.live) return;
    // A new node for each sentence: screen readers speak what is added, so
    // the same sentence twice is spoken twice, and sentences given in one go
    // are all spoken. The oldest go; removals are not spoken.
    var p = document.createElement('p');
    p.textContent = UTF8ToString(sentence);
    GD.live.appendChild(p);
    while (GD.live.childNodes.length > 8) GD.live.removeChild(GD.live.firstChild);
  },

  // The message queue.
  gd_post__deps: ['$GD'],
  gd_post: function(kind, id) { GD.post(kind, id); },

  gd_pending__deps: ['$GD'],
  gd_pending: function() { return GD.queue.length; },

  // Takes the oldest input: kind * 2^24 + id (ids stay below 2^24), or 0.
  gd_take__deps: ['$GD'],
  gd_take: function() {
    var m = GD.queue.shift();
    if (!m) return 0;
    if (m[2] !== undefined) GD.probe('click', {made: m[2], heard: m[3], taken: performance.now()});
    return m[0] * 16777216 + m[1];
  },

  gd_drop__deps: ['$GD'],
  gd_drop: function(kind) {
    GD.queue = GD.queue.filter(function(m) { return m[0] !== kind; });
  },

  // Sleeps until an input arrives or ms milliseconds have passed (ms < 0:
  // no time limit). A browser fires a timer when it likes after its time:
  // mostly within a millisecond, but some engines hold one back by tens of
  // milliseconds now and then (Firefox up to 48 ms on a 500 ms timer), and
  // the program's next wait only begins when this one has ended, so such
  // timers would add up over a run. So a sleep is a few timers one after the
  // other: while more than LAST ms are left, one aimed a tenth of the time
  // left before the end; then one for the rest, which is short and so
  // precise. None ends the sleep before its end, and the caller's wait
  // checks its counter besides. (A finish that looked at
  // the clock in a loop of messages to itself kept Firefox from painting for
  // hundreds of milliseconds.)
  LAST: 50,
  gd_sleep__deps: ['$GD', '$Asyncify'],
  gd_sleep: function(ms) {
    // A hidden tab's timers fire at most once a second, and once it has been
    // hidden for a minute, once a minute; a worker's timers keep their pace.
    // So while the page is hidden each timer of a wait is also asked of a
    // worker (see after() below), and whichever fires first counts; when the
    // page is hidden during a timer, the timer is set anew. A page whose policy forbids
    // workers from blob: addresses has only its own timers, throttled while
    // hidden; then a wait still waits its whole time from when it began, so
    // no step is skipped to catch up.
    if (GD.worker === undefined && GD.hasPage()) {
      GD.worker = null;
      try {
        var code = 'onmessage=function(e){setTimeout(function(){postMessage(e.data[0])},e.data[1])}';
        var w = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
        w.onmessage = function(e) { var f = GD.timers[e.data]; delete GD.timers[e.data]; if (f) f(); };
        w.onerror = function() { GD.worker = null; };
        GD.worker = w;
      } catch (e) {
        GD.worker = null;
      }
      document.addEventListener('visibilitychange', function() { if (GD.sleeping) GD.sleeping(); });
    }
    Asyncify.handleSleep(function(wakeUp) {
      if (GD.queue.length) { wakeUp(); return; }
      var timer = null, done = false, from = performance.now(), due = from + ms;
      var end = function(byInput) {
        if (done) return;
        done = true;
        if (timer) timer.cancel();
        GD.wake = null;
        GD.sleeping = null;
        if (ms >= 0 && GD.hasPage()) GD.probe('sleep', {ms: ms, due: due, woke: performance.now(), input: byInput});
        wakeUp();
      };
      // One timer of the wait: the page's, and the worker's too while hidden
      // or for less than 4 ms (the page's timers set from a timer, as these
      // are, wait 4 ms at least), whichever fires first.
      var hidden = function() { return GD.hasPage() && document.hidden; };
      var after = function(delay, f) {
        var id = setTimeout(f, delay), key = 0;
        if (GD.worker && (hidden() || delay < 4)) {
          key = ++GD.timerSeq;
          GD.timers[key] = f;
          GD.worker.postMessage([key, delay]);
        }
        return {cancel: function() { clearTimeout(id); if (key) delete GD.timers[key]; }};
      };
      var look = function() {
        if (done) return;
        if (timer) timer.cancel();
        timer = null;
        var left = due - performance.now();
        if (left <= 0) end(false);
        // A hidden page's own timers come once a second at most: one for the rest.
        else if (left <= GD.LAST || (!GD.worker && hidden())) timer = after(Math.ceil(left), look);
        else timer = after(Math.floor(left - left / 10), look);
      };
      if (ms >= 0) {
        GD.sleeping = look;
        look();
      }
      // An input wakes the pass right after the listener has returned.
      GD.wake = function() { queueMicrotask(function() { end(true); }); };
    });
  },
});
