#pragma once
// Frmksxx: the candidate-information popup ("考生基本信息") of the exam windows. Its values are
// fixed sample texts besides the subject of the current paper and today's date.
#include <array>
#include <string>

#include "papers/papers_context.h"

namespace tavlen::shell {

inline constexpr const char* kCandidateLabels[] = {"姓名：",     "性别：",     "准考证号：",
                                                   "考试科目：", "考试时间：", "机号："};

struct FrmksxxState {
    std::array<std::string, 6> label2;  // Label2(0) .. Label2(5)
};

// Form_Load: the values of the labels.
FrmksxxState FrmksxxLoad(const papers::PapersContext& ctx);

}  // namespace tavlen::shell
