/*
 * Builds a dialog of nine person rows and ten remark lines. Each person row has a reading field, a
 * name field, a number field and a non-resident mark. When the program shows it, FormShow copies
 * the record at EditSlot in WithholdingRecords into the controls. Every way of ending the dialog
 * passes through done, which writes the controls back through FormClose. Typing a name starts
 * Timer1, and its handler appends the reading reported by the input method to the matching reading
 * field, with its progress kept in members between calls. The edit menu empties a row, or moves an
 * under-16 row into the first dependant row with an empty name, and shifts the later rows up.
 */
#include "yearend/ui/fm_family.h"

#include "platform/core/cp932.h"
#include "platform/ui/input_method.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/numeric_edit.h"
#include "shared/ui/windows_on_demand.h"
#include "yearend/core/withholding_records.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

// Starts null; ExecuteFamily passes it to Created before calling exec on it.
TfmFamily* fmFamily = nullptr;

namespace {

// Milliseconds between checks of the name being typed. The timer repeats until Timer1Timer stops
// it on an emptied name or a committed two-byte character.
constexpr int ReadingInterval = 100;

// Every caller passes k from 1 to 4, for captions, row labels and menu items.
QString Circled(int k) {
    return QString(QChar(0x2460 + k - 1));  // ①..④
}

// Zero shows as an empty field. Any other value is zero-padded to twelve digits, e.g. 123 gives
// "000000000123", which fits the 12-character limit NewPerson gives number fields.
QString NumberText(int64_t number) {
    return number != 0 ? QString::asprintf("%.12lld", static_cast<long long>(number)) : QString();
}

}  // namespace

TfmFamily::TfmFamily(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmFamily"));
    setWindowTitle(QStringLiteral("配偶者／扶養親族"));

    // The suffix becomes part of each object name, e.g. "Ko1" gives edName_Ko1 and edFuri_Ko1.
    // EditKanjiChange relies on this pairing to find the reading field.
    Hai = NewPerson(QStringLiteral("Hai"));
    for (int n = 1; n <= 4; ++n) Ko[n - 1] = NewPerson(QStringLiteral("Ko%1").arg(n));
    // "16n" is three characters like "Hai" and "Ko1", so in every name field's object name the
    // suffix starts at position 7.
    for (int n = 1; n <= 4; ++n) U16[n - 1] = NewPerson(QStringLiteral("16%1").arg(n));
    for (int n = 1; n <= 5; ++n) {
        edBikou1[n - 1] = NewEdit(QStringLiteral("edBikou1_%1").arg(n), 16);
        edBikou2[n - 1] = NewEdit(QStringLiteral("edBikou2_%1").arg(n), 16);
    }
    // The number fields and remark lines are the ones cbHide masks and the ones whose focus closes
    // the input method, through the ImeClosed property read in eventFilter.
    for (QLineEdit* field : HiddenFields()) {
        field->setProperty("ImeClosed", true);
        field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    }
    for (QLineEdit* remark : edBikou1) connect(remark, &QLineEdit::textChanged, this, [remark] { ClipEditToMaxBytes(remark); });
    for (QLineEdit* remark : edBikou2) connect(remark, &QLineEdit::textChanged, this, [remark] { ClipEditToMaxBytes(remark); });
    cbHide = new QCheckBox(QStringLiteral("個人番号を隠す"), this);
    cbHide->setObjectName(QStringLiteral("cbHide"));
    // Checked before the connect below, so no toggled signal fires here. Nothing is masked until
    // FormShow calls cbHideClick.
    cbHide->setChecked(true);
    connect(cbHide, &QCheckBox::toggled, this, &TfmFamily::cbHideClick);
    bbCancel = NamedButton(this, "bbCancel", QStringLiteral("戻　る"));
    // The button goes through reject and so through done, which stores the fields too. Returning
    // does not discard what was typed.
    connect(bbCancel, &QPushButton::clicked, this, &TfmFamily::reject);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ReadingInterval);
    connect(Timer1, &QTimer::timeout, this, &TfmFamily::Timer1Timer);

    // A person's four controls take columns 1 to 4 of a row. Column 0 holds the circled number, or
    // an empty label for the spouse row.
    auto personGrid = [](QGridLayout* grid, int row, const QString& caption, const TPersonFields& p) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(p.Furi, row, 1);
        grid->addWidget(p.Name, row, 2);
        grid->addWidget(p.Numb, row, 3);
        grid->addWidget(p.HiKi, row, 4);
    };
    // Row 0 of each group carries the column captions, which is why person rows start at row 1.
    auto header = [](QGridLayout* grid) {
        int column = 1;
        for (const char* caption : {"フリガナ", "氏名", "個人番号", "非居住"}) {
            grid->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column++);
        }
    };
    auto* spouse = new QGroupBox(QStringLiteral("控除対象配偶者"));
    auto* spouseGrid = new QGridLayout(spouse);
    header(spouseGrid);
    personGrid(spouseGrid, 1, QString(), Hai);
    auto* dependants = new QGroupBox(QStringLiteral("控除対象扶養親族"));
    auto* dependantsGrid = new QGridLayout(dependants);
    header(dependantsGrid);
    for (int n = 1; n <= 4; ++n) personGrid(dependantsGrid, n, Circled(n), Ko[n - 1]);
    auto* under16 = new QGroupBox(QStringLiteral("16歳未満の扶養親族"));
    auto* under16Grid = new QGridLayout(under16);
    header(under16Grid);
    for (int n = 1; n <= 4; ++n) personGrid(under16Grid, n, Circled(n), U16[n - 1]);

    auto* remarks = new QGroupBox(QStringLiteral("備考"));
    auto* remarksLayout = new QVBoxLayout(remarks);
    auto* remarks1 = new QGroupBox(QStringLiteral("控除対象扶養親族"));
    auto* remarks1Layout = new QVBoxLayout(remarks1);
    for (QLineEdit* line : edBikou1) remarks1Layout->addWidget(line);
    auto* remarks2 = new QGroupBox(QStringLiteral("16歳未満の扶養親族"));
    auto* remarks2Layout = new QVBoxLayout(remarks2);
    for (QLineEdit* line : edBikou2) remarks2Layout->addWidget(line);
    remarksLayout->addWidget(remarks1);
    remarksLayout->addWidget(remarks2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbHide);
    buttons->addStretch();
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    // BuildMenu must run first, because it creates the MainMenu that setMenuBar receives.
    BuildMenu();
    layout->setMenuBar(MainMenu);
    // The remark lines beside the persons, so that the dialog fits a small screen.
    auto* groups = new QGridLayout;
    groups->addWidget(spouse, 0, 0);
    groups->addWidget(dependants, 1, 0);
    groups->addWidget(under16, 2, 0);
    groups->addWidget(remarks, 0, 1, 3, 1);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    std::vector<QWidget*> order;
    // Tab order follows the rows on screen: each person's reading, name, number and mark, spouse
    // first, then the four Ko and four U16 rows. The five remark lines of each group, the check
    // box and the button come last.
    for (const TPersonFields* p : {&Hai, &Ko[0], &Ko[1], &Ko[2], &Ko[3], &U16[0], &U16[1], &U16[2], &U16[3]}) {
        order.insert(order.end(), {p->Furi, p->Name, p->Numb, p->HiKi});
    }
    order.insert(order.end(), std::begin(edBikou1), std::end(edBikou1));
    order.insert(order.end(), std::begin(edBikou2), std::end(edBikou2));
    order.insert(order.end(), {cbHide, bbCancel});
    // Chaining neighbouring pairs sets the whole order; n widgets take n - 1 calls.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// This dialog filters every edit, so eventFilter's Enter and Ctrl+Delete handling reaches all of
// them. The limit counts characters, not bytes.
QLineEdit* TfmFamily::NewEdit(const QString& name, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    return edit;
}

// A reading takes up to 20 characters, a name 16 and a number 12.
TfmFamily::TPersonFields TfmFamily::NewPerson(const QString& suffix) {
    TPersonFields p;
    p.Furi = NewEdit(QStringLiteral("edFuri_") + suffix, 20);
    RequestHalfWidthKatakana(p.Furi);
    p.Name = NewEdit(QStringLiteral("edName_") + suffix, 16);
    p.Numb = NewEdit(QStringLiteral("edNumb_") + suffix, 12);
    p.HiKi = new QCheckBox(QStringLiteral("非居住"), this);
    p.HiKi->setObjectName(QStringLiteral("cbHiKi_") + suffix);
    p.HiKi->installEventFilter(this);
    // Copied into a local so the lambda captures the widget pointer itself and not part of p,
    // which is returned by value.
    QLineEdit* name = p.Name;
    // Typed changes only: a name put there by showing, erasing or moving keeps the reading it came with.
    connect(name, &QLineEdit::textEdited, this, [this, name] { EditKanjiChange(name); });
    return p;
}

void TfmFamily::BuildMenu() {
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* edit = MainMenu->addMenu(QStringLiteral("編集(&E)"));
    QMenu* move = edit->addMenu(QStringLiteral("データ移動(&M)"));
    QMenu* erase = edit->addMenu(QStringLiteral("データ削除(&E)"));
    // Each item carries its k, 1 to 4, into a handler that indexes the arrays with k - 1.
    for (int k = 1; k <= 4; ++k) {
        QAction* item = move->addAction(QStringLiteral("16歳未満の扶養親族%1を控除対象へ").arg(Circled(k)));
        item->setObjectName(QStringLiteral("mnMoveU16_Kou%1").arg(k));
        connect(item, &QAction::triggered, this, [this, k] { mnMoveU16_KouClick(k); });
    }
    QAction* spouse = erase->addAction(QStringLiteral("控除対象配偶者"));
    spouse->setObjectName(QStringLiteral("mnEraseKouHai"));
    connect(spouse, &QAction::triggered, this, &TfmFamily::mnEraseKouHaiClick);
    for (int k = 1; k <= 4; ++k) {
        QAction* item = erase->addAction(QStringLiteral("控除対象扶養親族%1").arg(Circled(k)));
        item->setObjectName(QStringLiteral("mnEraseKouFuyo%1").arg(k));
        connect(item, &QAction::triggered, this, [this, k] { mnEraseKouFuyoClick(k); });
    }
    for (int k = 1; k <= 4; ++k) {
        QAction* item = erase->addAction(QStringLiteral("16歳未満の扶養親族%1").arg(Circled(k)));
        item->setObjectName(QStringLiteral("mnEraseU16Fuyo%1").arg(k));
        connect(item, &QAction::triggered, this, [this, k] { mnEraseU16FuyoClick(k); });
    }
}

// Nine number fields, then the ten remark lines. The constructor uses the list, and so does every
// call of cbHideClick.
std::vector<QLineEdit*> TfmFamily::HiddenFields() const {
    std::vector<QLineEdit*> fields = {Hai.Numb};
    for (int n = 0; n < 4; ++n) fields.insert(fields.end(), {Ko[n].Numb, U16[n].Numb});
    fields.insert(fields.end(), std::begin(edBikou1), std::end(edBikou1));
    fields.insert(fields.end(), std::begin(edBikou2), std::end(edBikou2));
    return fields;
}

// Showing and closing.

void TfmFamily::showEvent(QShowEvent* event) {
    // Only shows requested by the program reload the fields. A spontaneous show from the window
    // system, such as restoring a minimised window, leaves typed input in place.
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// Reads the record at EditSlot, so the slot must be set before exec. The record's entry arrays are
// read from index 1, row n taking entry n, while the control arrays start at 0.
void TfmFamily::FormShow() {
    const TWithholdingRecord& r = WithholdingRecords[EditSlot];
    auto show = [](const TPersonFields& p, const TFamilyEntry& entry) {
        p.Furi->setText(entry.Kana.text());
        p.Name->setText(entry.Name.text());
        p.Numb->setText(NumberText(entry.MyNumber));
        p.HiKi->setChecked(entry.NonResident);
    };
    show(Hai, r.Spouse);
    for (int n = 1; n <= 4; ++n) {
        show(Ko[n - 1], r.DependantEntries[n]);
        show(U16[n - 1], r.Under16Entries[n]);
    }
    for (int n = 1; n <= 5; ++n) {
        edBikou1[n - 1]->setText(r.DependantRemarks[n].text());
        edBikou2[n - 1]->setText(r.Under16Remarks[n].text());
    }
    // Applies the check box's current state, which carries over from the dialog's last use, since
    // no toggle happens here.
    cbHideClick();
}

// Stores names, then readings, then numbers, then marks and remarks. When a number is rejected,
// the names and readings are already written, but the marks and remarks still hold their old
// values.
bool TfmFamily::FormClose() {
    TWithholdingRecord& r = WithholdingRecords[EditSlot];
    r.Spouse.Name.setText(Hai.Name->text());
    for (int n = 1; n <= 4; ++n) {
        r.DependantEntries[n].Name.setText(Ko[n - 1].Name->text());
        r.Under16Entries[n].Name.setText(U16[n - 1].Name->text());
    }
    r.Spouse.Kana.setText(Hai.Furi->text());
    for (int n = 1; n <= 4; ++n) {
        r.DependantEntries[n].Kana.setText(Ko[n - 1].Furi->text());
        r.Under16Entries[n].Kana.setText(U16[n - 1].Furi->text());
    }
    try {
        // The spouse is parsed first, then each dependant before the under-16 person of the same
        // row. The first text that fails throws, and later numbers are not assigned.
        r.Spouse.MyNumber = ParseMyNumber(Hai.Numb->text());
        for (int n = 1; n <= 4; ++n) {
            r.DependantEntries[n].MyNumber = ParseMyNumber(Ko[n - 1].Numb->text());
            r.Under16Entries[n].MyNumber = ParseMyNumber(U16[n - 1].Numb->text());
        }
    } catch (const EConvertError&) {
        // The text is not shown: it is an individual number.
        MessageDlg(QStringLiteral("個人番号は数字で入力して下さい。"), mtError, mbOK);
        // Returning false keeps the dialog open, because done then skips QDialog::done.
        return false;
    }
    r.Spouse.NonResident = Hai.HiKi->isChecked();
    for (int n = 1; n <= 4; ++n) {
        r.DependantEntries[n].NonResident = Ko[n - 1].HiKi->isChecked();
        r.Under16Entries[n].NonResident = U16[n - 1].HiKi->isChecked();
    }
    for (int n = 1; n <= 5; ++n) {
        r.DependantRemarks[n].setText(edBikou1[n - 1]->text());
        r.Under16Remarks[n].setText(edBikou2[n - 1]->text());
    }
    return true;
}

// Escape and the window's close button both reach reject, so they too store the fields through
// done.
void TfmFamily::reject() {
    done(mrCancel);
}

// A failed FormClose leaves the dialog open, so the user can correct the number.
void TfmFamily::done(int result) {
    if (!FormClose()) return;
    QDialog::done(result);
}

void TfmFamily::cbHideClick() {
    // Password mode shows each character with the "*" set in the constructor; Normal shows the
    // text.
    const QLineEdit::EchoMode mode = cbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    for (QLineEdit* field : HiddenFields()) field->setEchoMode(mode);
}

// The automatic reading of a name.

void TfmFamily::EditKanjiChange(QLineEdit* name) {
    // Only the name field typed last is followed; an edit in another name field replaces both
    // pointers.
    kanjiEdit_ = name;
    // Takes the three characters after "edName_" (seven characters), e.g. edName_Ko2 gives "Ko2"
    // and so finds edFuri_Ko2.
    furiEdit_ = findChild<QLineEdit*>(QStringLiteral("edFuri_") + name->objectName().mid(7, 3));
    // start restarts a running timer, so the first check comes 100 ms after the latest edit.
    Timer1->start();
    ClipEditToMaxBytes(name);
}

// Compares the name with lastNameText_ and looks only at the bytes after the old name's byte
// length, at most two of them.
void TfmFamily::Timer1Timer() {
    if (kanjiEdit_ == nullptr || furiEdit_ == nullptr) return;
    const QString name = kanjiEdit_->text();
    if (name.isEmpty()) {
        // Emptying the name empties its reading once; a reading typed next, before the name, stays.
        furiEdit_->clear();
        lastNameText_.clear();
        Timer1->stop();
        return;
    }
    // Until a reading has been taken from this field, lastNameText_ is reset on every tick. The
    // new part is then measured from the start of the name.
    if (kanjiEdit_ != lastReadingSource_) lastNameText_.clear();
    if (name == lastNameText_) return;
    // Example: the old name was one two-byte character and a second one was added. Byte length 2
    // skips the first, and the next two bytes are the new character.
    const QByteArray newPart = cp932::encode(name).mid(cp932::byteLength(lastNameText_), 2);
    lastNameText_ = name;
    // A new part that starts with a space, or equals the two-byte sequence tested here, adds one
    // space to the reading. The timer keeps running.
    if (newPart.startsWith(' ') || newPart == QByteArray("\x81\x40")) {
        furiEdit_->setText(furiEdit_->text() + QLatin1Char(' '));
        return;
    }
    // Only a lead byte counts as a committed conversion. A new single-byte character updates
    // lastNameText_ and nothing else.
    if (!newPart.isEmpty() && cp932::isLeadByte(static_cast<unsigned char>(newPart.at(0)))) {
        // A converted character was committed: its reading, when the input method tells it.
        QString reading;
        // When LastConversionReading returns false, nothing is appended, yet the timer still stops
        // and the field is still recorded as read.
        if (LastConversionReading(kanjiEdit_, reading)) furiEdit_->setText(furiEdit_->text() + reading);
        Timer1->stop();
        lastReadingSource_ = kanjiEdit_;
    }
}

// Erasing and moving.

namespace {

// Both parameters are const structs of pointers, so the widgets they point to can still be
// changed.
void CopyPerson(const TfmFamily::TPersonFields& from, const TfmFamily::TPersonFields& to) {
    to.Furi->setText(from.Furi->text());
    to.Name->setText(from.Name->text());
    to.Numb->setText(from.Numb->text());
    to.HiKi->setChecked(from.HiKi->isChecked());
}

void ClearPerson(const TfmFamily::TPersonFields& p) {
    p.Furi->clear();
    p.Name->clear();
    p.Numb->clear();
    p.HiKi->setChecked(false);
}

// Entries k+1..4 move up by one and entry 4 is emptied.
void RemoveEntry(TfmFamily::TPersonFields (&entries)[4], int k) {
    // k is 1-based. For k = 2, entries[2] moves to entries[1] and entries[3] to entries[2], then
    // entries[3] is cleared. For k = 4 only the clear runs.
    for (int n = k; n < 4; ++n) CopyPerson(entries[n], entries[n - 1]);
    ClearPerson(entries[3]);
}

}  // namespace

// Only the one spouse row is emptied and nothing shifts. As with every menu action, the record
// changes only when the dialog closes.
void TfmFamily::mnEraseKouHaiClick() {
    if (MessageDlg(QStringLiteral("控除対象配偶者の入力内容を削除しますか？"), mtConfirmation, mbYesNo) != mrYes) return;
    ClearPerson(Hai);
}

void TfmFamily::mnEraseKouFuyoClick(int k) {
    if (MessageDlg(QStringLiteral("控除対象扶養親族%1の入力内容を削除しますか？").arg(Circled(k)), mtConfirmation,
                   mbYesNo) != mrYes) {
        return;
    }
    RemoveEntry(Ko, k);
}

void TfmFamily::mnEraseU16FuyoClick(int k) {
    if (MessageDlg(QStringLiteral("16歳未満の扶養親族%1の入力内容を削除しますか？").arg(Circled(k)), mtConfirmation,
                   mbYesNo) != mrYes) {
        return;
    }
    RemoveEntry(U16, k);
}

void TfmFamily::mnMoveU16_KouClick(int k) {
    // free stays 0 when every dependant row has a name; otherwise it is the first row, 1 to 4,
    // whose name is blank.
    int free = 0;
    for (int i = 1; i <= 4 && free == 0; ++i) {
        // Only the name decides. A row holding just a reading or a number counts as free, and the
        // copy overwrites it.
        if (Ko[i - 1].Name->text().trimmed().isEmpty()) free = i;
    }
    if (free == 0) {
        MessageDlg(QStringLiteral("控除対象扶養親族に空きが有りません。"), mtError, mbOK);
        return;
    }
    if (MessageDlg(QStringLiteral("16歳未満の扶養親族%1の入力内容を控除対象扶養親族へ移動しますか？").arg(Circled(k)),
                   mtConfirmation, mbYesNo) != mrYes) {
        return;
    }
    // Example: k = 1 and free = 3. U16 row 1 goes to Ko row 3, then U16 rows 2 to 4 shift up and
    // U16 row 4 is emptied.
    CopyPerson(U16[k - 1], Ko[free - 1]);
    RemoveEntry(U16, k);
}

// Keys.

bool TfmFamily::eventFilter(QObject* watched, QEvent* event) {
    // NewEdit and NewPerson install this filter on every control they make, so one handler serves
    // them all.
    auto* control = qobject_cast<QWidget*>(watched);
    if (control != nullptr && event->type() == QEvent::FocusIn && control->property("ImeClosed").toBool()) {
        CloseInputMethod(control);
    }
    if (control != nullptr && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(control);
        // When ClearOnCtrlDelete reports the key as handled, the key goes no further.
        if (edit != nullptr && ClearOnCtrlDelete(edit, key)) return true;
        // Enter without Ctrl moves focus as Tab would, along the order set in the constructor,
        // check boxes included. With Ctrl, the key reaches the control as usual.
        if (IsEnterKey(key) && !(key->modifiers() & Qt::ControlModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The slot is set before exec because showEvent runs FormShow during exec, and FormShow reads
// EditSlot.
int ExecuteFamily(int slot) {
    Created(fmFamily)->EditSlot = slot;
    return fmFamily->exec();
}
