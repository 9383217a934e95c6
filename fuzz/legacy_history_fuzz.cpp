// The rows of an older release's history file: its "_"-joined lists and paper names.
// Input: id list NUL answer list NUL paper name.
#include "common/util/name_part.h"
#include "fuzz_input.h"
#include "papers/legacy_import.h"
#include "papers/question_id.h"

namespace {
class SilentPrompt : public tavlen::platform::ui::Prompt {
  public:
    void Message(const std::string&, const std::string&) override {}
    bool YesNo(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> Input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlen;
    const auto parts = fuzz::Parts(fuzz::Text(data, size), 3);
    SilentPrompt prompt;
    for (const std::string& id : papers::LegacyListElements(parts[0])) {
        (void)papers::BankQuestionId(id);
    }
    (void)papers::LegacyListElements(parts[1]);
    for (int n = -1; n < 4; ++n) (void)common::GetNamePart(parts[2], n, prompt);
    return 0;
}
