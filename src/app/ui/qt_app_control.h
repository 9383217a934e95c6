#pragma once
// The AppControl of the windows: ends Qt's event loops.
#include "platform/ui/app_control.h"

namespace tavlen::app {

class QtAppControl : public platform::ui::AppControl {
  public:
    // Ends the event loops that run. With none running (the program still starting, before
    // main enters its loop) only Ending() turns true: main reads it before the loop starts,
    // and no quit request is left behind in the application for a later loop to trip on.
    void EndProgram() override;
    bool Ending() const override { return ending_; }

  private:
    bool ending_ = false;
};

}  // namespace tavlen::app
