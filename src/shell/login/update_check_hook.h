#pragma once
// frmLogin.jcgx loads the update-check window hidden; loading it starts the check, which may
// end the program to hand over to the updater. The check itself is not built yet: the app
// wires UpdateCheckNotBuilt until it is.
namespace tavlen::shell {

class UpdateCheckHook {
  public:
    virtual ~UpdateCheckHook() = default;
    // Loads the update-check window without showing it; a loaded one is not loaded again.
    virtual void LoadUpdateCheck() = 0;
};

// Stands where the update check goes: it checks nothing and never ends the program.
class UpdateCheckNotBuilt : public UpdateCheckHook {
  public:
    void LoadUpdateCheck() override { ++loads; }
    int loads = 0;
};

}  // namespace tavlen::shell
