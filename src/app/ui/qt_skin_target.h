#pragma once
// The attached skin's style sheet becomes the application's style sheet.
#include "platform/skin/skin.h"

namespace tavlen::app {

class QtSkinTarget : public platform::skin::SkinTarget {
  public:
    void ApplyStyleSheet(const std::string& sheet) override;
};

}  // namespace tavlen::app
