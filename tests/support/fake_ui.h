#pragma once
// Fakes of the ui interfaces: a scripted prompt, a recording app control, a manual clock
// and an event pump that advances that clock.
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/app_control.h"
#include "platform/ui/clock.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/prompt.h"

namespace tavlen::testing {

class FakePrompt : public platform::ui::Prompt {
  public:
    std::vector<std::string> messages;  // every text shown, in order
    std::deque<bool> yesNoAnswers;      // answers to YesNo; empty -> defaultYes
    bool defaultYes = true;
    std::function<void()> whileAsking;                    // runs while a YesNo question is open
    std::deque<std::optional<std::string>> inputAnswers;  // answers to Input; empty -> nullopt

    void Message(const std::string& text, const std::string& = "") override {
        messages.push_back(text);
    }
    bool YesNo(const std::string& text, const std::string& = "") override {
        messages.push_back(text);
        if (whileAsking) whileAsking();
        if (yesNoAnswers.empty()) return defaultYes;
        bool a = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return a;
    }
    std::optional<std::string> Input(const std::string& text, const std::string& = "",
                                     const std::string& = "") override {
        messages.push_back(text);
        if (inputAnswers.empty()) return std::nullopt;
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
};

class FakeAppControl : public platform::ui::AppControl {
  public:
    int endCalls = 0;
    void EndProgram() override { ++endCalls; }
    bool Ending() const override { return endCalls > 0; }
};

class FakeClock : public platform::ui::Clock {
  public:
    std::int64_t monotonicMs = 1'000'000;
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));

    std::int64_t MonotonicMs() const override { return monotonicMs; }
    std::chrono::system_clock::time_point Now() const override { return now; }
    void Advance(std::int64_t ms) {
        monotonicMs += ms;
        now += std::chrono::milliseconds(ms);
    }
};

// Each ProcessEvents advances the fake clock by stepMs and counts the call.
class FakeEventPump : public platform::ui::EventPump {
  public:
    explicit FakeEventPump(FakeClock& clock, int stepMs = 100) : clock_(clock), stepMs_(stepMs) {}
    int calls = 0;
    void ProcessEvents(int) override {
        ++calls;
        clock_.Advance(stepMs_);
    }

  private:
    FakeClock& clock_;
    int stepMs_;
};

}  // namespace tavlen::testing
