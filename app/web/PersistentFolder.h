#pragma once
// The page's data folder (stored settings and private storage) kept in the browser's IndexedDB: the
// folder is filled from the database before the app run starts, and every change to a file under it
// (a write, a rename, a removal) is copied back at the end of the frame in which it happened, so a
// reload, or a phone that drops the page, finds what the last frame stored.
//
//   PersistentFolder::open("/data", [] { start the run; });   // once; the callback follows the restore
//   ...each frame: PersistentFolder::flush();

#include <functional>
#include <string>

namespace app {

class PersistentFolder {
public:
    static void open(const std::string& path, std::function<void()> ready);
    // Starts copying the folder to IndexedDB when something in it changed since the last copy; a copy
    // already under way is followed by another once it ends.
    static void flush();
    // True while nothing changed since the last copy finished: what a reload may wait for.
    static bool stored();
    // Called back from the page's script.
    static void restored(bool ok);
};

}  // namespace app
