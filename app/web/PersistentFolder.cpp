#include "app/web/PersistentFolder.h"

#include <emscripten.h>

#include "platform/engine/Log.h"

namespace {

std::function<void()>& readyCallback() {
    static std::function<void()> f;
    return f;
}

}  // namespace

// Mounts IndexedDB's copy at `path`, fills it, and marks the folder changed whenever the file system
// writes, truncates, moves or removes anything under it (the file system's own entry points, wrapped).
// Module.qelStore holds the state the C++ side asks about.
EM_JS(void, qel_web_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    const store = Module.qelStore = {path: path, dirty: false, busy: false, again: false};
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    const inside = p => typeof p === "string" && (p === path || p.startsWith(path + "/"));
    const touch = p => { if (inside(p)) store.dirty = true; };
    const wrap = (name, pathsOf) => {
        const original = FS[name];
        FS[name] = function() {
            const result = original.apply(this, arguments);
            pathsOf.apply(null, arguments).forEach(touch);
            return result;
        };
    };
    const streamPath = stream => [stream && stream.path];
    wrap("write", streamPath);
    wrap("ftruncate", fd => { const s = FS.getStream(fd); return [s && s.path]; });
    wrap("truncate", p => [typeof p === "string" ? absolute(p) : p]);
    wrap("rename", (from, to) => [absolute(from), absolute(to)]);
    wrap("unlink", p => [absolute(p)]);
    wrap("rmdir", p => [absolute(p)]);
    wrap("mkdir", p => [absolute(p)]);
    function absolute(p) { return PATH_FS.resolve(p); }
    // Filling the folder writes it: that is no change to copy back.
    FS.syncfs(true, error => { store.dirty = false; _qel_web_restored(error ? 0 : 1); });
});

EM_JS(void, qel_web_sync, (), {
    const store = Module.qelStore;
    if (!store || !store.dirty) return;
    if (store.busy) { store.again = true; return; }
    store.dirty = false;
    store.busy = true;
    const done = error => {
        store.busy = false;
        if (error) { store.dirty = true; console.warn("qel: the data folder could not be stored: " + error); }
        if (store.again) { store.again = false; store.dirty = true; }
        if (store.dirty) _qel_web_sync_again();
    };
    FS.syncfs(false, done);
});

EM_JS(int, qel_web_is_stored, (), {
    const store = Module.qelStore;
    return store && !store.dirty && !store.busy ? 1 : 0;
});

extern "C" EMSCRIPTEN_KEEPALIVE void qel_web_restored(int ok) { app::PersistentFolder::restored(ok != 0); }
extern "C" EMSCRIPTEN_KEEPALIVE void qel_web_sync_again() { qel_web_sync(); }
// 1 when the data folder is stored as it stands (the browser test waits for it before a reload).
extern "C" EMSCRIPTEN_KEEPALIVE int qel_web_stored() { return qel_web_is_stored(); }

namespace app {

void PersistentFolder::open(const std::string& path, std::function<void()> ready) {
    readyCallback() = std::move(ready);
    qel_web_mount(path.c_str());
}

void PersistentFolder::restored(bool ok) {
    // Without the stored copy (private browsing, a full quota) the run starts on an empty folder.
    if (!ok) qel::Log::warning("the stored data folder could not be read from IndexedDB; starting empty");
    if (auto f = std::move(readyCallback())) f();
}

void PersistentFolder::flush() { qel_web_sync(); }

bool PersistentFolder::stored() { return qel_web_is_stored() != 0; }

}  // namespace app
