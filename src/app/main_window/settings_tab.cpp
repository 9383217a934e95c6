#include "app/main_window/settings_tab.h"

#include <QBoxLayout>

#include "app/main_window/frm_main_view.h"

namespace tavlen::app {
namespace {

constexpr int kSettingsFrame = 2;

}  // namespace

SettingsTab::SettingsTab(FrmMainView& view, shell::SettingsPanelParts parts,
                         std::function<void()> changed)
    : panel_(parts) {
    QWidget* frame = view.Frame(kSettingsFrame);
    view_ = new SettingsPanelView(panel_, std::move(changed), frame);
    if (auto* box = qobject_cast<QBoxLayout*>(frame->layout())) box->insertWidget(0, view_);
}

SettingsTab::~SettingsTab() {
    delete view_.data();
}

void SettingsTab::Load() {
    panel_.iniRead();
    Redraw();
}

void SettingsTab::Redraw() {
    if (view_) view_->Redraw();
}

}  // namespace tavlen::app
