// The views the papers code calls up into: one never set is named, and reaching it is a wiring
// fault rather than a step skipped in silence.
#include "papers/test_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_views.h"

namespace tavlen::testing {
namespace {

TEST(TestViewsTest, EachViewNeverSetIsNamedAndReachingItThrows) {
    FakeViews fake;
    const papers::TestViews all = fake.All();
    EXPECT_TRUE(all.Missing().empty());
    const struct {
        std::string name;
        std::function<void(papers::TestViews&)> unset;
        std::function<void(const papers::TestViews&)> reach;
    } cases[] = {
        {"question view", [](auto& v) { v.question = nullptr; }, [](auto& v) { v.Question(); }},
        {"hand-in", [](auto& v) { v.handIn = nullptr; }, [](auto& v) { v.HandIn(); }},
        {"exam windows", [](auto& v) { v.examWindows = nullptr; }, [](auto& v) { v.Exam(); }},
        {"paper tree", [](auto& v) { v.paperTree = nullptr; }, [](auto& v) { v.PaperTree(); }},
        {"track view", [](auto& v) { v.track = nullptr; }, [](auto& v) { v.Track(); }},
        {"record uploader", [](auto& v) { v.uploader = nullptr; }, [](auto& v) { v.Uploader(); }},
    };
    for (const auto& c : cases) {
        papers::TestViews views = all;
        c.unset(views);
        EXPECT_EQ(views.Missing(), std::vector<std::string>{c.name});
        try {
            c.reach(views);
            ADD_FAILURE() << c.name << " reached without being set";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), "view not wired: " + c.name);
        }
        c.reach(all);  // set: reached without a fault
    }
}

}  // namespace
}  // namespace tavlen::testing
