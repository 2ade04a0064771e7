/*
 * Builds and runs the calculator dialog: a display label, a grid of flat buttons laid out from the
 * key table with each button's Tag kept as a property, and ＯＫ and ｷｬﾝｾﾙ. A click and a typed key
 * both end in sbKeyClick, which passes the Tag to Calc.Press and then, by the outcome, updates the
 * display, beeps or shows the error box. A typed key first shows its button pressed, and Timer1
 * releases it. Each activation clears the calculation, except the return from the error box, which
 * event tracks through showingError_ and backFromError_.
 */
#include "shared/ui/fm_calc.h"

#include "platform/ui/input_method.h"
#include "platform/ui/message_dlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int ClientWidth = 165;
constexpr int ClientHeight = 198;

// One calculator button: caption, Tag and place in the grid (column, row, spans).
struct TKeyLayout {
    const char* caption;
    int tag;
    int column;
    int row;
    int columnSpan;
    int rowSpan;
};

// Each tag appears once, because KeyButton finds a button by the name sbKey plus its tag; a digit
// key's tag is its own digit, which is how KeyTag's digit results reach their buttons.
const TKeyLayout KeyLayouts[] = {
    {"７", 7, 0, 0, 1, 1},         {"８", 8, 1, 0, 1, 1},      {"９", 9, 2, 0, 1, 1},
    {"÷", ckDivide, 3, 0, 1, 1},  {"Ｃ", ckClear, 4, 0, 1, 2},
    {"４", 4, 0, 1, 1, 1},         {"５", 5, 1, 1, 1, 1},      {"６", 6, 2, 1, 1, 1},
    {"×", ckTimes, 3, 1, 1, 1},
    {"１", 1, 0, 2, 1, 1},         {"２", 2, 1, 2, 1, 1},      {"３", 3, 2, 2, 1, 1},
    {"－", ckMinus, 3, 2, 1, 1},   {"％", ckPercent, 4, 2, 1, 1},
    {"０", 0, 0, 3, 2, 1},         {"．", ckPoint, 2, 3, 1, 1}, {"＋", ckPlus, 3, 3, 1, 1},
    {"＝", ckEquals, 4, 3, 1, 1},
};

// For example, the key in column 3, row 2 sits at x = 6 + 3 × 31 = 99 and y = 36 + 2 × 30 = 96,
// and Ｃ, spanning two rows, is 2 × 28 + 2 = 58 high.
constexpr int KeyLeft = 6;
constexpr int KeyTop = 36;
constexpr int KeyWidth = 29;
constexpr int KeyHeight = 28;
constexpr int KeyGap = 2;

// The Tag of a typed key, or -1 when the key table does not hold it.
int KeyTag(int key, const QString& text, bool clearKeyC) {
    // Return and Enter are tested before the text, since the text they carry is a control
    // character, not a key of the table.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return ckEquals;
    if (text.size() != 1) return -1;
    const QChar c = text.at(0);
    // '7' gives 7, the tag of the ７ button.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    switch (c.unicode()) {
    case '*': return ckTimes;
    case '+': return ckPlus;
    case '-': return ckMinus;
    case '.': return ckPoint;
    case '/': return ckDivide;
    case 'C':
    // C and c clear only in the variant with ClearKeyC; otherwise the key falls through to the
    // dialog.
    case 'c': return clearKeyC ? ckClear : -1;
    default: return -1;
    }
}

// Null when no top-level window is named fmMain; PlaceWindow then falls back to the parent's
// window.
QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("fmMain")) return widget;
    }
    return nullptr;
}

QPushButton* FlatButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    // No button takes the focus, so every typed key reaches the dialog's keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

}  // namespace

TfmCalc::TfmCalc(QWidget* parent, TCalcVariant variant) : QDialog(parent), variant_(variant) {
    setObjectName(QStringLiteral("fmCalc"));
    setWindowTitle(QStringLiteral("簡易電卓"));
    setFixedSize(ClientWidth, ClientHeight);
    setFocusPolicy(Qt::StrongFocus);

    pnDisplay = new QLabel(this);
    pnDisplay->setObjectName(QStringLiteral("pnDisplay"));
    pnDisplay->setGeometry(7, 6, 150, 23);
    pnDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnDisplay->setFrameShape(QFrame::Panel);
    pnDisplay->setFrameShadow(QFrame::Sunken);
    pnDisplay->setAutoFillBackground(true);
    QPalette palette = pnDisplay->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    pnDisplay->setPalette(palette);
    QFont displayFont(QStringLiteral("ＭＳ ゴシック"));
    displayFont.setPixelSize(19);
    displayFont.setBold(true);
    pnDisplay->setFont(displayFont);

    for (const TKeyLayout& key : KeyLayouts) {
        QPushButton* button = FlatButton(this, QString::fromUtf8(key.caption));
        button->setObjectName(QStringLiteral("sbKey%1").arg(key.tag));
        button->setProperty("Tag", key.tag);
        button->setGeometry(KeyLeft + key.column * (KeyWidth + KeyGap), KeyTop + key.row * (KeyHeight + KeyGap),
                            key.columnSpan * KeyWidth + (key.columnSpan - 1) * KeyGap,
                            key.rowSpan * KeyHeight + (key.rowSpan - 1) * KeyGap);
        // The button is captured so that sbKeyClick can read its Tag.
        connect(button, &QPushButton::clicked, this, [this, button] { sbKeyClick(button); });
    }

    btOk = FlatButton(this, QStringLiteral("ＯＫ"));
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setGeometry(KeyLeft, 162, 75, 28);
    connect(btOk, &QPushButton::clicked, this, &TfmCalc::btOkClick);
    btCancel = FlatButton(this, QStringLiteral("ｷｬﾝｾﾙ"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(KeyLeft + 78, 162, 75, 28);
    connect(btCancel, &QPushButton::clicked, this, &TfmCalc::btCancelClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TfmCalc::Timer1Timer);

    pnDisplay->setText(Calc.Display);
}

QAbstractButton* TfmCalc::KeyButton(int tag) const {
    return findChild<QAbstractButton*>(QStringLiteral("sbKey%1").arg(tag));
}

bool TfmCalc::event(QEvent* event) {
    // The deactivation that the error box causes is marked, so the next activation skips
    // FormActivate and keeps the calculation; any other activation clears it.
    if (event->type() == QEvent::WindowDeactivate && showingError_) backFromError_ = true;
    if (event->type() == QEvent::WindowActivate) {
        if (backFromError_) {
            backFromError_ = false;
        } else {
            FormActivate();
        }
    }
    return QDialog::event(event);
}

void TfmCalc::showEvent(QShowEvent* event) {
    // Only a show the program asks for places the window; one that comes from the window system
    // leaves it where it is.
    if (!event->spontaneous()) PlaceWindow();
    QDialog::showEvent(event);
}

void TfmCalc::PlaceWindow() {
    // The saved place is used only after a calculator has been closed once (CalcLeft is -1 before)
    // and never in the centring variant.
    if (CalcLeft >= 0 && !variant_.CentreOnOwner) {
        move(CalcLeft, CalcTop);
        return;
    }
    QWidget* main = variant_.CentreOnOwner ? nullptr : MainWindow();
    if (main == nullptr && parentWidget() != nullptr) main = parentWidget()->window();
    if (main == nullptr) return;
    const QRect frame = main->frameGeometry();
    // Centring with integer division: an owner frame at left 100 and 800 wide and a calculator
    // frame 173 wide give left 100 + 627 / 2 = 413.
    move(frame.left() + (frame.width() - frameGeometry().width()) / 2,
         frame.top() + (frame.height() - frameGeometry().height()) / 2);
}

void TfmCalc::FormActivate() {
    Calc.Clear();
    pnDisplay->setText(Calc.Display);
    CloseInputMethod(this);
    setFocus();
}

void TfmCalc::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btCancelClick();
        return;
    }
    // Keys outside the table get the dialog's usual handling.
    if (!FormKeyPress(event->key(), event->text())) QDialog::keyPressEvent(event);
}

bool TfmCalc::FormKeyPress(int key, const QString& text) {
    const int tag = KeyTag(key, text, variant_.ClearKeyC);
    if (tag < 0) return false;
    RunKey(KeyButton(tag));
    return true;
}

void TfmCalc::RunKey(QAbstractButton* button) {
    // A button still shown pressed by an earlier key is released before this one takes its place.
    if (FlashButton != nullptr && FlashButton != button) FlashButton->setDown(false);
    FlashButton = button;
    button->setDown(true);
    Timer1->start(KeyFlashMs);
    sbKeyClick(button);
}

void TfmCalc::sbKeyClick(QAbstractButton* button) {
    // After a typed key, RunKey has already started the 100 ms flash; a click, with the timer
    // idle, starts only the 10 ms one.
    if (!Timer1->isActive()) Timer1->start(ClickFlashMs);
    switch (Calc.Press(button->property("Tag").toInt())) {
    case TCalcOutcome::Done: break;
    case TCalcOutcome::Ignored: return;
    case TCalcOutcome::Beep: QApplication::beep(); return;
    // Ignored, Beep and FloatError leave the display as it was.
    case TCalcOutcome::FloatError: ShowError(Calc.ErrorText); return;
    }
    pnDisplay->setText(Calc.Display);
}

void TfmCalc::ShowError(const QString& text) {
    showingError_ = true;
    MessageDlg(text, mtError, mbOK);
    showingError_ = false;
}

void TfmCalc::Timer1Timer() {
    Timer1->stop();
    if (FlashButton != nullptr) FlashButton->setDown(false);
    FlashButton = nullptr;
}

void TfmCalc::btOkClick() {
    done(mrOk);
}

void TfmCalc::btCancelClick() {
    done(mrCancel);
}

void TfmCalc::reject() {
    btCancelClick();
}

// Only the non-centring variant records the place, so the next calculator opens where this one was
// closed.
void TfmCalc::done(int result) {
    if (!variant_.CentreOnOwner) {
        CalcLeft = pos().x();
        CalcTop = pos().y();
    }
    QDialog::done(result);
}

bool RunCalculator(QWidget* parent, double& value, TCalcVariant variant) {
    TfmCalc calc(parent, variant);
    // Esc, the close box and ｷｬﾝｾﾙ all end in mrCancel, so the value is set only through ＯＫ.
    if (calc.exec() != mrOk) return false;
    value = calc.Value();
    return true;
}
