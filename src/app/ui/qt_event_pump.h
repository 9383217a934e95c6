#pragma once
// The EventPump of the windows: Qt's pending events, waiting up to the given time for new ones.
#include "platform/ui/event_pump.h"

namespace tavlen::app {

class QtEventPump : public platform::ui::EventPump {
  public:
    void ProcessEvents(int maxMs) override;
};

}  // namespace tavlen::app
