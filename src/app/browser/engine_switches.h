#pragma once
// The page engine's command-line switches of the program, set before the application object:
// pages send their commands as quick navigations, and none may be throttled away.
namespace tavlen::app {

// Adds --disable-ipc-flooding-protection to QTWEBENGINE_CHROMIUM_FLAGS (once).
void AddEngineSwitches();

}  // namespace tavlen::app
