#pragma once
// A database file's integrity check that runs on a thread of its own, through a connection of
// its own: reading the whole bank takes longer than the start may wait.
#include <future>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tavlen::common {

class BackgroundCheck {
  public:
    // Starts checking the file at path, keyed with key.
    BackgroundCheck(std::string path, std::string key);
    // Waits for a check still under way (the engine cannot stop one).
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;

    // The check's result once it has finished (then once only); nullopt while it runs.
    std::optional<Status> Poll();

  private:
    std::future<Status> result_;
};

}  // namespace tavlen::common
