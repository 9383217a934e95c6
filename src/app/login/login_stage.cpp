/*
 * Assembles the login's helpers, controller and window from the shared parts passed in. The
 * helpers are members, so they exist before the controller is built on them, and the view comes
 * last.
 */
#include "app/login/login_stage.h"

#include "shell/login/modczxt.h"

namespace tavlen::app {

// The folder "C:/app" gives "C:/app/tavlen.lock".
std::string InstanceLockFile(const std::string& appPath) {
    return appPath + "/tavlen.lock";
}

LoginStage::LoginStage(LoginStageParts p)
    : protector_(p.keyFile), mainProbe_(p.http.options()), backupProbe_(p.http.options()) {
    // The parts are matched by position, so their order must follow that of LoginParts.
    controller_ = std::make_unique<shell::frmLogin>(
        shell::LoginParts{p.appPath,     p.appPath + "/xhqset.ini",
                          p.edition,     shell::GetOSVersion(),
                          p.prompt,      p.log,
                          p.appControl,  p.clock,
                          p.skin,        p.instanceLock,
                          protector_,    p.http,
                          p.serverSql,   p.serverWorkSql,
                          mainRequest_,  backupRequest_,
                          mainProbe_,    backupProbe_,
                          logWindow_,    p.mainWindow,
                          p.updateCheck, p.server,
                          p.session});
    view_ = std::make_unique<FrmLoginView>(*controller_);
}

}  // namespace tavlen::app
