#pragma once
// The Qt forms of the interfaces the logic calls: message boxes, the end of the program, the
// wait that keeps processing events, and the skin's style sheet on the whole program.
#include <QPointer>
#include <QWidget>

#include "platform/skin/skin.h"
#include "platform/ui/app_control.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/prompt.h"

namespace tavlen::app {

// Message and input boxes over the active window. The caption defaults to the program's.
class QtPrompt : public ui::Prompt {
  public:
    void Message(const std::string& text, const std::string& caption = "") override;
    bool YesNo(const std::string& text, const std::string& caption = "") override;
    std::optional<std::string> Input(const std::string& text, const std::string& caption = "",
                                     const std::string& initial = "") override;
    void SetDefaultCaption(std::string caption) { caption_ = std::move(caption); }

  private:
    QString Caption(const std::string& caption) const;
    std::string caption_;
};

// Ends the event loop; the program's main returns.
class QtAppControl : public ui::AppControl {
  public:
    void EndProgram() override;
    bool Ending() const override { return ending_; }

  private:
    bool ending_ = false;
};

class QtEventPump : public ui::EventPump {
  public:
    void ProcessEvents(int maxMs) override;
};

// The attached skin's sheet becomes the application's style sheet.
class QtSkinTarget : public skin::SkinTarget {
  public:
    void ApplyStyleSheet(const std::string& sheet) override;
};

}  // namespace tavlen::app
