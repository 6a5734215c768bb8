// The programs' clock in the browser (emscripten_get_now, behind clock_gettime). The PC
// reads its clock dozens of times a frame, and a browser blurs performance.now() for
// safety at several times the cost of Date.now(): so the clock is performance.now() taken
// now and then, plus the milliseconds Date.now() says went by since, never going back.
mergeInto(LibraryManager.library, {
  $webClock: { taken: 0, date: -Infinity, last: 0 },
  emscripten_get_now__deps: ['$webClock'],
  emscripten_get_now: function () {
    var date = Date.now();
    var since = date - webClock.date;
    var now;
    // Taken again every 16 ms or so, and whenever the wall clock was set back.
    if (since < 0 || since > 16) {
      webClock.taken = now = performance.now();
      webClock.date = date;
    } else {
      now = webClock.taken + since;
    }
    if (now < webClock.last) now = webClock.last;
    webClock.last = now;
    return now;
  },
});
