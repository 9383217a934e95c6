// Start-up times, each in a fresh process and beside the bare toolkit in the same run, every
// window timed the same way (exposed and painted):
//   - from process start to the login window drawn, beside process start to a bare
//     QWebEngineView drawn with its page (target: at most 1.5x); a bare Qt window for scale;
//   - from the login click (the stand-in server answering at once) to the main window shown
//     with its first page loaded, beside the same bare page view;
// on the demo program folder and on one with a generated bank (200,000 questions unless told).
// Each child also gives its peak resident set: the program's on the large bank beside the bare
// page view's.
//
//   bench_startup [runs] [questions]   (default 5 runs and 200,000; prints medians and ratios)
//
// Each figure is the median of `runs` child processes (this program run with --child). A
// process's start is taken just before it is spawned. Run with QT_QPA_PLATFORM=offscreen.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/browser/engine_switches.h"
#include "app/browser/page_schemes.h"
#include "app/root/app_root.h"
#include "app/ui/qt_prompt.h"
#include "support/standin.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The child's peak resident set in KB (VmHWM), printed after its figure.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

double MsSince(std::int64_t startNs) {
    return static_cast<double>(NowNs() - startNs) / 1e6;
}

bool WaitUntil(const std::function<bool()>& condition, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void PrepareEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) flags += " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    tavlen::app::AddEngineSwitches();  // as the program starts; the bare views get them too
}

// A window is drawn once it is exposed and has painted itself (repaint: at once, also into the
// screen), the same for the program's windows and the bare ones.
void Report(QWidget& window, std::int64_t fromNs) {
    window.repaint();
    std::printf("%.3f %ld\n", MsSince(fromNs), PeakRssKb());
}

// ---- the children: each prints one figure in milliseconds and its peak RSS in KB, or "n/a"

int BareQt(std::int64_t startNs) {
    QWidget window;
    window.resize(440, 260);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    Report(window, startNs);
    return 0;
}

int BareWeb(std::int64_t startNs) {
    QWebEngineView view;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view.resize(800, 600);
    view.setHtml(QStringLiteral("<html><body><p>第1题</p></body></html>"));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view) || !WaitUntil([&] { return loaded; })) return 1;
    Report(view, startNs);
    return 0;
}

std::unique_ptr<tavlen::app::AppRoot> OpenRoot(const std::string& folder) {
    static tavlen::app::QtPrompt prompt;
    return tavlen::app::AppRoot::Open(folder, prompt, {folder + "/bench-secret.key", {}});
}

int Login(std::int64_t startNs, const std::string& folder) {
    auto root = OpenRoot(folder);
    if (!root) return 1;
    root->Start();
    if (!QTest::qWaitForWindowExposed(&root->login().view())) return 1;
    Report(root->login().view(), startNs);
    return 0;
}

int MainWindow(const std::string& folder) {
    auto root = OpenRoot(folder);
    if (!root) return 1;
    root->Start();
    auto& view = root->login().view();
    auto* button = view.findChild<QPushButton*>("XPbutton1");
    if (!WaitUntil([&] { return button->isEnabled(); })) return 1;
    view.findChild<QLineEdit*>("txtkh")->setText("demo01");
    view.findChild<QLineEdit*>("txtPassword")->setText("tv2012");
    root->login().controller().SetCardText("demo01");
    root->login().controller().SetPasswordText("tv2012");
    const std::int64_t clickNs = NowNs();
    button->click();
    if (!WaitUntil([&] { return root->MainWindowReady(); })) return 1;
    std::printf("%.3f %ld\n", MsSince(clickNs), PeakRssKb());
    return 0;
}

int Child(int argc, char** argv) {
    // --child <mode> <startNs> [folder]
    const std::string mode = argv[2];
    const std::int64_t startNs = std::atoll(argv[3]);
    const std::string folder = argc > 4 ? argv[4] : "";
    PrepareEnvironment();
    tavlen::app::RegisterPageSchemes();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (mode == "bare-qt") return BareQt(startNs);
    if (mode == "bare-web") return BareWeb(startNs);
    if (mode == "login") return Login(startNs, folder);
    if (mode == "main") return MainWindow(folder);
    return 2;
}

// ---- the parent

struct ChildFigure {
    double ms = 0;
    long rssKb = 0;
};

// Runs one child and reads its figure; nullopt for "n/a" or a failure (reported).
std::optional<ChildFigure> RunChild(const std::string& self, const std::string& mode,
                                    const std::string& folder) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const std::string start = std::to_string(NowNs());
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<const char*> args{self.c_str(), "--child", mode.c_str(), start.c_str()};
        if (!folder.empty()) args.push_back(folder.c_str());
        args.push_back(nullptr);
        ::execv(self.c_str(), const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s child failed (%s)\n", mode.c_str(), folder.c_str());
        return std::nullopt;
    }
    if (text.rfind("n/a", 0) == 0) return std::nullopt;
    ChildFigure f;
    std::istringstream(text) >> f.ms >> f.rssKb;
    return f;
}

// The median time of the runs, and the largest peak RSS (MB) of any of them.
struct Figures {
    std::optional<double> ms;
    double rssMb = 0;
};

Figures Median(const std::string& self, const std::string& mode, const std::string& folder,
               int runs) {
    std::vector<double> figures;
    Figures out;
    for (int i = 0; i < runs; ++i) {
        if (auto f = RunChild(self, mode, folder)) {
            figures.push_back(f->ms);
            out.rssMb = std::max(out.rssMb, static_cast<double>(f->rssKb) / 1024);
        }
    }
    if (figures.empty()) return out;
    std::sort(figures.begin(), figures.end());
    out.ms = figures[figures.size() / 2];
    return out;
}

void PointAt(const fs::path& folder, int port) {
    std::ifstream in(folder / "edition.ini");
    std::stringstream text;
    text << in.rdbuf();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::string s =
        std::regex_replace(text.str(), std::regex("MainServerUrl=.*"), "MainServerUrl=" + base);
    s = std::regex_replace(s, std::regex("BackupServerUrl=.*"), "BackupServerUrl=" + base + "/");
    std::ofstream(folder / "edition.ini", std::ios::trunc) << s;
}

fs::path CopyProgramFolder(const fs::path& to) {
    const fs::path from = fs::path(TAVLEN_BINARY_DIR) / "tavlen";
    fs::copy(from, to, fs::copy_options::recursive);
    fs::remove(to / "tavlen.lock");
    return to;
}

std::string Figure(const std::optional<double>& ms) {
    if (!ms) return "n/a";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f ms", *ms);
    return buf;
}

std::string Ratio(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b || *b <= 0) return "n/a";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", *a / *b);
    return buf;
}

int Parent(const std::string& self, int runs, int questions) {
    tavlen::testing::TempDir dir;
    const fs::path demo = CopyProgramFolder(dir.path() / "demo");
    const fs::path big = CopyProgramFolder(dir.path() / "big");
    fs::remove(big / "dll" / "win32tk.dat");
    const std::string mkbank = std::string(TAVLEN_BINARY_DIR) + "/tools/mkbank/mkbank " +
                               big.string() + " --source " + TAVLEN_SOURCE_DIR +
                               "/data --synthetic " + std::to_string(questions) + " > /dev/null";
    if (std::system(mkbank.c_str()) != 0) {
        std::fprintf(stderr, "mkbank failed\n");
        return 1;
    }
    auto options = tavlen::testing::StandinServer::DefaultOptions();
    options.editionFile = (demo / "edition.ini").string();
    tavlen::testing::StandinServer server(options);
    PointAt(demo, server.port());
    PointAt(big, server.port());

    const auto bareQt = Median(self, "bare-qt", "", runs);
    const auto bareWeb = Median(self, "bare-web", "", runs);
    std::printf("runs per figure: %d (medians; peak RSS: the largest of the runs' main process)\n",
                runs);
    std::printf("bare Qt window drawn:              %s, peak RSS %.0f MB\n",
                Figure(bareQt.ms).c_str(), bareQt.rssMb);
    std::printf("bare QWebEngineView page drawn:    %s, peak RSS %.0f MB\n",
                Figure(bareWeb.ms).c_str(), bareWeb.rssMb);
    for (const auto& [name, folder] : {std::pair{std::string("demo bank"), demo},
                                       std::pair{std::to_string(questions) + " bank", big}}) {
        const auto login = Median(self, "login", folder.string(), runs);
        const auto main = Median(self, "main", folder.string(), runs);
        std::printf("%-12s login window drawn:  %s (%s x bare page view; target <= 1.5)\n",
                    name.c_str(), Figure(login.ms).c_str(), Ratio(login.ms, bareWeb.ms).c_str());
        std::printf(
            "%-12s click to main page:  %s (%s x bare page view; target < 1.5), peak "
            "RSS %.0f MB\n",
            name.c_str(), Figure(main.ms).c_str(), Ratio(main.ms, bareWeb.ms).c_str(), main.rssMb);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child") return Child(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int questions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200000;
    try {
        return Parent(fs::canonical("/proc/self/exe").string(), runs, questions);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup benchmark failed: %s\n", e.what());
        return 1;
    }
}
