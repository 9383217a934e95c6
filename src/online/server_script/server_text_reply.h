#pragma once
// A text reply of a server script: the body in GBK, fields separated by "*#".
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::online {

class ServerTextReply {
  public:
    // Cuts a UTF-8 text at every "*#"; a text without "*#" is one field.
    static ServerTextReply FromText(std::string_view utf8);
    // Converts the raw body from GBK, then cuts it.
    static ServerTextReply FromGbkBody(std::string_view gbkBody);

    // Field 0 is "error": failure or nothing found.
    bool IsError() const { return fields_.front() == "error"; }
    // Field i; "" beyond the last.
    const std::string& Field(std::size_t i) const;
    std::size_t size() const { return fields_.size(); }
    const std::vector<std::string>& fields() const { return fields_; }

  private:
    std::vector<std::string> fields_{std::string()};
};

}  // namespace tavlen::online
