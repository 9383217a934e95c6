#pragma once
// The wait that keeps processing window events.
namespace tavlen::platform::ui {

class EventPump {
  public:
    virtual ~EventPump() = default;
    // Processes pending events, then returns; may block for up to maxMs for new ones.
    virtual void ProcessEvents(int maxMs) = 0;
};

}  // namespace tavlen::platform::ui
