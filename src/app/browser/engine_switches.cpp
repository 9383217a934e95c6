/*
 * Extends the engine's flags variable instead of replacing it, so flags already set stay;
 * trimmed() drops the leading space if it was empty.
 */
#include "app/browser/engine_switches.h"

#include <QByteArray>
#include <QtGlobal>

namespace tavlen::app {

void AddEngineSwitches() {
    constexpr char kSwitch[] = "--disable-ipc-flooding-protection";
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains(kSwitch))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " " + kSwitch).trimmed());
}

}  // namespace tavlen::app
