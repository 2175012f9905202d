// Runs inside the game's module before main(): the saves folder /save lives in the browser's
// IndexedDB. It is read back before the game starts, and written out after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('zorvatel-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('zorvatel: cannot read the saved game from this browser', err);
    removeRunDependency('zorvatel-saves');
  });
});

// Called by the game after each file it writes. Copies run one at a time; a save that comes
// during a copy is taken by one more copy after it. savesPending() is true until the last
// save is in IndexedDB.
(function () {
  var busy = false, again = false;
  Module.savesPending = function () { return busy || again; };
  Module.persistSaves = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('zorvatel: cannot keep the saved game in this browser', err);
      if (again) { again = false; Module.persistSaves(); }
    });
  };
})();
