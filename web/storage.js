// Progress storage in the browser, linked into the module (--js-library). The folder /persistent is kept in
// IndexedDB: it is read in before main starts, and written out after every store save and whenever the page
// is hidden (engine::Persistence::Flush, from the store and from the main loop). Writing is asynchronous; a failed write is logged and retried. A browser
// that refuses storage (private mode, no quota) is reported once to the page and the game plays on without
// keeping progress.
mergeInto(LibraryManager.library, {
  $RopeshotStorage__deps: ['$FS', '$IDBFS'],
  $RopeshotStorage__postset: 'RopeshotStorage.install();',
  $RopeshotStorage: {
    root: '/persistent',
    // 'reading' until the first read is done, then 'ready' or 'refused'; 'disk' under node.
    state: 'reading',
    refusal: '',
    writing: false,
    writeAgain: false,
    retryDelayMs: 0,
    retryTimer: null,
    failedWrites: 0,
    writes: 0,

    install: function() {
      // The page and the browser tests read the state here (Module.storage.writes, .state, ...).
      Module['storage'] = RopeshotStorage;
      addOnPreRun(RopeshotStorage.read);
    },

    describe: function(error) {
      if (!error) return 'unknown error';
      if (error.name == 'QuotaExceededError') return 'no storage space left (' + error.name + ')';
      var text = error.message || error.name || String(error);
      if (error.errno !== undefined && !error.message) text = 'file system error ' + error.errno;
      return text;
    },

    refuse: function(reason) {
      RopeshotStorage.state = 'refused';
      RopeshotStorage.refusal = reason;
      if (Module['onStorageRefused']) Module['onStorageRefused'](reason);
    },

    read: function() {
      // Under node (the engine's suites) files are on the real disk already.
      if (ENVIRONMENT_IS_NODE) {
        RopeshotStorage.state = 'disk';
        return;
      }
      FS.mkdir(RopeshotStorage.root);
      FS.mount(IDBFS, {}, RopeshotStorage.root);
      if (typeof indexedDB == 'undefined' || !indexedDB) {
        RopeshotStorage.refuse('this browser offers no IndexedDB');
        return;
      }
      addRunDependency('ropeshot-storage');
      FS.syncfs(true, function(error) {
        if (error) RopeshotStorage.refuse(RopeshotStorage.describe(error));
        else RopeshotStorage.state = 'ready';
        removeRunDependency('ropeshot-storage');
      });
    },

    // level: 0 info, 1 warning, 2 error; into the game's log once main runs.
    report: function(level, text) {
      if (typeof _ropeshot_storage_report != 'function') {
        err('storage: ' + text);
        return;
      }
      var stack = stackSave();
      try {
        _ropeshot_storage_report(level, allocateUTF8OnStack(text));
      } finally {
        stackRestore(stack);
      }
    },

    write: function() {
      if (RopeshotStorage.state != 'ready') return;
      if (RopeshotStorage.writing) {
        RopeshotStorage.writeAgain = true;
        return;
      }
      if (RopeshotStorage.retryTimer !== null) {
        clearTimeout(RopeshotStorage.retryTimer);
        RopeshotStorage.retryTimer = null;
      }
      RopeshotStorage.writing = true;
      FS.syncfs(false, function(error) {
        RopeshotStorage.writing = false;
        if (error) {
          RopeshotStorage.failedWrites++;
          var reason = RopeshotStorage.describe(error);
          if (error.name == 'QuotaExceededError' && Module['onStorageRefused']) {
            Module['onStorageRefused'](reason);
          }
          // Retried after 1 s, doubling to at most 30 s, until a write goes through.
          RopeshotStorage.retryDelayMs = Math.min(Math.max(RopeshotStorage.retryDelayMs * 2, 1000), 30000);
          RopeshotStorage.report(2, 'progress not written to the browser\'s storage: ' + reason +
                                 '; trying again in ' + RopeshotStorage.retryDelayMs / 1000 + ' s');
          RopeshotStorage.retryTimer = setTimeout(function() {
            RopeshotStorage.retryTimer = null;
            RopeshotStorage.write();
          }, RopeshotStorage.retryDelayMs);
          return;
        }
        RopeshotStorage.writes++;
        if (RopeshotStorage.failedWrites > 0) {
          RopeshotStorage.report(0, 'progress written to the browser\'s storage again after ' +
                                 RopeshotStorage.failedWrites + ' failed attempts');
          RopeshotStorage.failedWrites = 0;
        }
        RopeshotStorage.retryDelayMs = 0;
        if (Module['onStorageWritten']) Module['onStorageWritten'](RopeshotStorage.writes);
        if (RopeshotStorage.writeAgain) {
          RopeshotStorage.writeAgain = false;
          RopeshotStorage.write();
        }
      });
    },
  },

  ropeshot_storage_start__deps: ['$RopeshotStorage'],
  ropeshot_storage_start: function() {
    if (RopeshotStorage.state == 'refused') {
      RopeshotStorage.report(1, 'the browser refuses storage (' + RopeshotStorage.refusal +
                             '): progress is not kept after this page closes');
    }
    return RopeshotStorage.state == 'ready';
  },

  ropeshot_storage_write__deps: ['$RopeshotStorage'],
  ropeshot_storage_write: function() {
    RopeshotStorage.write();
  },
});
