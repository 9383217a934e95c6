/*
 * Builds the text GiveUp shows, leaving the log itself unchanged.
 */
#include "shell/login/login_log_controller.h"

namespace tavlen::shell {

std::string FrmdlrzText(const LoginLog& log) {
    return "\r\n以下信息帮助您在不能登录时，查找原因：\r\n\r\n\r\n" + log.text();
}

}  // namespace tavlen::shell
