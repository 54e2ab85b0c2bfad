// Runs inside the module before main: the store's folder is the page's IndexedDB, loaded
// before main opens the store and saved after every write (WebHost::PersistStorage).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('crew-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('store: cannot read the saved progress: ' + err);
    removeRunDependency('crew-store');
  });
});

(function () {
  var busy = false;
  var again = false;
  Module.crewSaves = 0;
  Module.crewSaveIdle = function () {
    return !busy && !again;
  };
  // One save at a time; writes during a save are covered by one more right after it.
  Module.crewPersist = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('store: cannot save the progress: ' + err);
      else Module.crewSaves++;
      if (again) {
        again = false;
        Module.crewPersist();
      }
    });
  };
})();
