/*
 * Runs the event loop for the groups, writes their pictures and counts successes and failures.
 * Save, WaitUntil and Settle process events on the calling thread, so the program's timers and
 * slots can run inside them, including a caller's own.
 */
#include "app/screenshots/shooter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "papers/classified_paper.h"

namespace tavlen::screenshots {

bool Shooter::Save(QWidget& window, const QString& name) {
    Settle(200);
    QPixmap shot = window.grab();
    const QString file = QDir(outDir_).filePath(name + ".png");
    if (shot.isNull() || !shot.save(file)) {
        Fail("cannot write " + file.toStdString());
        return false;
    }
    ++saved_;
    return true;
}

bool Shooter::WaitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    // The condition is tested before the deadline, so one that already holds succeeds even with ms
    // at 0.
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Shooter::Settle(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Shooter::Fail(const std::string& what) {
    ++failed_;
    std::fprintf(stderr, "screenshots: %s\n", what.c_str());
}

bool Shooter::ChooseFirstChapterPaper() {
    papers::PapersContext& ctx = root_.core().context();
    auto first =
        ctx.bank().Query("select 题型, 类别, 章节 from 题库表 order by zjid, 标识 limit 1");
    if (!first || first->empty()) {
        Fail("no chapter in the bank");
        return false;
    }
    const platform::db::Row& r = first->front();
    // A row of 药学专业知识一, 章节练习, 第一章 gives the node key "K_药学专业知识一_章节练习_第一章_0". An empty result means
    // failure, and by then the previous paper key has been overwritten.
    ctx.session.paperKey =
        papers::Zjsj2(ctx, "K_" + r[0].asText() + "_" + r[1].asText() + "_" + r[2].asText() + "_0");
    if (ctx.session.paperKey.empty()) {
        Fail("no chapter paper");
        return false;
    }
    ctx.session.questionSubject = r[0].asText();
    return true;
}

}  // namespace tavlen::screenshots
