#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "platform/core/ini_file.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/ui/fm_inp_pass.h"
#include "shared/ui/fm_notice.h"
#include "shared/ui/fm_version.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PasswordPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        IniFilePath = dir.filePath(QStringLiteral("Tavenor.ini"));
    }

    void SetStored(const QString& value) {
        TIniFile ini(IniFilePath);
        ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("ListFile"), value));
    }

    // The stored password as a program's start reads it and hands it to the prompt.
    static QString Stored() {
        return ReadStoredPassword(TIniFile(IniFilePath));
    }

    // Runs the gate; answer gets the prompt when one is shown and must close it.
    bool RunGate(const std::function<void(TfmInpPass*)>& answer) {
        QTimer::singleShot(0, [&] {
            if (auto* prompt = qobject_cast<TfmInpPass*>(QApplication::activeModalWidget())) {
                ++prompts;
                answer(prompt);
            }
        });
        const bool result = AskStartupPassword(nullptr, Stored());
        QCoreApplication::processEvents();  // lets the check run when no prompt was shown
        return result;
    }

    QTemporaryDir dir;
    int prompts = 0;
};

// Waits, running events, until the widget is hidden or the limit has passed; returns the milliseconds waited.
qint64 WaitUntilHidden(QWidget& widget, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!widget.isVisible() || elapsed.elapsed() > limitMs) loop.quit();
    });
    poll.start(10);
    loop.exec();
    return elapsed.elapsed();
}

int WhitePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(255, 255, 255);
    }
    return count;
}

}  // namespace

TEST_F(PasswordPromptTest, NoPasswordMeansNoPrompt) {
    for (bool writeEmptyKey : {false, true}) {
        if (writeEmptyKey) SetStored(QString());
        TfmInpPass prompt(Stored());
        EXPECT_TRUE(prompt.PassOk);
        EXPECT_TRUE(RunGate([](TfmInpPass* p) { p->btCancelClick(); }));
    }
    EXPECT_EQ(prompts, 0);
}

TEST_F(PasswordPromptTest, ProtectedPasswordIsCheckedAndNeverRewritten) {
    SetStored(ProtectPassword(QStringLiteral("Secret1"), 1000));
    const QByteArray before = readFileIfExists(IniFilePath);

    TfmInpPass prompt(Stored());
    EXPECT_FALSE(prompt.PassOk);
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("パスワード入力"));
    prompt.show();
    EXPECT_EQ(prompt.edPassword->echoMode(), QLineEdit::Password);
    {
        ScriptedMessages messages{mrOk};
        prompt.edPassword->setText(QStringLiteral("secret1"));
        prompt.btOkClick();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("パスワードが違います")});
        EXPECT_EQ(messages.requests().front().type, mtError);
    }
    EXPECT_FALSE(prompt.PassOk);
    EXPECT_TRUE(prompt.isVisible());

    prompt.edPassword->setText(QStringLiteral("Secret1"));
    prompt.btOkClick();
    EXPECT_TRUE(prompt.PassOk);
    EXPECT_EQ(prompt.result(), mrOk);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(readFileIfExists(IniFilePath), before);
}

// A password kept in the earlier form (each character shifted, so that it reads back) opens, and the first
// right password replaces it by the protected form; the other settings stay, and a wrong password writes nothing.
TEST_F(PasswordPromptTest, TheEarlierFormOpensAndIsReplacedByTheProtectedForm) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    SetStored(QStringLiteral("Sdvv534"));  // Pass201
    ASSERT_TRUE(TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("CorpName"), QStringLiteral("株式会社一度")));
    const QByteArray before = readFileIfExists(IniFilePath);

    TfmInpPass prompt(Stored());
    prompt.show();
    {
        ScriptedMessages refused{mrOk};
        prompt.edPassword->setText(QStringLiteral("pass201"));
        prompt.btOkClick();
        EXPECT_FALSE(prompt.PassOk);
    }
    EXPECT_EQ(readFileIfExists(IniFilePath), before);

    prompt.edPassword->setText(QStringLiteral("Pass201"));
    prompt.btOkClick();
    EXPECT_TRUE(prompt.PassOk);
    const QByteArray after = readFileIfExists(IniFilePath);
    EXPECT_FALSE(after.contains("Sdvv534"));
    EXPECT_FALSE(after.contains("Pass201"));
    EXPECT_TRUE(IsProtectedPassword(Stored()));
    EXPECT_TRUE(Stored().startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_EQ(TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()),
              QStringLiteral("株式会社一度"));

    // The next start: the same password opens the protected form.
    EXPECT_TRUE(RunGate([](TfmInpPass* p) {
        p->edPassword->setText(QStringLiteral("Pass201"));
        p->btOkClick();
        if (p->isVisible()) p->reject();
    }));
}

// The earlier form stays where the replacement cannot be written or would undo a change: the right password
// opens all the same, with no message, and the settings file is as it was.
TEST_F(PasswordPromptTest, TheEarlierFormStaysWhereItCannotBeReplaced) {
    const QScopedValueRollback quickPasswords(StoredPasswordIterations, 1000);
    const struct {
        const char* what;
        std::function<void()> meanwhile;  // after the start read the password, before ＯＫ
    } cases[] = {
        {"a read-only settings file",
         [] { ASSERT_TRUE(QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner)); }},
        {"the password set again meanwhile", [this] { SetStored(ProtectPassword(QStringLiteral("New1"), 1000)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::setPermissions(IniFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        SetStored(QStringLiteral("Sdvv534"));  // Pass201
        TfmInpPass prompt(Stored());
        c.meanwhile();
        const QByteArray before = readFileIfExists(IniFilePath);
        prompt.show();
        ScriptedMessages none;
        prompt.edPassword->setText(QStringLiteral("Pass201"));
        prompt.btOkClick();
        EXPECT_TRUE(prompt.PassOk);
        EXPECT_EQ(readFileIfExists(IniFilePath), before);
    }
}

TEST_F(PasswordPromptTest, GateEndsTheStartWhenCancelled) {
    SetStored(ProtectPassword(QStringLiteral("Secret1"), 1000));
    ScriptedMessages messages{mrOk};
    EXPECT_FALSE(RunGate([](TfmInpPass* p) {
        p->edPassword->setText(QStringLiteral("wrong"));
        p->btOkClick();
        p->btCancelClick();
    }));
    EXPECT_FALSE(RunGate([](TfmInpPass* p) { p->reject(); }));  // Esc
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(messages.allAnswered());
}

TEST_F(PasswordPromptTest, GateOpensWithTheRightPassword) {
    SetStored(ProtectPassword(QStringLiteral("Secret1"), 1000));
    EXPECT_TRUE(RunGate([](TfmInpPass* p) {
        EXPECT_TRUE(p->edPassword->text().isEmpty());
        p->edPassword->setText(QStringLiteral("Secret1"));
        p->btOkClick();
    }));
    EXPECT_EQ(prompts, 1);
}

// Keys typed into the field of the prompt that the gate shows: Enter (either key) acts as ＯＫ, Esc as
// キャンセル; a wrong password and Enter keep the prompt open with its error.
TEST_F(PasswordPromptTest, EnterInTheFieldActsAsOkAndEscAsCancel) {
    SetStored(ProtectPassword(QStringLiteral("Secret1"), 1000));
    const struct {
        const char* typed;
        Qt::Key key;
        bool opens;
    } cases[] = {
        {"Secret1", Qt::Key_Return, true},
        {"Secret1", Qt::Key_Enter, true},
        {"Secret1", Qt::Key_Escape, false},
        {"", Qt::Key_Escape, false},
    };
    for (const auto& c : cases) {
        const bool opened = RunGate([&c](TfmInpPass* p) {
            EXPECT_TRUE(p->btOk->isDefault());
            EXPECT_FALSE(p->btCancel->isDefault());
            QTest::keyClicks(p->edPassword, QString::fromUtf8(c.typed));
            QTest::keyClick(p->edPassword, c.key);
        });
        EXPECT_EQ(opened, c.opens) << c.typed << " " << c.key;
    }

    ScriptedMessages messages{mrOk};
    EXPECT_FALSE(RunGate([](TfmInpPass* p) {
        QTest::keyClicks(p->edPassword, QStringLiteral("secret1"));
        QTest::keyClick(p->edPassword, Qt::Key_Return);
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(p->btOk->isDefault());
        QTest::keyClick(p->edPassword, Qt::Key_Escape);
    }));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("パスワードが違います")});
    EXPECT_EQ(prompts, 5);
}

// A wrong password, ＯＫ, the error's OK, then the right one typed and ＯＫ: the prompt opens, by the keyboard
// (Enter) as by the mouse (a click on ＯＫ, and a click into the field before typing, which would drop a
// selection). The field shows only ●, so a second text added to the refused one ("abc123Secret1") would lock
// the clerk out unseen: after the error the field is empty, with the focus in it.
TEST_F(PasswordPromptTest, TheRightPasswordTypedAfterAWrongOneOpens) {
    SetStored(ProtectPassword(QStringLiteral("Secret1"), 1000));
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "mouse" : "keyboard");
        auto pressOk = [byMouse](TfmInpPass* p) {
            if (byMouse) QTest::mouseClick(p->btOk, Qt::LeftButton);
            else QTest::keyClick(p->edPassword, Qt::Key_Return);
        };
        auto type = [byMouse](TfmInpPass* p, const QString& text) {
            if (byMouse) QTest::mouseClick(p->edPassword, Qt::LeftButton);
            QTest::keyClicks(p->edPassword, text);
        };
        ScriptedMessages messages{mrOk};
        EXPECT_TRUE(RunGate([&](TfmInpPass* p) {
            type(p, QStringLiteral("abc123"));
            pressOk(p);
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(p->edPassword->text(), QString());
            EXPECT_EQ(QApplication::focusWidget(), p->edPassword);
            type(p, QStringLiteral("Secret1"));
            pressOk(p);
            if (p->isVisible()) p->reject();  // the test has failed; the gate must not wait for ever
        }));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("パスワードが違います")});
    }
    EXPECT_EQ(prompts, 2);
}

// The wait cursor shows while the typed text is checked, and is gone before the error or the next window.
TEST_F(PasswordPromptTest, TheWaitCursorShowsWhileTheTextIsChecked) {
    SetStored(ProtectPassword(QStringLiteral("Secret1"), 1000));
    TfmInpPass prompt(Stored());
    prompt.show();
    QList<int> shapes;  // the cursor of the application: -1 for none
    auto cursorShape = [] { return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1; };
    SetMessageHook([&](const MessageRequest&) {
        shapes << cursorShape();
        return mrOk;
    });
    for (const QString& typed : {QStringLiteral("wrong"), QStringLiteral("Secret1")}) {
        QTimer::singleShot(0, [&] { shapes << cursorShape(); });
        prompt.edPassword->setText(typed);
        prompt.btOkClick();
        shapes << cursorShape();
    }
    SetMessageHook({});
    EXPECT_EQ(shapes, (QList<int>{Qt::WaitCursor, -1, -1, Qt::WaitCursor, -1}));
    EXPECT_TRUE(prompt.PassOk);
}

TEST_F(PasswordPromptTest, ShowTextBoxRevealsTheTypingWithoutInputMethod) {
    TfmInpPass prompt(Stored());
    prompt.cbShowText->setChecked(true);
    EXPECT_EQ(prompt.edPassword->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(prompt.edPassword->testAttribute(Qt::WA_InputMethodEnabled));
    prompt.cbShowText->setChecked(false);
    EXPECT_EQ(prompt.edPassword->echoMode(), QLineEdit::Password);
}

TEST(Notice, CentresOverItsBaseAndClosesAfterOneAndAHalfSeconds) {
    QWidget base;
    base.setGeometry(100, 200, 640, 440);
    base.show();
    TfmNotice notice;
    notice.BaseForm = &base;
    notice.pnMessage->setText(QStringLiteral("データファイルに保存しました。"));
    notice.show();

    const QRect frame = base.frameGeometry();
    EXPECT_EQ(notice.pos(), QPoint(frame.left() + (frame.width() - 256) / 2, frame.top() + (frame.height() - 28) / 2));
    EXPECT_EQ(notice.pnMessage->size(), QSize(256, 28));
    EXPECT_TRUE(notice.Timer1->isActive());
    EXPECT_EQ(notice.Timer1->interval(), 1500);

    const qint64 waited = WaitUntilHidden(notice, 10000);
    EXPECT_FALSE(notice.isVisible());
    EXPECT_GE(waited, 1400);
    EXPECT_FALSE(notice.Timer1->isActive());
}

TEST(Notice, ShowNoticeReturnsWhenTheNoticeHasClosedItself) {
    QWidget base;
    base.show();
    QElapsedTimer elapsed;
    elapsed.start();
    ShowNotice(&base, QStringLiteral("新規作成時の基本にしました。"));
    EXPECT_GE(elapsed.elapsed(), 1400);
    EXPECT_LT(elapsed.elapsed(), 10000);
}

TEST(Notice, TimerHandlerClosesTheNotice) {
    TfmNotice notice;
    notice.show();
    notice.Timer1Timer();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_FALSE(notice.Timer1->isActive());
}

TEST(Version, ShortVersionText) {
    struct Case { const char* version; const char* text; };
    const Case cases[] = {{"1.1.2.0", "1.12"}, {"2.0.5.1", "2.05"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(VersionText(QString::fromUtf8(c.version)), QString::fromUtf8(c.text)) << c.version;
    EXPECT_EQ(VersionText(), QStringLiteral("1.12"));
    TfmVersion box;
    EXPECT_EQ(box.VersionText, QStringLiteral("1.12"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
}

TEST(Version, TextIsDrawnOncePerShow) {
    TfmVersion box;
    auto paint = [&box] {
        QImage image(box.PaintBox1->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        box.PaintBox1Paint(painter);
        painter.end();
        return WhitePixels(image);
    };
    box.FormShow();
    EXPECT_TRUE(box.NeedPaint);
    EXPECT_GT(paint(), 0);
    EXPECT_FALSE(box.NeedPaint);
    EXPECT_EQ(paint(), 0);
    box.FormShow();
    EXPECT_GT(paint(), 0);
}

TEST(Version, FontSizeIsFittedToTheSampleText) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setBold(true);
    auto sampleWidth = [&font](int size) {
        QFont sized(font);
        sized.setPointSize(size);
        return QFontMetrics(sized).horizontalAdvance(QStringLiteral("Version 0.00"));
    };
    EXPECT_EQ(TfmVersion::FittedFontSize(font, 10000), 14);
    const int fitted = TfmVersion::FittedFontSize(font, 130);
    EXPECT_LE(sampleWidth(fitted), 130);
    if (fitted < 14) {
        EXPECT_GT(sampleWidth(fitted + 1), 130);
    }
    EXPECT_EQ(TfmVersion::FittedFontSize(font, 0), 1);
}
