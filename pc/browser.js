// The page side of the browser front-end: the canvas, and the page's keys.
//
// The program may be suspended (waiting for a frame or sleeping) when a key
// event comes, and calling into it then would run it twice at once. So the
// listeners only queue; the front-end drains the queue when the program
// next polls the BIOS.
mergeInto(LibraryManager.library, {
  $hglPage: {
    canvas: null,
    context: null,
    image: null,
    codes: null,  // the codes the PC keyboard has: the page keeps none of them
    events: [],   // [kind, code]: 1 down, 3 repeat, 0 up, 4 focus lost
    waiting: false,  // the program looks for a key, and has every one given
  },

  hgl_page_open__deps: ['$hglPage'],
  hgl_page_open: function (codes) {
    var page = hglPage;
    page.canvas = Module['canvas'] || document.getElementById('screen');
    if (!page.canvas) return 0;
    page.context = page.canvas.getContext('2d', {alpha: false});
    page.codes = new Set(UTF8ToString(codes).split(' '));
    var key = function (down) {
      return function (e) {
        if (!page.codes.has(e.code)) return;
        // Every key of the PC is the program's: no F5 reload, F6 address
        // bar, Tab focus move, Space scroll or Alt menu.
        e.preventDefault();
        e.stopPropagation();
        page.events.push([down ? (e.repeat ? 3 : 1) : 0, e.code]);
        page.waiting = false;
      };
    };
    window.addEventListener('keydown', key(true), true);
    window.addEventListener('keyup', key(false), true);
    // Keys released while the page had no focus never come.
    window.addEventListener('blur', function () { page.events.push([4, '']); });
    page.canvas.focus();
    // For whoever types on the page by program, as the headless front-end
    // does: the next key when the program is ready for it.
    Module['waitingForKey'] = function () { return page.waiting; };
    return 1;
  },

  hgl_page_waiting__deps: ['$hglPage'],
  hgl_page_waiting: function () {
    if (!hglPage.events.length) hglPage.waiting = true;
  },

  // The next event's kind, its code into code; -1 when there is none.
  hgl_page_next_event__deps: ['$hglPage'],
  hgl_page_next_event: function (code, size) {
    var e = hglPage.events.shift();
    if (!e) return -1;
    stringToUTF8(e[1], code, size);
    return e[0];
  },

  // The picture's pixels stay in the program's memory, and the ImageData
  // is a view of them: a frame is one put of the rows that changed, with
  // no copy on this side. A grown memory leaves the old view detached.
  hgl_page_present__deps: ['$hglPage'],
  hgl_page_present: function (rgba, width, height, first, end) {
    var page = hglPage;
    if (page.canvas.width !== width || page.canvas.height !== height) {
      page.canvas.width = width;
      page.canvas.height = height;
      page.image = null;
      first = 0;
      end = height;
      if (Module['onScreenSize']) Module['onScreenSize'](width, height);
    }
    if (!page.image || page.image.data.buffer !== HEAPU8.buffer ||
        page.image.data.byteOffset !== rgba) {
      page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                 width, height);
    }
    page.context.putImageData(page.image, 0, 0, 0, first, width, end - first);
  },

  // Returns at the page's next animation frame; a hidden page has none, so
  // a timer stands in after a while.
  hgl_page_frame__deps: ['$hglPage'],
  hgl_page_frame: function () {
    Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var wake = function () {
        if (done) return;
        done = true;
        wakeUp();
      };
      requestAnimationFrame(wake);
      setTimeout(wake, 100);
    });
  },

  hgl_page_ended: function (status) {
    if (Module['onEnded']) Module['onEnded'](status);
  },
});
