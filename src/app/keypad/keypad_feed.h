#pragma once
// Feeds a window's key events to its KeyboardPoller: every key pressed or let go while the
// window is the active window, with the note whether the focus is in a text field (a line or
// text box of the window, or a text field or text area of one of its pages).
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "pages/keypad/keyboard_poller.h"

class QKeyEvent;

namespace tavlen::app {

class WebPageBrowser;

// The key of a key event as the poller names it; nullopt for a key it never reports.
std::optional<pages::PadKey> PadKeyOf(const QKeyEvent& event);

// True when the focused element of the page takes typed text.
bool PageFocusInTextField(WebPageBrowser& page);

class KeypadFeed : public QObject {
    Q_OBJECT
  public:
    // `pageTextFocus` answers for a focus inside one of the window's page views.
    KeypadFeed(QWidget& window, pages::KeyboardPoller& poller, std::function<bool()> pageTextFocus);
    ~KeypadFeed() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FocusInTextField() const;

    QPointer<QWidget> window_;
    pages::KeyboardPoller& poller_;
    std::function<bool()> pageTextFocus_;
};

}  // namespace tavlen::app
