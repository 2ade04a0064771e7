/*
 * Main window of the program. After the start-up password and a year file chosen by the user, it
 * loads the year's records and lists one checkable line per employee under a fixed header. The
 * first five header sections re-sort that list. Each line's text yields the slot that the
 * data-entry forms and printing work on. Check marks choose whom to print and survive re-sorting
 * through KeptMarks, keyed by characters 1 to 3 of each line. YearNotLoaded blocks saving, the
 * closing question and the writing of settings until FormActivate has loaded a year.
 */
#include "yearend/ui/fm_main.h"

#include "platform/ui/file_dialogs.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/ui/fm_inp_pass.h"
#include "shared/ui/fm_show_log.h"
#include "shared/ui/main_window_steps.h"
#include "shared/ui/online_manual.h"
#include "shared/ui/windows_on_demand.h"
#include "shared/ui/write_system_log.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/system_log.h"
#include "yearend/core/employee_lines.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/year_choice.h"
#include "yearend/core/year_label.h"
#include "yearend/core/yearend_variants.h"
#include "yearend/ui/fm_corp_info.h"
#include "yearend/ui/fm_data_edit2.h"
#include "yearend/ui/fm_data_edit_old.h"
#include "yearend/ui/fm_option.h"
#include "yearend/ui/small_forms.h"
#include "yearend_print/ui/fm_inji.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <iterator>

namespace {

// Starting size of the window. The constructor widens it when the list's columns need more.
constexpr int DesignWidth = 660;
constexpr int DesignHeight = 520;
constexpr int MinHeight = 480;
// Pixel height of each list row and of the list font, so one text line fills one row.
constexpr int LineHeight = 16;
constexpr int LineCharacters = 83;  // half-width characters of an employee line
// Header sections 0 to 4 sort the list. Section 5 does not, and shows no hand cursor.
constexpr int SortableSections = 5;

const QString WindowSection = QStringLiteral("Window");
const QString OptionSection = QStringLiteral("Option");
// mnAllOnOffPClick compares this with each line's status word to decide which lines to check.
const QString DoneWord = QStringLiteral("済み");
// Shown whenever LoadYearData returns false, at start-up and when reloading.
const QString DecemberMissing = QStringLiteral("12月分の給与が入力されていません。");

// Background of unselected odd rows. InactiveColour greys the text of lines whose slot is not in
// use and active, and is the background of such a line when selected.
const QColor OddLineColour(221, 238, 255);
const QColor InactiveColour(192, 192, 192);

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

// Hands the painting of the list's lines to the window; the check box is drawn as the style draws it.
class TListBoxDelegate : public QStyledItemDelegate {
public:
    TListBoxDelegate(TfmMain* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    // Fills the strip under the check box with the base colour and draws the indicator from the
    // item's check state. The rest of the row goes to ListBoxDrawItem, with the painter's state
    // saved around both.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem check(option);
        initStyleOption(&check, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &check, widget);
        painter->save();
        // The strip runs from the row's left edge to the indicator's right edge, clearing what the
        // default painting could leave under the box.
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), box.right() + 1 - option.rect.left(),
                                option.rect.height()),
                          option.palette.base());
        // Checked gives On; every other state, including partly checked, gives Off. The focus bit
        // is removed so no focus frame is drawn.
        check.state = (check.state & ~QStyle::State_HasFocus) |
                      (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        check.rect = box;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        // The text area starts one pixel right of the box and ends at the row's right edge.
        const QRect text(box.right() + 1, option.rect.top(), option.rect.right() - box.right(), option.rect.height());
        form_->ListBoxDrawItem(*painter, index.row(), text, option.state & QStyle::State_Selected);
        painter->restore();
    }

    // Every line is 16 pixels high whatever the style suggests; the width stays the default.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), LineHeight);
    }

private:
    TfmMain* form_;
};

// A picture of the tray: one of Qt's standard icons, which Qt's built-in image set holds as "<image>-16.png" and,
// for the larger ones, "<image>-32.png" and "<image>-128.png".
struct TTrayPicture {
    QStyle::StandardPixmap Icon;
    // Base name of the image, without the size and the extension.
    const char* Image;
    bool Large;  // also in 32 and 128 pixels
};

// The picture read straight from Qt's image set, in the one size that the button's icon size at the screen's
// scale is drawn from, as the style's icon would choose it. The style itself would search the host's icon
// theme first and read every size; it serves only where the image set is not there.
QIcon trayIcon(const QToolButton* button, const TTrayPicture& picture) {
    // Device pixels needed, e.g. an icon size of 16 at scale 1.5 needs 24.
    const qreal needed = button->iconSize().height() * button->devicePixelRatioF();
    // Small pictures always use 16. Large ones take the smallest of 16, 32 and 128 that covers the
    // need, e.g. 24 gives 32 and 40 gives 128.
    const int size = !picture.Large || needed <= 16 ? 16 : needed <= 32 ? 32 : 128;
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(picture.Image)).arg(size);
    const QPixmap image(path);
    // A missing resource gives a null pixmap, and the style's own icon is used instead.
    return image.isNull() ? button->style()->standardIcon(picture.Icon) : QIcon(image);
}

QToolButton* trayButton(QToolBar* tray, const char* name, const QString& hint, const TTrayPicture& picture) {
    auto* button = new QToolButton(tray);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(trayIcon(button, picture));
    button->setAutoRaise(true);
    // The tray shows and hides its buttons through their actions.
    button->setProperty("TrayAction", QVariant::fromValue(tray->addWidget(button)));
    return button;
}

// The height of a header section of one line, as the header works it out from its captions (in bold, with the
// style's margins): the caption "No" needs no face beyond the header's own, whose line height the others share.
int HeaderHeight(const QHeaderView* header) {
    QStyleOptionHeader option;
    option.initFrom(header);
    QFont bold = header->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = QStringLiteral("No");
    // The empty size lets the style work out the section's size from the text and margins alone.
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).height();
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

TfmMain::TfmMain(const TIniFile& settings, QWidget* parent) : TMainWindowBase(parent) {
    setObjectName(QStringLiteral("fmMain"));
    // Without the maximise button, the window is sized only by dragging and by the stored
    // settings.
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    buildToolTray();
    buildMenu();
    buildList();
    StsBar = new QLabel(this);
    StsBar->setObjectName(QStringLiteral("StsBar"));
    statusBar()->addWidget(StsBar, 1);
    // At least as wide as every column of the list; wider as the user makes it.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Indicator width plus 8 pixels for the check box that the delegate draws before each line.
    const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    // The list's face is of fixed pitch: a line is as wide as so many of one character.
    const int line = qCeil(QFontMetricsF(ListBox->font()).horizontalAdvance(QLatin1Char('0')) * LineCharacters);
    // HeadCtrl->length() is the sum of the six fixed sections, 628 pixels. Whichever is larger,
    // the header or a line with its check box, decides.
    const int columns = std::max(HeadCtrl->length(), line + checkBox);
    // Example: columns 700 with a 17-pixel scroll bar and 1-pixel frames give 719. Anything below
    // 660 is raised to 660.
    const int fullWidth = std::max(DesignWidth, columns + scrollBar + 2 * ListBox->frameWidth());
    setMinimumSize(fullWidth, MinHeight);
    resize(fullWidth, DesignHeight);
    // Runs last, because it reads the ini into the controls built above. A stored size below the
    // minimum set here is still held at that minimum.
    FormCreate(settings);
}

void TfmMain::buildToolTray() {
    auto* tray = new QToolBar(this);
    tray->setObjectName(QStringLiteral("ToolTray"));
    tray->setMovable(false);
    addToolBar(tray);
    sbWrite = trayButton(tray, "sbWrite", QStringLiteral("データの保存"),
                         {QStyle::SP_DialogSaveButton, "standardbutton-save", true});
    btDataInput = trayButton(tray, "btDataInput", QStringLiteral("源泉徴収データの入力"),
                             {QStyle::SP_FileDialogDetailedView, "viewdetailed", true});
    tray->addSeparator();
    sbGensen = trayButton(tray, "sbGensen", QStringLiteral("源泉徴収票の印刷"), {QStyle::SP_FileIcon, "file", true});
    sbKanpukin = trayButton(tray, "sbKanpukin", QStringLiteral("還付金通知書の印刷"), {QStyle::SP_FileLinkIcon, "filelink", true});
    sbPrnSiharai = trayButton(tray, "sbPrnSiharai", QStringLiteral("給与支払報告書の印刷"), {QStyle::SP_DriveFDIcon, "floppy", false});
    // Each print button keeps its print kind in Tag, and the matching menu item holds the same
    // value in its data. mnPrintClick receives the value from either.
    sbGensen->setProperty("Tag", 199);
    sbKanpukin->setProperty("Tag", 299);
    sbPrnSiharai->setProperty("Tag", 599);
    connect(sbWrite, &QToolButton::clicked, this, [this] { mnSaveFileClick(); });
    connect(btDataInput, &QToolButton::clicked, this, &TfmMain::btDataInputClick);
    for (QToolButton* button : {sbGensen, sbKanpukin, sbPrnSiharai}) {
        // The property is read when the button is clicked, not when the connection is made.
        connect(button, &QToolButton::clicked, this, [this, button] { mnPrintClick(button->property("Tag").toInt()); });
    }
}

void TfmMain::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mnSaveFile = menuItem(file, "mnSaveFile", QStringLiteral("データを保存(&S)..."));
    mnSaveFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnQuit = menuItem(file, "mnQuit", QStringLiteral("源泉徴収印刷の終了(&X)"));
    QMenu* input = menuBar()->addMenu(QStringLiteral("データ入力(&I)"));
    mnDataInput = menuItem(input, "mnDataInput", QStringLiteral("源泉徴収データの入力(&I)"));
    QMenu* setup = menuBar()->addMenu(QStringLiteral("基本設定(&C)"));
    mnCorpInfo = menuItem(setup, "mnCorpInfo", QStringLiteral("会社情報の設定(&C)..."));
    mnConfig = menuItem(setup, "mnConfig", QStringLiteral("動作環境設定(&E)..."));
    mnTaisyoku = menuItem(setup, "mnTaisyoku", QStringLiteral("退職者を表示する(&T)"));
    mnTaisyoku->setCheckable(true);
    mnTaisyoku->setChecked(true);
    // Hidden but checked. Its state still feeds EmployeeSlotsInOrder and the greying in
    // ListBoxDrawItem.
    mnTaisyoku->setVisible(false);
    QMenu* print = menuBar()->addMenu(QStringLiteral("印刷(&P)"));
    mnPrintGensen = menuItem(print, "mnPrintGensen", QStringLiteral("源泉徴収票(&G)..."));
    mnPrintKanpukin = menuItem(print, "mnPrintKanpukin", QStringLiteral("還付金通知書(&K)..."));
    mnPrintSiharai = menuItem(print, "mnPrintSiharai", QStringLiteral("給与支払報告書(&S)..."));
    mnPrintGensen->setData(199);
    mnPrintKanpukin->setData(299);
    mnPrintSiharai->setData(599);
    print->addSeparator();
    mnAllOnOffP = menuItem(print, "mnAllOnOffP", QStringLiteral("対象社員を選択(&A)"));
    // 1 means the next click checks lines; mnAllOnOffPClick switches the value between 1 and 0.
    mnAllOnOffP->setData(1);
    QMenu* info = menuBar()->addMenu(QStringLiteral("情報(&I)"));
    mnShowLog = menuItem(info, "mnShowLog", QStringLiteral("システムログ表示(&L)..."));
    mnVerInfo = menuItem(info, "mnVerInfo", QStringLiteral("バージョン情報(&A)..."));
    mnManual = menuItem(info, "mnManual", QStringLiteral("オンラインマニュアル(&M)..."));

    connect(mnSaveFile, &QAction::triggered, this, [this] { mnSaveFileClick(); });
    connect(mnQuit, &QAction::triggered, this, &TfmMain::mnQuitClick);
    connect(mnDataInput, &QAction::triggered, this, &TfmMain::btDataInputClick);
    connect(mnCorpInfo, &QAction::triggered, this, &TfmMain::mnCorpInfoClick);
    connect(mnConfig, &QAction::triggered, this, &TfmMain::mnConfigClick);
    connect(mnTaisyoku, &QAction::triggered, this, &TfmMain::mnTaisyokuClick);
    for (QAction* item : {mnPrintGensen, mnPrintKanpukin, mnPrintSiharai}) {
        connect(item, &QAction::triggered, this, [this, item] { mnPrintClick(item->data().toInt()); });
    }
    connect(mnAllOnOffP, &QAction::triggered, this, &TfmMain::mnAllOnOffPClick);
    connect(mnShowLog, &QAction::triggered, this, &TfmMain::mnShowLogClick);
    connect(mnVerInfo, &QAction::triggered, this, &TfmMain::mnVerInfoClick);
    connect(mnManual, &QAction::triggered, this, &TfmMain::sbManualClick);
}

void TfmMain::buildList() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(body);

    // The model has no rows. It only gives the header its six captions and, below, their size
    // hints.
    auto* sections = new QStandardItemModel(0, 6, this);
    sections->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("氏　名"), QStringLiteral("部署名"),
                                         QStringLiteral("社員区分"), QStringLiteral("支給形態 "),
                                         QStringLiteral("源泉税計算")});
    HeadCtrl = new QHeaderView(Qt::Horizontal, body);
    HeadCtrl->setObjectName(QStringLiteral("HeadCtrl"));
    HeadCtrl->setModel(sections);
    HeadCtrl->setSectionsClickable(true);
    HeadCtrl->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    HeadCtrl->setMouseTracking(true);
    HeadCtrl->viewport()->setMouseTracking(true);
    // Mouse moves without a pressed button reach eventFilter through the viewport, which sets the
    // hand cursor and hint over sortable sections.
    HeadCtrl->viewport()->installEventFilter(this);
    const int widths[] = {56, 143, 144, 100, 90, 95};
    // The sections' own widths hold: no least width drawn from the font (which would measure every face the
    // header's font may fall back to).
    HeadCtrl->setMinimumSectionSize(*std::min_element(std::begin(widths), std::end(widths)));
    for (int i = 0; i < 6; ++i) {
        HeadCtrl->setSectionResizeMode(i, QHeaderView::Fixed);  // the columns cannot be resized
        HeadCtrl->resizeSection(i, widths[i]);
    }
    HeadCtrl->setStretchLastSection(false);
    // Each section tells its size, so that the header does not shape its captions to learn its height.
    const int height = HeaderHeight(HeadCtrl);
    for (int i = 0; i < 6; ++i) sections->setHeaderData(i, Qt::Horizontal, QSize(widths[i], height), Qt::SizeHintRole);
    // Fixed at the computed height, so the header never grows with its captions.
    HeadCtrl->setFixedHeight(height);
    layout->addWidget(HeadCtrl);
    connect(HeadCtrl, &QHeaderView::sectionClicked, this, &TfmMain::HeadCtrlSectionClick);

    ListBox = new QListWidget(body);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    // The face is asked for by name. The TypeWriter hint steers the fallback when that face is
    // missing, and the constructor measures whatever face results.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(LineHeight);
    font.setStyleHint(QFont::TypeWriter);
    ListBox->setFont(font);
    // With uniform sizes, the list takes every row's height from one size hint.
    ListBox->setUniformItemSizes(true);
    // No horizontal bar, since the window's minimum width already fits a whole line.
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox->setItemDelegate(new TListBoxDelegate(this, ListBox));
    layout->addWidget(ListBox, 1);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { btDataInputClick(); });
}

// ---- creation and first activation ----

void TfmMain::FormCreate(const TIniFile& ini) {
    setWindowTitle(applicationTitle());
    ListBox->clear();
    // Stays true until FormActivate has loaded a year. Saving, the closing question and the
    // writing of settings all check it.
    YearNotLoaded = true;

    // true when the ini has no such key.
    PreViewBtn = ini.ReadBool(OptionSection, QStringLiteral("PreViewBtn"), true);
    StoredPassword = ReadStoredPassword(ini);
    resize(ini.ReadInteger(WindowSection, QStringLiteral("MainFormSX"), width()),
           ini.ReadInteger(WindowSection, QStringLiteral("MainFormSY"), height()));
    const int left = ini.ReadInteger(WindowSection, QStringLiteral("MainFormPX"), 0);
    const int top = ini.ReadInteger(WindowSection, QStringLiteral("MainFormPY"), 0);
    // A stored position of 0,0 counts as none. The window is then centred in the primary screen's
    // available area.
    if (left != 0 || top != 0) {
        move(left, top);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    // Data input stays off until UpdateDataInputEnabled finds a named employee.
    btDataInput->setEnabled(false);
    mnDataInput->setEnabled(false);
    // Nothing can be saved before a year has been loaded.
    sbWrite->setEnabled(false);
    mnSaveFile->setEnabled(false);
}

void TfmMain::FormActivate() {
    // When BeginFirstActivation returns false, this activation does nothing.
    if (!BeginFirstActivation()) return;
    FirstActivationDone = true;

    VersionText = ::VersionText();
    // A refused password closes the window before the data folder is even checked.
    if (!AskStartupPassword(this, StoredPassword)) {
        close();
        return;
    }
    if (!QFileInfo(DataFolder).isDir()) {
        MessageDlg(QStringLiteral("給与･賞与データファイルが無いので起動できません。"), mtError, mbOK);
        close();
        return;
    }
    if (!ChooseYearFile()) {
        MessageDlg(QStringLiteral("給与･賞与データファイルを選択しないと起動できません。"), mtError, mbOK);
        close();
        return;
    }
    // Handles pending events, such as repainting after the file dialog closes, before the load
    // starts.
    QCoreApplication::processEvents();

    bool loaded = false;
    try {
        loaded = LoadYearData();
    } catch (const YearFileError& e) {
        // Nothing of the year is in memory: the window stays, and closing asks nothing.
        MessageDlg(e.text(), mtError, mbOK);
        return;
    }
    // LoadYearData returns false only when LoadYearRecords does, and this is reported as the
    // December pay being missing.
    if (!loaded) {
        MessageDlg(DecemberMissing, mtError, mbOK);
        close();
        return;
    }
    if (ListBox->count() > 0) {
        ListBox->scrollToTop();
        SelectLine(0);
    }
    // From here on, saving and the closing question are active.
    YearNotLoaded = false;
    sbWrite->setEnabled(true);
    mnSaveFile->setEnabled(true);
    // When the settings file is missing, the user is asked to fill in the basic settings; the
    // program carries on.
    if (!QFileInfo::exists(IniFilePath)) {
        MessageDlg(QStringLiteral("基本設定の各項目を設定して下さい。"), mtInformation, mbOK);
    }
    WriteSystemLogText(YearEndLogEventText(slStartYearEnd));
    // Only years in the new format show the payment-report menu item and tray button.
    const bool paymentReports = IsNewWithholdingFormat(CurrentSel.Path);
    mnPrintSiharai->setVisible(paymentReports);
    sbPrnSiharai->property("TrayAction").value<QAction*>()->setVisible(paymentReports);
}

// Loops until an accepted file or a cancel. Cancel returns false, and FormActivate then closes
// with a message.
bool TfmMain::ChooseYearFile() {
    TFileDialogOptions OpenDlg;
    OpenDlg.Title = QStringLiteral("12月分給与処理を完了した給与･賞与データファイルを選択");
    OpenDlg.Filter = YearFileFilter(QDate::currentDate());
    OpenDlg.InitialDir = DataFolder;
    for (;;) {
        QString fileName;
        if (!GetOpenFileName(OpenDlg, fileName, this)) return false;
        switch (CheckChosenYearFile(fileName)) {
        case TYearFileChoice::OtherFolder:
            MessageDlg(QStringLiteral("データを開いた場所が間違っています。"), mtError, mbOK);
            break;
        case TYearFileChoice::NotYearDataFile:
            MessageDlg(QStringLiteral("選択ファイルは給与･賞与データでは有りません。"), mtError, mbOK);
            break;
        case TYearFileChoice::Accepted:
            SelectYearFile(fileName);
            return true;
        }
    }
}

// After the records load, it rebuilds the list in slot order and checks the lines whose status is
// DoneWord. It then selects the first line and updates data input.
bool TfmMain::LoadYearData() {
    if (!LoadYearRecords()) return false;
    ListBox->clear();
    ShowStatusText();
    FillEmployeeList(lmSlot);
    // Forces the checking branch, whatever state the menu item was left in.
    mnAllOnOffP->setData(1);
    mnAllOnOffPClick();
    SelectLine(0);
    UpdateDataInputEnabled();
    return true;
}

void TfmMain::ShowStatusText() {
    StsBar->setText(QStringLiteral("%1 %2").arg(PeriodHeader.CompanyName.text(), OpenYearLabel()));
}

// ---- the list ----

void TfmMain::FillEmployeeList(int mode) {
    // A mode below 1 keeps the current sort and copies the check marks by row position. A mode of
    // 1 or more sorts anew with every line unchecked, so callers that re-sort keep marks through
    // KeepCheckMarks.
    const bool keepMarks = mode < 1;
    QList<Qt::CheckState> marks;
    if (keepMarks) {
        for (int i = 0; i < ListBox->count(); ++i) marks << ListBox->item(i)->checkState();
        mode = SortMode;
    }
    ListBox->clear();
    for (int slot : EmployeeSlotsInOrder(mode, mnTaisyoku->isChecked())) {
        auto* line = new QListWidgetItem(FormatEmployeeLine(slot), ListBox);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        line->setCheckState(Qt::Unchecked);
    }
    // Marks return by index, so they follow employees only when the lines keep their order. Lines
    // past the old count stay unchecked.
    for (int i = 0; i < marks.size() && i < ListBox->count(); ++i) ListBox->item(i)->setCheckState(marks[i]);
    // Remembers the mode actually used, for later calls with 0.
    SortMode = mode;
}

// Step 1 stores characters 1 to 3 of each checked line as its key. Any other step checks exactly
// the lines whose key was stored and unchecks the rest. Example: a checked line starting " 012"
// stores "012".
void TfmMain::KeepCheckMarks(int step) {
    if (step == 1) {
        KeptMarks.clear();
        for (int i = 0; i < ListBox->count(); ++i) {
            if (ListBox->item(i)->checkState() == Qt::Checked) KeptMarks << ListBox->item(i)->text().mid(1, 3);
        }
        return;
    }
    for (int i = 0; i < ListBox->count(); ++i) {
        const bool kept = KeptMarks.contains(ListBox->item(i)->text().mid(1, 3));
        ListBox->item(i)->setCheckState(kept ? Qt::Checked : Qt::Unchecked);
    }
}

void TfmMain::UpdateDataInputEnabled() {
    bool anyName = false;
    // The loop stops at the first slot from 1 to SlotCount that has a name.
    for (int slot = 1; slot <= SlotCount && !anyName; ++slot) anyName = !Employees[slot].Name.isEmpty();
    btDataInput->setEnabled(anyName);
    mnDataInput->setEnabled(anyName);
}

// Matches lines by the slot their text gives. When no line has that slot, the selection is left as
// it was.
void TfmMain::SelectSlotLine(int slot) {
    for (int i = 0; i < ListBox->count(); ++i) {
        if (SlotOfEmployeeLine(ListBox->item(i)->text()) == slot) {
            SelectLine(i);
            return;
        }
    }
}

void TfmMain::SelectLine(int index) {
    // Out-of-range indexes are ignored, including -1, which mnTaisyokuClick passes when the list
    // is empty.
    if (index < 0 || index >= ListBox->count()) return;
    ListBox->setCurrentRow(index);
}

bool TfmMain::AnyLineChecked() const {
    for (int i = 0; i < ListBox->count(); ++i) {
        if (ListBox->item(i)->checkState() == Qt::Checked) return true;
    }
    return false;
}

void TfmMain::HeadCtrlSectionClick(int section) {
    // Sections No, 氏名, 部署名, 社員区分, 支給形態; 源泉税計算 does not sort.
    static const int modes[SortableSections] = {lmSlot, lmName, lmDepartment, lmCategory, lmPayType};
    if (section < 0 || section >= SortableSections) return;
    // Keys are saved before re-sorting, because FillEmployeeList with a new mode drops the marks.
    // They are restored after the first line is selected.
    KeepCheckMarks(1);
    FillEmployeeList(modes[section]);
    SelectLine(0);
    KeepCheckMarks(2);
}

void TfmMain::HeadCtrlMouseMove(int x) {
    // x is in viewport coordinates. With no scrolling, the sortable sections end at
    // 56+143+144+100+90 = 533 pixels.
    const int sortableEnd = HeadCtrl->sectionPosition(SortableSections - 1) + HeadCtrl->sectionSize(SortableSections - 1);
    if (x < sortableEnd) {
        HeadCtrl->setCursor(Qt::PointingHandCursor);
        HeadCtrl->setToolTip(QStringLiteral("クリックすると並び替え"));
    } else {
        HeadCtrl->unsetCursor();
        HeadCtrl->setToolTip(QString());
    }
}

void TfmMain::ListBoxDrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
    QListWidgetItem* line = ListBox->item(index);
    if (line == nullptr) return;
    // Greying applies only while mnTaisyoku is checked.
    const bool inactive = mnTaisyoku->isChecked() && !IsSlotInUseAndActive(SlotOfEmployeeLine(line->text()));
    const QPalette& palette = ListBox->palette();
    // Rows alternate, white first: index 1, 3 and so on get OddLineColour.
    QColor background = index % 2 == 1 ? OddLineColour : QColor(Qt::white);
    QColor text = palette.color(QPalette::WindowText);
    if (selected) {
        // A selected inactive line gets a grey background instead of the highlight, with the
        // highlighted text colour.
        background = inactive ? InactiveColour : palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (inactive) {
        text = InactiveColour;
    }
    painter.fillRect(rect, background);
    painter.setPen(text);
    painter.setFont(ListBox->font());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, line->text());
}

void TfmMain::mnAllOnOffPClick() {
    // 1 checks each line whose status word is DoneWord, unchecks the others, and offers to clear.
    // 0 clears every line and offers to check again.
    if (mnAllOnOffP->data().toInt() == 1) {
        for (int i = 0; i < ListBox->count(); ++i) {
            const bool done = StatusWordOfEmployeeLine(ListBox->item(i)->text()) == DoneWord;
            ListBox->item(i)->setCheckState(done ? Qt::Checked : Qt::Unchecked);
        }
        mnAllOnOffP->setText(QStringLiteral("全てのチェックを解除"));
        mnAllOnOffP->setData(0);
    } else {
        for (int i = 0; i < ListBox->count(); ++i) ListBox->item(i)->setCheckState(Qt::Unchecked);
        mnAllOnOffP->setText(QStringLiteral("対象社員をチェック"));
        mnAllOnOffP->setData(1);
    }
    ListBox->setFocus();
}

void TfmMain::mnTaisyokuClick() {
    KeepCheckMarks(1);
    // Rebuilds in the same mode, keeping marks by key, the row (held to the new last line) and the
    // scroll position.
    const int row = ListBox->currentRow();
    const int scroll = ListBox->verticalScrollBar()->value();
    FillEmployeeList(SortMode);
    SelectLine(std::min(row, ListBox->count() - 1));
    ListBox->verticalScrollBar()->setValue(scroll);
    KeepCheckMarks(2);
}

// ---- commands ----

void TfmMain::btDataInputClick() {
    // A current item may exist without being selected, so both are tested.
    if (ListBox->currentItem() == nullptr || !ListBox->currentItem()->isSelected()) {
        MessageDlg(QStringLiteral("処理の対象者が選択されていません。"), mtError, mbOK);
        ListBox->setFocus();
        return;
    }
    const int slot = SlotOfEmployeeLine(ListBox->currentItem()->text());
    if (IsNewWithholdingFormat(CurrentSel.Path)) {
        ExecuteDataEdit2(slot);
    } else {
        yearend::ExecuteDataEdit(slot);
    }
    // The form may have moved the selection to another employee: the list comes back on that line.
    const int row = ListBox->currentRow();
    const int scroll = ListBox->verticalScrollBar()->value();
    ListBox->setUpdatesEnabled(false);
    // Mode 0 keeps the sort, and the mnAllOnOffPClick below then replaces all marks with the
    // DoneWord ones. Marks set by hand before entry are not kept.
    FillEmployeeList(0);
    SelectLine(row);
    ListBox->verticalScrollBar()->setValue(scroll);
    mnAllOnOffP->setData(1);
    mnAllOnOffPClick();
    // Updates were suspended so that the rebuild, reselection and scroll show as one change.
    ListBox->setUpdatesEnabled(true);
    UpdateDataInputEnabled();
    ListBox->setFocus();
}

void TfmMain::mnPrintClick(int tag) {
    if (!AnyLineChecked()) {
        MessageDlg(QStringLiteral("印刷対象者が選択されていません。\r(No欄のチェックボックスをチェックして選択します)"),
                   mtError, mbOK);
        return;
    }
    TfmInji dialog(this);
    // 299 and 599 have their own titles; any other tag, 199 included, gives 源泉徴収票.
    dialog.setWindowTitle(tag == 299   ? QStringLiteral("還付金通知書")
                          : tag == 599 ? QStringLiteral("給与支払報告書")
                                       : QStringLiteral("源泉徴収票"));
    dialog.Tag = tag;
    dialog.NewFormat = IsNewWithholdingFormat(WithholdingPath);
    // The dialog gets a function, so it reads the checked slots when it calls it, not at this
    // point.
    dialog.CheckedSlots = [this] { return CheckedSlots(); };
    // Through the pointer the dialog can change PreViewBtn, which FormClose then writes to the
    // ini.
    dialog.PreviewToolBar = &PreViewBtn;
    dialog.ShowModal();
}

// One slot per checked line, in list order.
QList<int> TfmMain::CheckedSlots() const {
    QList<int> chosen;
    for (int i = 0; i < ListBox->count(); ++i) {
        const QListWidgetItem* line = ListBox->item(i);
        if (line->checkState() == Qt::Checked) chosen.append(SlotOfEmployeeLine(line->text()));
    }
    return chosen;
}

void TfmMain::mnCorpInfoClick() {
    // Only an OK result refreshes the status bar, which shows the company name from PeriodHeader.
    if (Created(fmCorpInfo)->exec() == mrOk) ShowStatusText();
}

void TfmMain::mnConfigClick() {
    Created(fmOption)->exec();
}

void TfmMain::mnShowLogClick() {
    Created(fmShowLog)->ShowModal();
}

void TfmMain::mnVerInfoClick() {
    TfmYearEndVersion box(this);
    box.VersionText = VersionText;
    box.exec();
}

void TfmMain::mnQuitClick() {
    close();
}

void TfmMain::sbManualClick() {
    OpenOnlineManual();
}

// ---- saving and closing ----

bool TfmMain::mnSaveFileClick() {
    // Without a loaded year the records in memory are not the year's: saving them would write over its file.
    if (YearNotLoaded) return false;
    try {
        // The file changed since it was read, outside this program (the payroll program's restore and takeover
        // refuse while it runs), or it is damaged: it is written over only when the user says so.
        const TWithholdingFileChange change = WithholdingFileChangeOnDisk();
        if (change.Kind == TWithholdingFileChange::Damaged) {
            // Nothing can be read from it again: the choice is to write the data in memory, or to keep them.
            const int answer = MessageDlg(WithholdingFileChangeText(change) + QStringLiteral("\r\r上書き保存しますか？"),
                                          mtWarning, mbYesNo);
            if (answer != mrYes) return false;
        } else if (change.Kind != TWithholdingFileChange::Unchanged) {
            const int answer = MessageDlg(WithholdingFileChangeText(change) +
                                              QStringLiteral("\r\r上書き保存しますか？\r"
                                                             "「いいえ」を選ぶとファイルのデータを読み込み直します"
                                                             "(入力した内容は失われます)。"),
                                          mtWarning, mbYesNoCancel);
            // No reloads the file and drops all input. The reload's result becomes the result of
            // saving.
            if (answer == mrNo) return reloadYearData();
            // Cancel, or closing the question box, leaves both the file and memory as they are.
            if (answer != mrYes) return false;
        }
        // Reached when the file is unchanged or the user chose to write over it.
        SaveWithholdingFile();
    } catch (const YearFileError& e) {
        MessageDlg(e.text(), mtError, mbOK);
        return false;
    }
    ShowYearEndNotice(this, QStringLiteral("データファイルに保存しました。"));
    return true;
}

bool TfmMain::reloadYearData() {
    // Handled as at start-up, except that a false result leaves the window open.
    if (LoadYearData()) return true;
    MessageDlg(DecemberMissing, mtError, mbOK);
    return false;
}

int TfmMain::AskSaveChanges(bool ask, bool& changed) {
    return AskSaveChangedData(ask, changed, WithholdingDataChanged);
}

bool TfmMain::FormCloseQuery() {
    if (YearNotLoaded) return true;
    // Cancel keeps the window open and any answer but Yes lets it close. On Yes it saves, and a
    // failed or refused save keeps it open. After a good save it asks again, and the loop ends
    // once the answer is not Yes.
    for (;;) {
        bool changed = false;
        const int answer = AskSaveChanges(true, changed);
        if (answer == mrCancel) return false;
        if (answer != mrYes) return true;
        if (!mnSaveFileClick()) return false;
    }
}

void TfmMain::FormClose() {
    // The window size, position and preview setting are written only after a year was loaded. A
    // false result from the write is reported with SettingsWriteFailureText.
    if (YearNotLoaded) return;
    TIniFile ini(IniFilePath);
    const bool written = ini.WriteChangedStrings(
        {{WindowSection,
          {{QStringLiteral("MainFormSX"), QString::number(width())},
           {QStringLiteral("MainFormSY"), QString::number(height())},
           {QStringLiteral("MainFormPX"), QString::number(x())},
           {QStringLiteral("MainFormPY"), QString::number(y())}}},
         {OptionSection, {{QStringLiteral("PreViewBtn"), PreViewBtn ? QStringLiteral("1") : QStringLiteral("0")}}}});
    if (!written) MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    // Header mouse moves update the cursor and hint, and the event then still goes on to the base
    // filter.
    if (watched == HeadCtrl->viewport() && event->type() == QEvent::MouseMove) {
        HeadCtrlMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    }
    return TMainWindowBase::eventFilter(watched, event);
}
