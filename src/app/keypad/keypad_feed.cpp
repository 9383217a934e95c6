#include "app/keypad/keypad_feed.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"

namespace tavlen::app {

std::optional<pages::PadKey> PadKeyOf(const QKeyEvent& event) {
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const int key = event.key();
    if (key == Qt::Key_Backspace) return pages::PadKey{pages::kKeyBackspace, false};
    if (key == Qt::Key_CapsLock) return pages::PadKey{pages::kKeyCapsLock, false};
    if (key == Qt::Key_Delete && keypad) return pages::PadKey{pages::kKeyDelete, true};
    if (key >= 0x20 && key < 0x7F) return pages::PadKey{static_cast<char32_t>(key), keypad};
    return std::nullopt;
}

bool PageFocusInTextField(WebPageBrowser& page) {
    auto v = page.Evaluate(QStringLiteral(
        "(function(){var e=document.activeElement;if(!e)return false;if(e.isContentEditable)"
        "return true;var t=e.tagName;if(t=='TEXTAREA')return true;if(t!='INPUT')return false;"
        "return /^(text|search|password|number|email|tel|url|)$/i.test(e.type);})()"));
    // A page that does not answer counts as typing, so no command fires unasked.
    return !v || v->toBool();
}

KeypadFeed::KeypadFeed(QWidget& window, pages::KeyboardPoller& poller,
                       std::function<bool()> pageTextFocus)
    : window_(&window), poller_(poller), pageTextFocus_(std::move(pageTextFocus)) {
    qApp->installEventFilter(this);
}

KeypadFeed::~KeypadFeed() {
    qApp->removeEventFilter(this);
}

bool KeypadFeed::FocusInTextField() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        return true;
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable()) return true;
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (qobject_cast<QWebEngineView*>(w)) return pageTextFocus_ ? pageTextFocus_() : true;
    return false;
}

bool KeypadFeed::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (!window_) return false;
    if (type == QEvent::WindowDeactivate && watched == window_) poller_.Released();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // One event reaches the filter once per receiver on its way up: take it at the widget
    // that has the focus only.
    if (watched != QApplication::focusWidget() && watched != window_) return false;
    if (QApplication::activeWindow() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto pad = PadKeyOf(*key);
    if (!pad) return false;
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat()) poller_.KeyUp(*pad);
        return false;
    }
    // A key that ran an action is kept from the page, so it is not also typed into the next one.
    return poller_.KeyDown(*pad, FocusInTextField());
}

}  // namespace tavlen::app
