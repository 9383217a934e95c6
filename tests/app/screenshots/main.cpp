// screenshots <programDir> <outDir>: builds the program's composition root on the program
// folder (its edition pointing at a running stand-in server), walks the windows offscreen and
// writes one PNG per view. Exits 1 when a view could not be shot.
#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <filesystem>

#include "app/browser/engine_switches.h"
#include "app/browser/page_schemes.h"
#include "app/root/app_root.h"
#include "app/screenshots/shooter.h"
#include "app/ui/qt_prompt.h"

namespace {

struct Group {
    const char* name;
    void (*shots)(tavlen::screenshots::Shooter&);
};

// In the order a person meets the windows; each group starts where the one before ended.
constexpr Group kGroups[] = {
    {"login", tavlen::screenshots::LoginShots},
    {"notices", tavlen::screenshots::NoticeShots},
    {"main window", tavlen::screenshots::MainWindowShots},
    {"practice", tavlen::screenshots::PracticeShots},
    {"records", tavlen::screenshots::RecordShots},
    {"settings and information", tavlen::screenshots::SettingsInfoShots},
    {"choosers", tavlen::screenshots::ChooserShots},
    {"feedback", tavlen::screenshots::FeedbackShots},
    {"skin and progress", tavlen::screenshots::SkinAndProgressShots},
    {"advanced review", tavlen::screenshots::ReviewShots},
    {"simulated exam", tavlen::screenshots::SimExamShots},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots <programDir> <outDir>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tavlen::app::RegisterPageSchemes();
    tavlen::app::AddEngineSwitches();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string programDir = std::filesystem::absolute(argv[1]).string();
    tavlen::app::QtPrompt prompt;
    auto root = tavlen::app::AppRoot::Open(
        programDir, prompt,
        {(std::filesystem::path(programDir) / "screenshot-secret.key").string(), {}});
    if (!root) {
        std::fprintf(stderr, "screenshots: the program folder cannot be opened\n");
        return 1;
    }
    tavlen::screenshots::Shooter shooter(*root, QString::fromLocal8Bit(argv[2]));
    for (const Group& g : kGroups) {
        const int before = shooter.failed();
        g.shots(shooter);
        if (shooter.failed() > before) std::fprintf(stderr, "screenshots: %s incomplete\n", g.name);
    }
    std::printf("%d views written, %d failed\n", shooter.saved(), shooter.failed());
    return shooter.failed() == 0 ? 0 : 1;
}
