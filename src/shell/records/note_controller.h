#pragma once
// frmpz: the note dialog ("批注试题"). It edits the note of one question of the running paper;
// the note holds at most 200 characters, as the study record keeps it.
#include <string>

#include "papers/papers_context.h"

namespace tavlen::shell {

inline constexpr std::size_t kNoteMaxChars = 200;
inline constexpr const char* kNoteFailedMessage = "批注保存出错！批注未能保存，请重试。";

struct FrmpzState {
    std::string label1;  // "请输入或修改本试题(第n题)的批注："
    std::string txtpz;   // the note
    bool open = true;
};

class Frmpz {
  public:
    explicit Frmpz(papers::PapersContext& ctx) : ctx_(ctx) {}

    // pztha(subject, id, n): loads the note of question n.
    void pztha(const std::string& subject, const std::string& id, int n);
    // The text typed into txtpz; gives the text kept: a full note refuses what was typed into
    // it, as a length limit does, and loses nothing of what it holds.
    const std::string& SetText(const std::string& text);
    // "确认批注": stores the note and closes; a failure keeps the dialog and the text.
    void Command1_Click();
    // "退出": closes without storing.
    void Command2_Click() { state_.open = false; }

    const FrmpzState& state() const { return state_; }

  private:
    papers::PapersContext& ctx_;
    int n_ = 0;
    FrmpzState state_;
};

}  // namespace tavlen::shell
