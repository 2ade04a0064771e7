// Qt's own texts in Japanese: the buttons of the message boxes, the file dialogs and the name box. The pictures
// of a message box and of a file dialog go to $TAVENOR_SCREENSHOT, or beside the test program
// (scripts/screenshot.sh --message / --file-dialog take them under Xvfb).

#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_dlg.h"
#include "platform/ui/qt_translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class QtTranslationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadQtJapaneseTranslation()); }
};

QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) texts << button->text();
    }
    return texts;
}

QStringList LabelTexts(QWidget* dialog) {
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible()) texts << label->text();
    }
    return texts;
}

// Runs look on the modal window of type T as soon as it is open, then closes it.
template <typename T>
void WhenModal(const std::function<void(T*)>& look) {
    QTimer::singleShot(0, [look] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "the window did not open";
            return;
        }
        if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {  // a real display paints when told
            QEventLoop painted;
            QTimer::singleShot(500, &painted, &QEventLoop::quit);
            painted.exec();
        }
        look(window);
        window->close();
    });
}

void SavePicture(QWidget* window, const QString& defaultName) {
    QString path = qEnvironmentVariable("TAVENOR_SCREENSHOT");
    if (path.isEmpty()) path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + defaultName;
    EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
}

}  // namespace

// The question whose text speaks of 「いいえ」 has buttons that say so.
TEST_F(QtTranslationTest, PictureOfAMessageBox) {
    QStringList buttons;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        buttons = ButtonTexts(box);
        SavePicture(box, QStringLiteral("message-box.png"));
    });
    MessageDlg(QStringLiteral("現在の入力内容を新規作成時の基本に設定します。\r( ｢いいえ｣を選択すると基本設定を解除します)"),
               mtConfirmation, mbYesNoCancel);
    EXPECT_EQ(buttons.size(), 3);
    for (const char* word : {"はい", "いいえ", "キャンセル"}) {
        EXPECT_TRUE(buttons.filter(QString::fromUtf8(word)).size() == 1) << word << " in " << buttons.join(u',').toStdString();
    }
    EXPECT_EQ(QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok).button(QMessageBox::Ok)->text(),
              QStringLiteral("OK"));
}

TEST_F(QtTranslationTest, PictureOfAFileDialog) {
    QTemporaryDir folder;
    QStringList buttons;
    QStringList labels;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        buttons = ButtonTexts(dialog);
        labels = LabelTexts(dialog);
        SavePicture(dialog, QStringLiteral("file-dialog.png"));
    });
    TFileDialogOptions options;
    options.Title = QStringLiteral("名前を付けて保存");
    options.Filter = QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv");
    options.InitialDir = folder.path();
    options.FileName = QStringLiteral("給与台帳.csv");
    QString chosen;
    EXPECT_FALSE(GetSaveFileName(options, chosen));
    EXPECT_TRUE(buttons.filter(QStringLiteral("キャンセル")).size() == 1) << buttons.join(u',').toStdString();
    EXPECT_TRUE(buttons.filter(QStringLiteral("保存")).size() == 1) << buttons.join(u',').toStdString();
    EXPECT_TRUE(labels.filter(QStringLiteral("ファイル名")).size() == 1) << labels.join(u',').toStdString();
    EXPECT_TRUE(labels.filter(QStringLiteral("Look in")).isEmpty());
}

// The new-folder box of the folder picker asks with its caption, which also stands above its field.
TEST_F(QtTranslationTest, ANameBoxWithoutPromptShowsItsCaption) {
    QStringList labels;
    QStringList buttons;
    WhenModal<QInputDialog>([&](QInputDialog* box) {
        labels << box->labelText();
        buttons = ButtonTexts(box);
    });
    QString name;
    EXPECT_FALSE(InputQuery(QStringLiteral("作成するフォルダー名を入力"), QString(), name));
    EXPECT_EQ(labels, QStringList(QStringLiteral("作成するフォルダー名を入力")));
    EXPECT_TRUE(buttons.filter(QStringLiteral("キャンセル")).size() == 1) << buttons.join(u',').toStdString();
}
