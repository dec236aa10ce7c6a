// What the page's program takes from here instead of from emscripten's own
// JavaScript (linked with --js-library, src/frontend/web/CMakeLists.txt).
mergeInto(LibraryManager.library, {
  // The program makes a saved file safe (fsync) before it renames it over
  // the old one. Emscripten's own fd_sync stores the whole disk in the
  // browser's IndexedDB there and then, the program suspended until the
  // browser has written it: tens of milliseconds in the middle of a key, for
  // a copy of the disk that holds the half-saved file. The page stores the
  // disk at the program's next wait (page/designer-page.js, persist), once
  // the file is in place, and asks before it is left while a store is
  // unfinished; here the file is as safe as the page's memory holds it.
  fd_sync__deps: ['$FS'],
  fd_sync: function(fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },
});
