#pragma once
// The advanced-review window once it is shown with its question drawn (its activation has
// finished); nullptr before that.
#include <QLabel>

#include "app/main_window/main_window_assembly.h"
#include "app/review/review_window.h"

namespace tavlen::testing {

inline app::ReviewWindow* DrawnReviewWindow(const app::MainWindowAssembly& main) {
    app::ReviewWindow* review = main.reviewWindow();
    if (!review || !review->isVisible() || !review->controller().starClicksArmed()) return nullptr;
    auto* mastery = review->findChild<QLabel*>(QStringLiteral("Picture1"));
    return mastery && mastery->isVisible() ? review : nullptr;
}

}  // namespace tavlen::testing
