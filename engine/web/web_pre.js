// Runs before main: the content packs the page fetched are unpacked into the file system, and
// the saved preferences are read from IndexedDB, so the game's first frame has both.
//
// The page sets, before this script runs:
//   Module.contentPacks  [{name, data}]: each pack's name and a Promise of its bytes (already
//                        decompressed); every one is unpacked before main
//   Module.contentParts  names of every pack the site has (loaded or not), for
//                        Module.kcContentPart
//   Module.saveFolder    where IndexedDB is mounted (default "/save")
// Pack layout: "KCPK", a little-endian uint32 index length, a JSON index
// [{"path": "...", "size": n}, ...], then the files' bytes in index order.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var saves = Module['saveFolder'] || '/save';
  FS.mkdirTree(saves);
  FS.mount(IDBFS, {}, saves);
  addRunDependency('kc-saves');
  FS.syncfs(true, function (err) {
    // An unreadable store (private mode, quota) only means a first run's empty one.
    if (err) console.warn('saves could not be read from IndexedDB: ' + err);
    removeRunDependency('kc-saves');
  });
  Module['kcLoadedParts'] = [];
  (Module['contentPacks'] || []).forEach(function (pack) {
    var dependency = 'kc-content-' + pack.name;
    addRunDependency(dependency);
    pack.data.then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
      if (magic !== 'KCPK')
        throw new Error('the content pack ' + pack.name + ' is not a pack (' + magic + ')');
      var indexLength = new DataView(buffer).getUint32(4, true);
      var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
      var at = 8 + indexLength;
      index.forEach(function (entry) {
        var slash = entry.path.lastIndexOf('/');
        if (slash > 0) FS.mkdirTree(entry.path.substring(0, slash));
        FS.writeFile(entry.path, bytes.subarray(at, at + entry.size), {canOwn: true});
        at += entry.size;
      });
      Module['kcLoadedParts'].push(pack.name);
      removeRunDependency(dependency);
    }).catch(function (e) {
      if (Module['onLoadError']) Module['onLoadError'](String(e));
      else console.error(e);
    });
  });
});
// The game asks for a content part (engine/web/content_parts.cpp): 1 when it is loaded, or
// the site has no such part; 0 when it is not loaded yet: then the saves are written to
// IndexedDB and the page reloads, and the page's next start fetches what the saves ask for.
Module['kcContentPart'] = function (name) {
  if (Module['kcLoadedParts'].indexOf(name) >= 0) return 1;
  if ((Module['contentParts'] || []).indexOf(name) < 0) return 1;
  FS.syncfs(false, function (err) {
    if (err) console.warn('saves could not be written to IndexedDB: ' + err);
    location.reload();
  });
  return 0;
};
// Written to after each preference write (web_preferences.cpp).
Module['kcSyncSaves'] = function () {
  FS.syncfs(false, function (err) {
    if (err) console.warn('saves could not be written to IndexedDB: ' + err);
  });
};
