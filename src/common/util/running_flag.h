#pragma once
// Marks a running call for the lifetime of the guard, so that a call from inside it (a timer
// during a message box) can see it and step aside.
namespace tavlen::common {

class RunningFlag {
  public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    bool& flag_;
};

}  // namespace tavlen::common
