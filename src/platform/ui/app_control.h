#pragma once
// Ends the program. The app quits its event loop; tests record the call.
namespace tavlen::platform::ui {

class AppControl {
  public:
    virtual ~AppControl() = default;
    // Ends the program at once (after the caller's message has been shown).
    virtual void EndProgram() = 0;
    virtual bool Ending() const = 0;
};

}  // namespace tavlen::platform::ui
