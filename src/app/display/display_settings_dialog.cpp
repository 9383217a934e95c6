/*
 * Shows the display settings in a modal dialog and converts between Qt colours and the settings'
 * colour numbers. An event is passed to settings_, which holds the values, and ShowControls then
 * copies settings_.controls() back into the widgets. While that copying runs, showing_ keeps
 * changes made by the code from being forwarded as the user's. The settings object is borrowed and
 * gets a raw pointer to this window's preview, so the constructor attaches the preview and the
 * destructor detaches it. Both ways of closing handled here report to the settings and then only
 * hide the window.
 */
#include "app/display/display_settings_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <utility>

#include "app/browser/web_page_browser.h"
#include "pages/display/colour_numbers.h"

namespace tavlen::app {

// Red sits in the lowest byte, so 0x336699 gives red 0x99, green 0x66 and blue 0x33. Bits above
// the low 24 are dropped; the unsigned cast makes that well defined for negative numbers too, so
// -1 gives white.
QColor ColourOfNumber(std::int64_t number) {
    auto bgr = static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) & 0xFFFFFF);
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// The inverse for 24-bit numbers: red 0x99, green 0x66, blue 0x33 give 0x336699. Alpha is not
// kept.
std::int64_t NumberOfColour(const QColor& colour) {
    return static_cast<std::int64_t>(colour.red()) |
           (static_cast<std::int64_t>(colour.green()) << 8) |
           (static_cast<std::int64_t>(colour.blue()) << 16);
}

// getColor returns an invalid colour on cancel; start then goes back untouched, including any bits
// above the low 24 that a round trip through QColor would lose.
std::int64_t QtColourChooser::ChooseColour(std::int64_t start) {
    QColor chosen = QColorDialog::getColor(ColourOfNumber(start), parent_);
    return chosen.isValid() ? NumberOfColour(chosen) : start;
}

namespace {

// name() writes the bytes in the order #rrggbb, so the number 0x336699 is painted as #996633.
void PaintSwatch(QPushButton* swatch, std::int64_t number) {
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #404040;")
                              .arg(ColourOfNumber(number).name()));
}

// The faces that show Chinese text, for the face list.
std::vector<std::string> ChineseFaces() {
    std::vector<std::string> faces;
    for (const QString& f : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        faces.push_back(f.toStdString());
    return faces;
}

}  // namespace

// settings, session, work and script are borrowed, not owned. The handlers are connected only
// after the widgets are built, and the first ShowControls comes last, when everything it fills
// exists.
Frmzhzt::Frmzhzt(pages::DisplaySettings& settings, papers::TestSession& session,
                 platform::db::Database& work, pages::PageScript& script, QWidget* parent)
    : QDialog(parent), settings_(settings), session_(session), ownChooser_(this) {
    setObjectName(QStringLiteral("Frmzhzt"));
    setWindowTitle(QString::fromUtf8(pages::kDisplayDialogCaption));
    setModal(true);

    view_ = new QWebEngineView(this);
    view_->setMinimumSize(520, 300);
    preview_ = std::make_unique<WebPageBrowser>(*view_);
    preview_->SetBaseFolder(QString::fromStdString(settings.appPath()));

    label1_ = new QPushButton(this);
    label2_ = new QPushButton(this);
    for (QPushButton* swatch : {label1_, label2_}) {
        swatch->setFixedSize(48, 20);
        swatch->setFlat(true);
    }
    combo2_ = new QComboBox(this);
    combo2_->setEditable(true);
    // Text typed by the user is not added to the list.
    combo2_->setInsertPolicy(QComboBox::NoInsert);
    txtfont_ = new QLineEdit(this);
    txtfont_->setReadOnly(true);
    txtfont_->setFixedWidth(40);
    fontsizea_ = new QScrollBar(Qt::Horizontal, this);
    fontsizea_->setRange(0, 15);
    file1_ = new QListWidget(this);
    checkBox1_ = new QCheckBox(QStringLiteral("不使用背景图片"), this);
    comboBox1_ = new QComboBox(this);
    comboBox1_->setEditable(true);
    comboBox1_->setInsertPolicy(QComboBox::NoInsert);
    // The name is passed with its length, so it need not end in a null character.
    for (const pages::ColourScheme& scheme : pages::ColourSchemes())
        comboBox1_->addItem(
            QString::fromUtf8(scheme.name.data(), static_cast<int>(scheme.name.size())));
    xpButton2_ = new QPushButton(QStringLiteral("恢复为默认"), this);
    xpButton1_ = new QPushButton(QStringLiteral("关闭"), this);
    auto* label3 = new QLabel(QStringLiteral("试题背景图片选择："), this);
    // The control names.
    const std::pair<QWidget*, const char*> names[] = {
        {view_, "WebBrowser1"},    {label1_, "Label1"},       {label2_, "Label2"},
        {combo2_, "Combo2"},       {txtfont_, "Txtfont"},     {fontsizea_, "fontsizea"},
        {label3, "Label3"},        {file1_, "File1"},         {checkBox1_, "CheckBox1"},
        {comboBox1_, "ComboBOX1"}, {xpButton2_, "XPButton2"}, {xpButton1_, "XPButton1"}};
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("背景颜色"), this), 0, 0);
    grid->addWidget(label1_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("字体颜色"), this), 0, 2);
    grid->addWidget(label2_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("字体"), this), 1, 0);
    grid->addWidget(combo2_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("字号"), this), 2, 0);
    grid->addWidget(txtfont_, 2, 1);
    grid->addWidget(fontsizea_, 2, 2, 1, 2);
    grid->addWidget(comboBox1_, 3, 0, 1, 4);
    auto* side = new QVBoxLayout;
    side->addLayout(grid);
    side->addWidget(label3);
    side->addWidget(file1_, 1);
    side->addWidget(checkBox1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(xpButton2_);
    buttons->addWidget(xpButton1_);
    side->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(side);

    settings_.SetFaceSource(ChineseFaces);
    // The settings receive a plain pointer to preview_, which this dialog owns; the destructor
    // takes it back.
    settings_.SetPreview(preview_.get(), &work, &script);

    // textActivated comes from the user's choice only, not from setCurrentText in ShowControls.
    connect(combo2_, &QComboBox::textActivated, this, [this](const QString& face) {
        if (!showing_) settings_.Combo2_Click(face.toStdString());
        ShowControls();
    });
    // valueChanged also fires when ShowControls moves the bar, so showing_ decides whether the
    // value is forwarded. The toggled signal of checkBox1_ needs the same test.
    connect(fontsizea_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!showing_) settings_.fontsizea_Change(value);
        ShowControls();
    });
    // chooser_ is read at the click, so one set after construction is used as well.
    connect(label1_, &QPushButton::clicked, this, [this] {
        settings_.Label1_Click(*chooser_);
        ShowControls();
    });
    connect(label2_, &QPushButton::clicked, this, [this] {
        settings_.Label2_Click(*chooser_);
        ShowControls();
    });
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        settings_.File1_Click(item->text().toStdString());
        ShowControls();
    });
    connect(checkBox1_, &QCheckBox::toggled, this, [this](bool ticked) {
        if (!showing_) settings_.CheckBox1_Click(ticked);
        ShowControls();
    });
    connect(comboBox1_, &QComboBox::textActivated, this, [this](const QString& text) {
        settings_.ComboBOX1_Click(text.toStdString());
        ShowControls();
    });
    connect(xpButton2_, &QPushButton::clicked, this, [this] {
        settings_.XPButton2_Click();
        ShowControls();
    });
    connect(xpButton1_, &QPushButton::clicked, this, [this] {
        settings_.XPbutton1_Click(session_);
        hide();
    });

    settings_.controls();  // the dialog's load, when no page has loaded the settings yet
    FillPictureList();
    ShowControls();
}

Frmzhzt::~Frmzhzt() {
    // The settings are only referenced here and can outlive the dialog. This runs before preview_
    // is destroyed, so they are not left with a dangling pointer.
    settings_.SetPreview(nullptr, nullptr, nullptr);
}

// Lists bare file names, which File1_Click later receives as they stand. Name filters ignore case
// by default, so "A.JPG" matches "*.jpg". A missing folder gives an empty list. This runs once, in
// the constructor, so pictures added later do not appear.
void Frmzhzt::FillPictureList() {
    file1_->clear();
    QDir folder(QString::fromStdString(settings_.controls().pictureFolder));
    const QStringList pictures =
        folder.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.bmp"),
                          QStringLiteral("*.png")},
                         QDir::Files, QDir::Name);
    file1_->addItems(pictures);
}

// Can be entered again from within: a changed bar or check box emits its signal, and that handler
// calls ShowControls. The inner call applies the whole state and clears showing_; the outer one
// then sets values already in place, which emit nothing. This holds only while both calls read the
// same state.
void Frmzhzt::ShowControls() {
    showing_ = true;
    const pages::DisplayDialogControls& c = settings_.controls();
    // The faces are added once; later calls find the list filled and only change the shown text.
    if (combo2_->count() == 0) {
        for (const std::string& face : c.faces) combo2_->addItem(QString::fromStdString(face));
    }
    // On an editable combo box this sets the text even when the face is not in the list.
    combo2_->setCurrentText(QString::fromStdString(c.face));
    txtfont_->setText(QString::fromStdString(c.size));
    fontsizea_->setValue(c.sizeBar);
    PaintSwatch(label1_, c.backSwatch);
    PaintSwatch(label2_, c.textSwatch);
    checkBox1_->setChecked(c.noPicture);
    comboBox1_->setCurrentText(QString::fromStdString(c.schemeText));
    showing_ = false;
}

// The settings live outside this dialog and may have changed while it was hidden, so the controls
// are filled again on showing.
void Frmzhzt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowControls();
    settings_.ztzh();
}

void Frmzhzt::closeEvent(QCloseEvent* event) {
    // Closing the window hides it, like "关闭": the dialog stays loaded for the run.
    settings_.XPbutton1_Click(session_);
    // An ignored close event leaves the window up, so it has to be hidden by hand.
    event->ignore();
    hide();
}

}  // namespace tavlen::app
