#pragma once
// Frmzhzt: the display-settings dialog ("试题界面调整"). The decisions are DisplaySettings'; this
// window shows its controls, forwards their events and draws the preview.
#include <QDialog>
#include <memory>

#include "pages/display/display_settings.h"
#include "papers/test_session.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QCheckBox;
class QPushButton;
class QScrollBar;
class QWebEngineView;

namespace tavlen::pages {
class PageScript;
}

namespace tavlen::app {

class WebPageBrowser;

// The colour dialog of the swatches; cancelling gives the starting colour.
class QtColourChooser : public pages::ColourChooser {
  public:
    explicit QtColourChooser(QWidget* parent) : parent_(parent) {}
    std::int64_t ChooseColour(std::int64_t start) override;

  private:
    QWidget* parent_;
};

// &HBBGGRR and back.
QColor ColourOfNumber(std::int64_t number);
std::int64_t NumberOfColour(const QColor& colour);

class Frmzhzt : public QDialog {
    Q_OBJECT
  public:
    Frmzhzt(pages::DisplaySettings& settings, papers::TestSession& session,
            platform::db::Database& work, pages::PageScript& script, QWidget* parent = nullptr);
    ~Frmzhzt() override;

    // The colour dialog used by the swatches (QtColourChooser unless a test sets another).
    void SetColourChooser(pages::ColourChooser* chooser) { chooser_ = chooser; }
    WebPageBrowser& preview() { return *preview_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowControls();
    void FillPictureList();

    pages::DisplaySettings& settings_;
    papers::TestSession& session_;
    QtColourChooser ownChooser_;
    pages::ColourChooser* chooser_ = &ownChooser_;
    bool showing_ = false;  // controls being filled from the settings: no events forwarded

    QWebEngineView* view_ = nullptr;
    std::unique_ptr<WebPageBrowser> preview_;
    QPushButton* label1_ = nullptr;
    QPushButton* label2_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLineEdit* txtfont_ = nullptr;
    QScrollBar* fontsizea_ = nullptr;
    QListWidget* file1_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QPushButton* xpButton2_ = nullptr;
    QPushButton* xpButton1_ = nullptr;
};

}  // namespace tavlen::app
