#pragma once
// Where the store's file lives somewhere that must be told to keep it (a browser's IndexedDB, which
// the page copies the store's folder to), the store says when a write has been committed. The page
// copies at most one at a time and once more when writes came in while it copied. On the desktop
// the file system keeps what SQLite wrote and this does nothing.
class SaveSync {
public:
    static void committed();
};
