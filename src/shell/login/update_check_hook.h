#pragma once
// frmLogin.jcgx loads the update-check window hidden; loading it starts the check, which may
// end the program to hand over to the updater.
namespace tavlen::shell {

class UpdateCheckHook {
  public:
    virtual ~UpdateCheckHook() = default;
    // Loads the update-check window without showing it; a loaded one is not loaded again.
    virtual void LoadUpdateCheck() = 0;
};

}  // namespace tavlen::shell
