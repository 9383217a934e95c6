#pragma once
// The message that names the recent paper and the question reached in it, shown when a study
// window takes the paper up again.
#include <string>

#include "papers/test_session.h"

namespace tavlen::shell {

// "最近做过的试卷名称：..." with the paper's name, ResumeLastReached and, unless
// ResumeQuestion is 1, the paper's question count.
std::string ResumeMessage(const papers::TestSession& s);

}  // namespace tavlen::shell
