#pragma once
// What the login window asks of the main window: load and show it after a successful login,
// know whether it is loaded, and unload it when the login window ends the program.
namespace tavlen::shell {

class MainWindowLauncher {
  public:
    virtual ~MainWindowLauncher() = default;
    // Loads the main window (its load sequence) and shows it.
    virtual void ShowMainWindow() = 0;
    virtual bool MainWindowLoaded() const = 0;
    // Runs the main window's shut-down when it is loaded.
    virtual void UnloadMainWindow() = 0;
};

}  // namespace tavlen::shell
