// The page around designer: the canvas the web host draws on, the keys it
// passes on, the disk the browser keeps (IndexedDB), files in and out, and
// the printer's paper. The program itself is designer.js and designer.wasm
// (src/frontend/web/web_host.*, web_main.cpp), which calls Module.page.
//
// The page's address may say, as designer's command line does:
//   runtime=off                  without the window runtime (--no-runtime)
//   clock=YYYY-MM-DD HH:MM:SS    a fixed date and time for the report (--clock)
//   open=NAME                    a data file of the disk to start with
//   scale=N                      the screen at N times 640x480, not following the page
//   disk=NAME                    another of the browser's disks (letters, digits, - and _)
//   samples=none                 a new disk starts empty, not with the sample data sets
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const diskName = (params.get('disk') || 'C').replace(/[^A-Za-z0-9_-]/g, '').slice(0, 40) || 'C';
  const diskPath = '/disks/' + diskName;
  const samplesPath = '/designer/samples';
  // Written on a disk when it is first made: the samples are put on a new
  // disk once, and files the user deleted stay deleted. The leading dot
  // keeps it out of the program's listings.
  const diskMark = '.designer-disk';
  const printerFile = 'printer.txt';
  // Bigger than any data file the program reads whole; a file the browser
  // must hold in memory, twice, while it is copied.
  const largestFile = 16 * 1024 * 1024;

  const args = [];
  if (params.get('runtime') === 'off') args.push('--no-runtime');
  if (params.has('clock')) args.push('--clock', params.get('clock'));
  if (params.get('open')) args.push(params.get('open'));
  const fixedScale = Math.min(8, Math.max(0, parseInt(params.get('scale') || '0', 10) || 0));

  const $ = (id) => document.getElementById(id);
  const glass = $('glass');
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  let started = false;

  function notice(text) {
    $('notice').textContent = text;
  }

  // ------------------------------------------------------------ the screen

  // The canvas has as many pixels as the screen shows there, so that the
  // browser scales nothing: the web host places the PC's pixels itself, on
  // the 4:3 glass, sharp at whole scales.
  let deviceSize = null;
  function canvasSize() {
    if (fixedScale) {
      const ratio = window.devicePixelRatio || 1;
      return [Math.round(640 * fixedScale * ratio), Math.round(480 * fixedScale * ratio)];
    }
    if (deviceSize) return deviceSize;
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    return [Math.round(box.width * ratio), Math.round(box.height * ratio)];
  }
  function fit() {
    const [width, height] = canvasSize();
    if (width < 1 || height < 1) return;
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    if (started) Module._web_resize(width, height);
  }
  if (fixedScale) {
    canvas.classList.add('scaled');
    canvas.style.width = 640 * fixedScale + 'px';
    canvas.style.height = 480 * fixedScale + 'px';
    window.addEventListener('resize', fit);
  } else {
    new ResizeObserver((entries) => {
      const box = entries[0].devicePixelContentBoxSize;
      if (box) deviceSize = [box[0].inlineSize, box[0].blockSize];
      fit();
    }).observe(canvas);
  }

  // ------------------------------------------------------------ waiting

  let wake = null;          // ends the program's wait
  let diskShowing = null;   // the disk's change, to be shown and kept
  let rehearsed = false;
  let keyPressedAt = null;  // when the key the program is answering was pressed
  const page = {
    // For the tests (tests/web/): whether the program waits for a key with
    // none typed, how long the first screen took, each key's time to the
    // screen it led to.
    waitingForKey: false,
    firstScreenMs: null,
    keyToScreenMs: [],

    draw(pixels, width, height, x, y, w, h) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, width * height * 4);
      context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
      if (page.firstScreenMs === null) {
        page.firstScreenMs = performance.now();
        $('loading').hidden = true;
      }
    },

    wait(ms, forKey) {
      // The title's pause: the program rehearses meanwhile (web_main.cpp),
      // once the title is on the screen.
      if (!rehearsed && !forKey && ms > 0) {
        rehearsed = true;
        setTimeout(() => Module._web_rehearse(), 0);
      }
      if (keyPressedAt !== null) {
        page.keyToScreenMs.push(performance.now() - keyPressedAt);
        keyPressedAt = null;
      }
      return new Promise((resolve) => {
        let timer = null;
        wake = () => {
          if (timer !== null) clearTimeout(timer);
          wake = null;
          page.waitingForKey = false;
          resolve();
        };
        page.waitingForKey = forKey;
        if (ms >= 0) timer = setTimeout(wake, ms);
      });
    },

    // The list of files, the paper and the browser's copy of the disk are
    // brought up to date once the program waits and the screen is shown:
    // not in the key's own time.
    diskChanged() {
      if (diskShowing !== null) return;
      diskShowing = setTimeout(() => {
        diskShowing = null;
        showFiles();
        showPaper();
        persist();
      }, 0);
    },

    notice,

    signedOff: false,
    ended(yes) {
      page.signedOff = yes;
      $('ended').hidden = !yes;
    },

    // A PNG file of palette numbers, made by a canvas of the browser's, in
    // a buffer of the program's malloc; its length at `lengthAt`.
    encodePng(pixels, width, height, palette, lengthAt) {
      const colours = new Uint32Array(Module.HEAPU8.buffer.slice(palette, palette + 64));
      const rgba = new Uint32Array(width * height);
      const numbers = Module.HEAPU8.subarray(pixels, pixels + width * height);
      for (let i = 0; i < rgba.length; ++i) rgba[i] = colours[numbers[i] & 15];
      const scratch = document.createElement('canvas');
      scratch.width = width;
      scratch.height = height;
      scratch.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
      const url = scratch.toDataURL('image/png');
      const base64 = url.slice(url.indexOf(',') + 1);
      const text = atob(base64);
      const at = Module._malloc(text.length);
      if (!at) return 0;
      for (let i = 0; i < text.length; ++i) Module.HEAPU8[at + i] = text.charCodeAt(i);
      Module.HEAP32[lengthAt >> 2] = text.length;
      return at;
    },
  };

  // The program's exported functions, called with a string. Not through
  // ccall: while the program is suspended, this emscripten's ccall takes
  // every call for one that suspends, and waits for it to end.
  function withText(text, call) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    try {
      return call(at);
    } finally {
      Module._free(at);
    }
  }

  // ------------------------------------------------------------ keys

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  }
  window.addEventListener('keydown', (e) => {
    if (!started || e.isComposing) return;
    const t = e.target;
    if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.tagName === 'SELECT')) return;
    // A button clicked last keeps the focus: the keys are the PC's, and
    // Space or Enter must not press it again.
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    if (e.altKey && !e.ctrlKey && !e.metaKey && e.key === 'Enter') {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (withText(e.key, (key) => Module._web_key(key, modifiers(e)))) {
      e.preventDefault();
      if (keyPressedAt === null) keyPressedAt = performance.now();
      if (wake) wake();
    }
  }, true);

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (glass.requestFullscreen) glass.requestFullscreen().catch(() => {});
  }
  $('full-screen').addEventListener('click', toggleFullScreen);

  // ------------------------------------------------------------ the disk

  let syncing = null;
  let syncAgain = false;
  // The browser's copy of the disk made equal to the program's, one copy at
  // a time; resolves when the last asked for is done.
  function persist() {
    if (syncing) {
      syncAgain = true;
      return syncing;
    }
    syncing = new Promise((resolve) => {
      FS.syncfs(false, (error) => {
        if (error) notice('The browser could not keep the disk: ' + error);
        resolve();
      });
    }).then(() => {
      syncing = null;
      if (syncAgain) {
        syncAgain = false;
        return persist();
      }
    });
    return syncing;
  }

  function diskFiles() {
    return FS.readdir(diskPath)
      .filter((name) => !name.startsWith('.'))
      .map((name) => {
        const st = FS.stat(diskPath + '/' + name);
        return { name, size: st.size, modified: st.mtime.getTime(), file: FS.isFile(st.mode) };
      })
      .filter((f) => f.file)
      .sort((a, b) => (a.name.toUpperCase() < b.name.toUpperCase() ? -1 : 1));
  }

  // Files as they were when the page was opened: what differs was written
  // since, and is marked.
  let filesAtStart = null;
  function showFiles() {
    const files = diskFiles();
    if (filesAtStart === null) filesAtStart = new Map(files.map((f) => [f.name, f.modified]));
    const body = $('files').tBodies[0];
    body.replaceChildren(...files.map((f) => {
      const row = document.createElement('tr');
      row.dataset.name = f.name;
      if (filesAtStart.get(f.name) !== f.modified) row.classList.add('written');
      const name = document.createElement('td');
      name.textContent = f.name;
      const size = document.createElement('td');
      size.className = 'size';
      size.textContent = f.size;
      const actions = document.createElement('td');
      actions.className = 'actions';
      const get = document.createElement('a');
      get.href = '#';
      get.textContent = 'download';
      get.className = 'download';
      get.addEventListener('click', (e) => {
        e.preventDefault();
        download(f.name);
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'delete';
      remove.textContent = 'delete';
      remove.addEventListener('click', () => deleteFile(f.name));
      actions.append(get, remove);
      row.append(name, size, actions);
      return row;
    }));
  }

  function download(name) {
    let bytes;
    try {
      bytes = FS.readFile(diskPath + '/' + name);
    } catch (e) {
      notice(name + ' is no longer on the disk');
      showFiles();
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function deleteFile(name) {
    if (!confirm('Delete ' + name + ' from the disk?')) return;
    try {
      FS.unlink(diskPath + '/' + name);
    } catch (e) {
      notice('Cannot delete ' + name);
    }
    page.diskChanged();
  }

  // The characters no name on the program's disk may hold (a name DOS
  // would refuse is a "Bad file name" to the program).
  const refusedInNames = /["*+/:;<=>?[\\\]|\x00-\x1f]/g;

  async function addFiles(list) {
    const added = [];
    const refused = [];
    for (const file of list) {
      if (!/\.(s2p|ts|dat)$/i.test(file.name)) {
        refused.push(file.name + ' (not .s2p, .ts or .DAT)');
        continue;
      }
      if (file.size > largestFile) {
        refused.push(file.name + ' (larger than ' + largestFile / 1024 / 1024 + ' MB)');
        continue;
      }
      const name = file.name.replace(refusedInNames, '_');
      // The program matches names whatever their case: a file of the same
      // name in another case is the same file, replaced, not a second one.
      const same = diskFiles().find((f) => f.name.toUpperCase() === name.toUpperCase());
      if (same && !confirm('Replace ' + same.name + ' on the disk with ' + file.name + ' from your computer?')) continue;
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (e) {
        refused.push(file.name + ' (cannot be read)');
        continue;
      }
      if (same && same.name !== name) FS.unlink(diskPath + '/' + same.name);
      FS.writeFile(diskPath + '/' + name, bytes);
      added.push(name === file.name ? name : file.name + ' as ' + name);
    }
    showFiles();
    await persist();
    const said = [];
    if (added.length) said.push('Added to the disk: ' + added.join(', '));
    if (refused.length) said.push('Not added: ' + refused.join(', '));
    if (said.length) notice(said.join('. '));
  }

  const picker = $('file-picker');
  $('add-files').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    addFiles(Array.from(picker.files)).finally(() => (picker.value = ''));
  });

  let dragDepth = 0;
  const carriesFiles = (e) => e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files');
  document.addEventListener('dragenter', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    ++dragDepth;
    $('drop').hidden = false;
  });
  document.addEventListener('dragover', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('dragleave', () => {
    if (dragDepth > 0 && --dragDepth === 0) $('drop').hidden = true;
  });
  document.addEventListener('drop', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    dragDepth = 0;
    $('drop').hidden = true;
    addFiles(Array.from(e.dataTransfer.files));
  });

  // ------------------------------------------------------------ the printer

  function showPaper() {
    const paper = $('paper');
    const text = Module.UTF8ToString(withText(printerFile, (name) => Module._web_printed_text(name)));
    const pages = text.split('\f');
    paper.replaceChildren();
    pages.forEach((p, i) => {
      if (i > 0) paper.append(document.createElement('hr'));
      paper.append(document.createTextNode(p));
    });
    paper.scrollTop = paper.scrollHeight;
  }
  $('printer-download').addEventListener('click', () => download(printerFile));
  $('printer-clear').addEventListener('click', () => {
    try {
      FS.unlink(diskPath + '/' + printerFile);
    } catch (e) {
      // No paper: nothing to clear.
    }
    page.diskChanged();
  });

  // ------------------------------------------------------------ starting

  // The browser's disk is read in before the program starts; a new one
  // gets the sample data sets.
  function mountDisk() {
    FS.mkdir('/disks');
    FS.mkdir(diskPath);
    FS.mount(IDBFS, {}, diskPath);
    Module.addRunDependency('disk');
    FS.syncfs(true, (error) => {
      if (error) notice('The browser keeps no files for this page (' + error + '): the disk lasts until the page is closed.');
      if (!FS.analyzePath(diskPath + '/' + diskMark).exists) {
        if (params.get('samples') !== 'none') {
          for (const name of FS.readdir(samplesPath)) {
            if (name.startsWith('.')) continue;
            FS.writeFile(diskPath + '/' + name, FS.readFile(samplesPath + '/' + name));
          }
        }
        FS.writeFile(diskPath + '/' + diskMark, 'designer\n');
      }
      FS.chdir(diskPath);
      Module.removeRunDependency('disk');
      persist();
    });
  }

  if (location.protocol === 'file:')
    notice('A browser runs designer only from a web server: serve this folder (./start.sh --web does), and open its address.');

  // A file the program has just written may still be on its way into the
  // browser's storage: leaving now would lose it, so the browser asks.
  window.addEventListener('beforeunload', (e) => {
    if (!syncing && diskShowing === null) return;
    e.preventDefault();
    e.returnValue = '';
  });

  window.Module = {
    arguments: args,
    page,
    preRun: [mountDisk],
    onAbort(what) {
      notice('designer stopped: ' + what);
    },
    onRuntimeInitialized() {
      started = true;
      fit();
      Module._web_resize(canvas.width, canvas.height);
      showFiles();
      showPaper();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  // What the tests (tests/web/) ask the page.
  window.designer = {
    screenText: () => Module.UTF8ToString(Module._web_screen_text()),
    screenMode: () => Module._web_screen_mode(),
    // Whether what the screen shows now blinks (the cursor, blinking
    // characters): a picture of it depends on the moment.
    blinks: () => Module._web_blinks() !== 0,
    // The program waits for a key, none typed, and the disk is kept.
    settled: () => started && page.waitingForKey && diskShowing === null && syncing === null,
    synced: () => persist(),
    files: () => diskFiles().map((f) => f.name),
    fileBase64(name) {
      const bytes = FS.readFile(diskPath + '/' + name);
      let text = '';
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    },
    scriptKeys: (line) => Module.UTF8ToString(withText(line, (text) => Module._web_script_keys(text))),
    page,
  };
})();
