#pragma once
// LoginLogText: the lines the login writes while it looks for a server and checks the card,
// each ending in CR LF. It never holds a password.
#include <string>

namespace tavlen::shell {

class LoginLog {
  public:
    // Appends the line and CR LF.
    void AppendLine(const std::string& line) { text_ += line + "\r\n"; }
    // Appends text as it stands (the give-up's last lines end without a line break).
    void AppendRaw(const std::string& text) { text_ += text; }
    void Clear() { text_.clear(); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The text of the login-log window Frmdlrz: a heading, then the log.
std::string FrmdlrzText(const LoginLog& log);

// The login-log window, shown modally.
class LoginLogWindow {
  public:
    virtual ~LoginLogWindow() = default;
    virtual void ShowLog(const std::string& frmdlrzText) = 0;
};

}  // namespace tavlen::shell
