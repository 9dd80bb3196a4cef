// Runs in the module's own scope before main. The save folder (/unroll) lives in IndexedDB
// through IDBFS: it is read in before the game starts, so the game finds its save file where it
// always does, and written back whenever the game flushes it (web/BrowserStorage.cpp).
Module.unrollStorageFlushes = 0;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/unroll');
  FS.mount(IDBFS, {}, '/unroll');
  addRunDependency('unroll-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      // Private windows and full disks refuse IndexedDB: the game still plays, from new progress.
      console.warn('unroll: the saved progress could not be read from the browser storage: ' + err);
    }
    unrollStorage.flushed = unrollStorageSignature();
    removeRunDependency('unroll-storage');
    // The game also saves while it runs (a won level); a page can be killed without notice, so
    // what changed in the folder reaches the storage within a second.
    setInterval(function () {
      if (unrollStorageSignature() !== unrollStorage.flushed) {
        unrollFlushStorage();
      }
    }, 1000);
  });
});

// Names and change times of everything in the save folder: a cheap look for a change (two files).
function unrollStorageSignature() {
  var parts = [];
  (function walk(path) {
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') {
        return;
      }
      var full = path + '/' + name;
      var stat = FS.stat(full);
      parts.push(full + ':' + stat.mtime.getTime() + ':' + stat.size);
      if (FS.isDir(stat.mode)) {
        walk(full);
      }
    });
  })('/unroll');
  return parts.join('|');
}

var unrollStorage = { busy: false, again: false, flushed: '' };
function unrollFlushStorage() {
  // IDBFS allows one sync at a time; a flush asked for meanwhile runs after it, so the last
  // write always reaches the storage.
  if (unrollStorage.busy) {
    unrollStorage.again = true;
    return;
  }
  unrollStorage.busy = true;
  var signature = unrollStorageSignature();
  FS.syncfs(false, function (err) {
    unrollStorage.busy = false;
    if (err) {
      console.error('unroll: the progress could not be written to the browser storage: ' + err);
    } else {
      unrollStorage.flushed = signature;
    }
    Module.unrollStorageFlushes++;
    if (unrollStorage.again) {
      unrollStorage.again = false;
      unrollFlushStorage();
    }
  });
}

// Where the player would tap next, in the page's CSS pixels (what a touch event carries), or null
// while no roll can be tapped. The game answers in the canvas's pixels from its lower-left corner.
Module.unrollTapPoint = function () {
  if (!Module._unroll_next_tap_point || !Module._unroll_next_tap_point()) {
    return null;
  }
  var point = Module.unrollTapPointFound;
  var canvas = Module.canvas;
  var box = canvas.getBoundingClientRect();
  return {
    x: box.left + point.x * box.width / canvas.width,
    y: box.top + (canvas.height - point.y) * box.height / canvas.height,
  };
};
