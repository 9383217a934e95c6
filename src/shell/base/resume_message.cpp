/*
 * Joins the session's values into one message, with CR LF between its parts.
 */
#include "shell/base/resume_message.h"

namespace tavlen::shell {

std::string ResumeMessage(const papers::TestSession& s) {
    std::string text = "最近做过的试卷名称：\r\n\r\n" + s.paperName +
                       "\r\n\r\n上次测试您最后做到本试卷的第 " +
                       std::to_string(s.resumeLastReached) + " 题";
    // resumeQuestion only decides about this clause; the number shown above is resumeLastReached.
    if (s.resumeQuestion != 1)
        text += "，此试卷共有 " + std::to_string(s.paperQuestionCount) + " 题";
    return text + "\r\n\r\n点击确定进入此试卷！";
}

}  // namespace tavlen::shell
