#pragma once
// The progress of a record download, shown by the window that started it (a progress bar
// whose maximum is the number of server rows).
namespace tavlen::online {

class SyncProgress {
  public:
    virtual ~SyncProgress() = default;
    // The download of max rows begins.
    virtual void Show(int max) = 0;
    // Row n (1-based) is being applied. No window events are processed during a download, so
    // the view draws the new value at once.
    virtual void SetValue(int n) = 0;
    // The download is over (also after a failure).
    virtual void Hide() = 0;
};

}  // namespace tavlen::online
