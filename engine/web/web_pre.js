// Runs before main: the content pack the page fetched is unpacked into the file system, and
// the saved preferences are read from IndexedDB, so the game's first frame has both.
//
// The page sets, before this script runs:
//   Module.contentPack   a Promise of an ArrayBuffer (the pack, already decompressed)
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
  if (!Module['contentPack']) return;
  addRunDependency('kc-content');
  Module['contentPack'].then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var magic = String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]);
    if (magic !== 'KCPK') throw new Error('the content pack is not a pack (' + magic + ')');
    var indexLength = new DataView(buffer).getUint32(4, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
    var at = 8 + indexLength;
    index.forEach(function (entry) {
      var slash = entry.path.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(entry.path.substring(0, slash));
      FS.writeFile(entry.path, bytes.subarray(at, at + entry.size), {canOwn: true});
      at += entry.size;
    });
    removeRunDependency('kc-content');
  }).catch(function (e) {
    if (Module['onLoadError']) Module['onLoadError'](String(e));
    else console.error(e);
  });
});
// Written to after each preference write (web_preferences.cpp).
Module['kcSyncSaves'] = function () {
  FS.syncfs(false, function (err) {
    if (err) console.warn('saves could not be written to IndexedDB: ' + err);
  });
};
