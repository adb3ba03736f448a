// PersistData: called after the game has written files in its data directory
// (Application::persistentDataPath). On the desktop they are already on disk
// and it does nothing; in the browser the directory lives in memory, and this
// starts copying it to the page's IndexedDB store (asynchronously: a save just
// before the page closes may be lost, as on a phone losing power).
#pragma once

namespace engine::Application {

void PersistData();

}  // namespace engine::Application
