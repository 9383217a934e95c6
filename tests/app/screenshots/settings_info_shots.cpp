/*
 * Walks the settings and information tabs by clicking their controls and saves a picture at each
 * stop. The steps share one view, so each starts from the tab and scroll position the last one
 * left. A missing control is counted as a failure and the walk goes on, while a missing or empty
 * tree ends it.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "app/main_window/main_window.h"
#include "app/main_window/node_tree_model.h"
#include "app/screenshots/shooter.h"

namespace tavlen::screenshots {

void SettingsInfoShots(Shooter& s) {
    app::MainWindowAssembly* main = s.root().mainWindow();
    if (main == nullptr) return s.Fail("no main window");
    app::FrmMainView& view = main->view();
    view.show();
    auto click = [&](const char* name) {
        auto* b = view.findChild<QAbstractButton*>(QString::fromUtf8(name));
        if (!b) return s.Fail(std::string("no control ") + name);
        QTest::mouseClick(b, Qt::LeftButton);
    };

    // The option panel with "测试时手动显示答案" ticked and saved.
    click("tabcmd(2)");
    // A click toggles the box, so it is made only when the box is clear; otherwise it would remove
    // the tick.
    if (auto* check1 = view.findChild<QCheckBox*>(QStringLiteral("Check1"));
        check1 && !check1->isChecked())
        click("Check1");
    click("SmartNetXpButton1");
    s.Settle(1200);
    s.Save(view, "settings_options");
    // Its pages below the panels: bank overview, kinds and points, the maker's pages.
    if (auto* xtsz = view.findChild<QWidget*>(QStringLiteral("Framextsz"))) {
        // Climbs from the frame through its parents and stops at the nearest scroll area.
        for (QWidget* w = xtsz; w; w = w->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                // Halfway down: a maximum of 600 scrolls to 300. The bar goes back to 0 after the
                // picture.
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
                s.Settle(800);
                s.Save(view, "settings_pages");
                scroll->verticalScrollBar()->setValue(0);
                break;
            }
        }
    }

    // The related material, then the page at the last first-level entry of its tree.
    click("tabcmd(5)");
    s.Settle(1200);
    s.Save(view, "info_related");
    auto* trv2 = view.findChild<QTreeView*>(QStringLiteral("trv2"));
    if (!trv2) return s.Fail("no tree trv2");
    auto* model = static_cast<app::NodeTreeModel*>(trv2->model());
    const QModelIndex top = model->IndexOfKey(QStringLiteral("Root"));
    // With 4 entries this asks for row 3; with none it asks for row -1, which the validity check
    // is there to catch.
    const QModelIndex last = model->index(model->rowCount(top) - 1, 0, top);
    if (!last.isValid()) return s.Fail("the tree trv2 is empty");
    // The entry must be in sight first, since the click goes to its rectangle in viewport
    // coordinates.
    trv2->scrollTo(last);
    QTest::mouseClick(trv2->viewport(), Qt::LeftButton, {}, trv2->visualRect(last).center());
    s.Settle(800);
    s.Save(view, "info_related_entry");

    click("tabcmd(6)");
    s.Settle(1200);
    s.Save(view, "info_guide");

    click("tabcmd(9)");
    s.Settle(1500);
    s.Save(view, "info_help");
}

}  // namespace tavlen::screenshots
