/*
 * Fills the six values in the order of the labels, cutting the formatted time to its first ten
 * characters.
 */
#include "shell/records/candidate_info_controller.h"

#include "common/util/date_time_text.h"

namespace tavlen::shell {

FrmksxxState FrmksxxLoad(const papers::PapersContext& ctx) {
    return {{"Test", "男／女", "KS123456", ctx.session.questionSubject,
             common::Format(ctx.clock.Now()).substr(0, 10), "0001"}};
}

}  // namespace tavlen::shell
