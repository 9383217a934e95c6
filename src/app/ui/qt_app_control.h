#pragma once
// The AppControl of the windows: ends Qt's event loop.
#include "platform/ui/app_control.h"

namespace tavlen::app {

class QtAppControl : public ui::AppControl {
  public:
    void EndProgram() override;
    bool Ending() const override { return ending_; }

  private:
    bool ending_ = false;
};

}  // namespace tavlen::app
