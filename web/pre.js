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
    removeRunDependency('unroll-storage');
  });
});

var unrollStorage = { busy: false, again: false };
function unrollFlushStorage() {
  // IDBFS allows one sync at a time; a flush asked for meanwhile runs after it, so the last
  // write always reaches the storage.
  if (unrollStorage.busy) {
    unrollStorage.again = true;
    return;
  }
  unrollStorage.busy = true;
  FS.syncfs(false, function (err) {
    unrollStorage.busy = false;
    if (err) {
      console.error('unroll: the progress could not be written to the browser storage: ' + err);
    }
    Module.unrollStorageFlushes++;
    if (unrollStorage.again) {
      unrollStorage.again = false;
      unrollFlushStorage();
    }
  });
}
