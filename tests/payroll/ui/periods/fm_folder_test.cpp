/*
 * Drives the folder picker dialog on real folders under the home folder. SetUp rebuilds a fixed
 * tree below 仕事/給与 and points the settings file into a fresh folder. openWith stores BackupPath
 * there before the picker is created and shown, and each test then works the tree, the buttons and
 * the new-folder command. ScriptedMessages and ScriptedFiles answer the message boxes and the name
 * prompt and record what was asked. everythingUnderHome snapshots paths so that refused actions
 * can be shown to leave the disk unchanged.
 */
#include "payroll/ui/periods/fm_folder.h"

#include "common/scripted_files.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Expected both when the name already exists and when the parent folder has vanished.
const QString MakeFailed = QStringLiteral("フォルダー作成に失敗しました");

// SetUp writes this into 給与/バックアップ and puts no file in any other folder, so that folder is the one
// holding a settings file.
const QByteArray SettingsFileBytes = "[Option]\r\n";

// The entries of the home folder and everything under the test's folders, to show that nothing was made.
QStringList everythingUnderHome() {
    // Only the direct entries of the home folder are listed, while everything below 仕事 is walked
    // recursively.
    QStringList paths = QDir::home().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QDirIterator it(QDir::homePath() + QStringLiteral("/仕事"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    // Sorting makes the comparison independent of the order in which the listing and the iterator
    // return entries.
    paths.sort();
    return paths;
}

QStringList childLabels(const QTreeWidgetItem* node) {
    QStringList labels;
    for (int i = 0; i < node->childCount(); ++i) labels << node->child(i)->text(0);
    return labels;
}

class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes whatever an earlier test left, so each test starts from the same tree and an
        // empty Korvane/TavenorHome.
        QDir(work).removeRecursively();
        QDir(QDir::homePath() + QStringLiteral("/Korvane")).removeRecursively();
        QDir().mkpath(QDir::homePath() + QStringLiteral("/Korvane/TavenorHome"));
        // The shared settings path that openWith writes BackupPath into.
        IniFilePath = QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/Tavenor.ini");
        // work ends in a slash, so relative names join directly; .隠し starts with a dot and is the
        // hidden folder that the listing must leave out.
        for (const char* folder : {"給与/バックアップ", "給与/普通", "給与/普通/下", "給与/.隠し"}) QDir().mkpath(work + folder);
        writeFile(work + QStringLiteral("給与/バックアップ/Tavenor.ini"), SettingsFileBytes);
    }

    // A picker created after BackupPath is stored, shown as the callers show it.
    std::unique_ptr<TfmFolder> openWith(const QString& backupPath) {
        // BackupPath is written before the picker is constructed, and the tests then find the
        // picker starting from that folder.
        TIniFile(IniFilePath).WriteString(QStringLiteral("Option"), QStringLiteral("BackupPath"), backupPath);
        auto form = std::make_unique<TfmFolder>();
        // Showing builds the tree, and closing empties it, so TreeView is only inspected while the
        // dialog is shown.
        form->show();
        return form;
    }

    // Maps the current item to its folder through the form's own NodePath, so the checks compare
    // paths rather than labels.
    static QString selectedPath(const TfmFolder& form) { return form.NodePath(form.TreeView->currentItem()); }

    const QString work = QDir::homePath() + QStringLiteral("/仕事/");
};

}  // namespace

// The folder that the status bar names as the current one.
QString shownFolder(const TfmFolder& form) {
    // Strips the fixed status prefix by its length; what remains is the folder with a trailing
    // slash, for example work + "給与/バックアップ/".
    return form.StatusBar->currentMessage().remove(0, QStringLiteral("ﾌｫﾙﾀﾞ：").size());
}

TEST_F(FolderPickerTest, WindowAsTheCallersFindIt) {
    ScriptedMessages boxes;
    // Constructed without show, so these checks see the widgets as built.
    TfmFolder form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("データ保存場所の変更"));
    EXPECT_EQ(form.minimumSize(), QSize(440, 355));
    EXPECT_EQ(form.bbOk->text(), QStringLiteral("ＯＫ"));
    EXPECT_TRUE(form.bbOk->isDefault());
    EXPECT_EQ(form.bbCancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(form.btMkDir->text(), QStringLiteral("ﾌｫﾙﾀﾞｰ作成"));
    EXPECT_EQ(form.lbDataExists->text(), QStringLiteral("対象データ有り"));
    EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("ﾌｫﾙﾀﾞ："));
    EXPECT_EQ(form.findChild<QTreeWidget*>(QStringLiteral("TreeView")), form.TreeView);
    // Without BackupPath the picker starts at the home folder, which stands for the program's drive.
    EXPECT_EQ(form.FolderPath, QDir::homePath());
}

TEST_F(FolderPickerTest, BackupFolderShowsTheDataMarkAndOrdinaryFoldersHideIt) {
    ScriptedMessages boxes;
    auto form = openWith(work + QStringLiteral("給与/バックアップ"));
    EXPECT_EQ(selectedPath(*form), work + QStringLiteral("給与/バックアップ"));
    EXPECT_EQ(shownFolder(*form), work + QStringLiteral("給与/バックアップ/"));
    EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("ﾌｫﾙﾀﾞ：") + work + QStringLiteral("給与/バックアップ/"));
    EXPECT_FALSE(form->lbDataExists->isHidden());

    // Without the hidden .隠し, the children of 給与 sort as バックアップ then 普通, so child(1) is 普通.
    QTreeWidgetItem* ordinary = form->TreeView->currentItem()->parent()->child(1);
    ASSERT_EQ(ordinary->text(0), QStringLiteral("普通"));
    form->TreeView->setCurrentItem(ordinary);
    // Selecting another item updates the data mark and the status bar at once.
    EXPECT_TRUE(form->lbDataExists->isHidden());
    EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("ﾌｫﾙﾀﾞ：") + work + QStringLiteral("給与/普通/"));
}

TEST_F(FolderPickerTest, FoldersAreListedSortedWithoutHiddenOnesAndWithExpandMarks) {
    ScriptedMessages boxes;
    QDir().mkpath(work + QStringLiteral("給与/abc"));
    QDir().mkpath(work + QStringLiteral("給与/ABD"));
    QDir().mkpath(work + QStringLiteral("給与/バックアップ/.config"));  // a hidden folder gives no expand mark
    auto form = openWith(work + QStringLiteral("給与"));
    QTreeWidgetItem* salary = form->TreeView->currentItem();
    salary->setExpanded(true);
    // abc comes before ABD, so Latin names compare without regard to case, and they sort ahead of
    // the kana and kanji names.
    EXPECT_EQ(childLabels(salary), (QStringList{"abc", "ABD", "バックアップ", "普通"}));
    // Only 普通 holds a folder: it alone carries the placeholder until it is opened.
    QTreeWidgetItem* ordinary = salary->child(3);
    EXPECT_EQ(childLabels(ordinary), QStringList{"???"});
    EXPECT_EQ(salary->child(2)->childCount(), 0);
    ordinary->setExpanded(true);
    EXPECT_EQ(childLabels(ordinary), QStringList{"下"});
    EXPECT_EQ(form->NodePath(ordinary->child(0)), work + QStringLiteral("給与/普通/下"));
}

TEST_F(FolderPickerTest, VanishedStoredFolderIsReportedAndItsVolumeSelected) {
    // The mrOk answers the single error box, which names the stored folder with a slash added.
    ScriptedMessages boxes{mrOk};
    auto form = openWith(work + QStringLiteral("給与/消えた"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("指定フォルダ[") + work + QStringLiteral("給与/消えた/]がありません。")});
    EXPECT_EQ(boxes.requests()[0].type, mtError);
    // The selection falls back to the home folder item, while FolderPath still holds the stored
    // value.
    EXPECT_EQ(selectedPath(*form), QDir::homePath());
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与/消えた"));
}

TEST_F(FolderPickerTest, FolderNamesCompareAsTheHostFileSystemDoes) {
    // The host's names are case-sensitive: 仕事/ABC is not 仕事/abc.
    QDir().mkpath(work + QStringLiteral("abc"));
    ScriptedMessages boxes{mrOk};
    // Only abc exists, so ABC must be reported missing.
    auto form = openWith(work + QStringLiteral("ABC"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("指定フォルダ[") + work + QStringLiteral("ABC/]がありません。")});
}

TEST_F(FolderPickerTest, OkReturnsTheChosenFolderWithoutTrailingSeparator) {
    ScriptedMessages boxes;
    auto form = openWith(work + QStringLiteral("給与/普通/下"));
    QTreeWidgetItem* ordinary = form->TreeView->currentItem()->parent();
    form->TreeView->setCurrentItem(ordinary);
    // The path returned drops the trailing slash that the status bar shows.
    form->bbOkClick();
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与/普通"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->TreeView->topLevelItemCount(), 0);  // the tree exists only while shown

    // The next showing starts from the chosen folder.
    form->show();
    // Reopening rebuilds the tree and selects the FolderPath left by the previous OK.
    EXPECT_EQ(selectedPath(*form), work + QStringLiteral("給与/普通"));
}

TEST_F(FolderPickerTest, CancelKeepsTheFolderPath) {
    ScriptedMessages boxes;
    auto form = openWith(work + QStringLiteral("給与"));
    QTreeWidgetItem* salary = form->TreeView->currentItem();
    salary->setExpanded(true);  // its folders replace the placeholder
    form->TreeView->setCurrentItem(salary->child(0));
    ASSERT_EQ(shownFolder(*form), work + QStringLiteral("給与/バックアップ/"));
    // The real button is clicked; FolderPath keeps its value from the opening, not the folder
    // selected since.
    form->bbCancel->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与"));
}

// The chosen folder goes into the settings file, which cannot hold every name the file system can.
TEST_F(FolderPickerTest, OkOnAFolderTheSettingsFileCannotHoldKeepsTheWindowOpen) {
    // The name holds ü, which the test expects the settings file to refuse.
    const QString folder = work + QString::fromUtf16(u"給与/Müller");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The lambda confines a ScriptedMessages with no answers to the opening, so later boxes are
    // counted apart.
    auto form = [&] {
        ScriptedMessages none;
        return openWith(work + QStringLiteral("給与/普通"));
    }();
    // Moves the selection straight to a folder that the picker was not opened on.
    form->SelectPath(folder);
    ASSERT_EQ(shownFolder(*form), folder + QLatin1Char('/'));
    // A fresh ScriptedMessages records only the box raised by OK.
    ScriptedMessages boxes{mrOk};
    form->bbOkClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("指定フォルダ[") + folder +
                                         QStringLiteral("]の名前には設定ファイルに保存できない文字が含まれています。\r"
                                                        "別のフォルダを指定して下さい。")});
    EXPECT_EQ(boxes.requests()[0].type, mtError);
    // On refusal the dialog stays open and FolderPath is unchanged.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与/普通"));
}

TEST_F(FolderPickerTest, OkOnAVanishedFolderKeepsTheWindowOpen) {
    ScriptedMessages boxes{mrOk};
    auto form = openWith(work + QStringLiteral("給与/普通/下"));
    // The folder is removed after the picker has shown, so the tree still selects it when OK
    // checks the disk.
    QDir(work + QStringLiteral("給与/普通/下")).removeRecursively();
    form->bbOkClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("指定フォルダはありません。")});
    EXPECT_EQ(boxes.requests()[0].type, mtError);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与/普通/下"));
}

TEST_F(FolderPickerTest, TopNodeCanNeitherBeSelectedNorCollapsed) {
    ScriptedMessages boxes;
    auto form = openWith(work);
    // The single top-level item is a fixed label, and its children are the volume items.
    QTreeWidgetItem* top = form->TreeView->topLevelItem(0);
    ASSERT_EQ(top->text(0), QStringLiteral("ﾏｲ ｺﾝﾋﾟｭｰﾀ"));
    EXPECT_EQ(top->child(0)->text(0), QDir::homePath());  // the home folder comes first

    QTreeWidgetItem* before = form->TreeView->currentItem();
    // The attempt to select the top item is undone, so the current item and the status bar stay on
    // work.
    form->TreeView->setCurrentItem(top);
    EXPECT_EQ(form->TreeView->currentItem(), before);
    EXPECT_EQ(shownFolder(*form), work);
    // Collapsing the top item is refused too, and it stays expanded.
    top->setExpanded(false);
    EXPECT_TRUE(top->isExpanded());
}

TEST_F(FolderPickerTest, NewFolderIsMadeInTheSelectedFolderAndSelected) {
    ScriptedMessages boxes;
    ScriptedFiles names;
    auto form = openWith(work + QStringLiteral("給与"));
    // The answer is queued before the click, so the name prompt returns it at once.
    names.answer(QStringLiteral("2024年"));
    form->btMkDirClick();

    // Exactly one prompt of the input kind is shown, with its title set and no prompt text or
    // default name.
    ASSERT_EQ(names.requests().size(), 1u);
    EXPECT_EQ(names.requests()[0].kind, FileDialogKind::Input);
    EXPECT_EQ(names.requests()[0].options.Title, QStringLiteral("作成するフォルダー名を入力"));
    EXPECT_TRUE(names.requests()[0].prompt.isEmpty());
    EXPECT_TRUE(names.requests()[0].options.FileName.isEmpty());
    // The folder is made under the selected 給与, becomes FolderPath and the selection, and the
    // dialog stays open.
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("給与/2024年")).isDir());
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与/2024年"));
    EXPECT_EQ(selectedPath(*form), work + QStringLiteral("給与/2024年"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FolderPickerTest, CancelOrEmptyNameMakesNothing) {
    ScriptedMessages boxes;  // no message either
    ScriptedFiles names;
    auto form = openWith(work + QStringLiteral("給与"));
    const QStringList before = everythingUnderHome();
    // Cancel and an empty answer are queued one per click; neither raises a box or touches the
    // disk.
    names.cancel();
    form->btMkDirClick();
    names.answer(QString());
    form->btMkDirClick();
    EXPECT_EQ(everythingUnderHome(), before);
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与"));
}

TEST_F(FolderPickerTest, NameThatIsNotOneFolderIsRefusedAndMakesNothingAnywhere) {
    ScriptedFiles names;
    auto form = [&] {
        ScriptedMessages none;
        return openWith(work + QStringLiteral("給与/普通"));
    }();
    const QStringList before = everythingUnderHome();
    QTemporaryDir elsewhere;  // an absolute name points outside the home folder
    const QString absolute = elsewhere.path() + QStringLiteral("/x");
    // The names cover a name that climbs out, nested names, dot names, a blank name, a backslash,
    // a hidden name, an absolute path and an embedded NUL. Each must raise exactly one error box
    // that starts with the refusal.
    for (const QString& name : {QStringLiteral("../外"), QStringLiteral("下/孫"), QStringLiteral(".."), QStringLiteral("."),
                                QStringLiteral("   "), QStringLiteral("a\\b"), QStringLiteral(".隠す"), absolute,
                                QStringLiteral("a") + QChar(0) + QStringLiteral("b")}) {
        // A ScriptedMessages per name keeps the count of boxes to that name alone.
        ScriptedMessages boxes{mrOk};
        names.answer(name);
        form->btMkDirClick();
        ASSERT_EQ(boxes.texts().size(), 1) << name.toStdString();
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("フォルダー名[") + name + QStringLiteral("]は使えません。")))
            << boxes.texts()[0].toStdString();
        EXPECT_EQ(boxes.requests()[0].type, mtError);
    }
    EXPECT_EQ(everythingUnderHome(), before);
    // The absolute case is checked on its own, since everythingUnderHome covers only the home
    // folder.
    EXPECT_FALSE(QFileInfo::exists(absolute));
    EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与/普通"));
}

TEST_F(FolderPickerTest, FolderThatCannotBeMadeLeavesTheTreeAlone) {
    ScriptedFiles names;
    auto form = [&] {
        ScriptedMessages none;
        return openWith(work + QStringLiteral("給与"));
    }();
    QTreeWidgetItem* selected = form->TreeView->currentItem();
    // Each case pairs a name with a step that sets up the failure before the click.
    struct Case { QString name; std::function<void()> prepare; };
    const Case cases[] = {
        {QStringLiteral("普通"), [] {}},  // exists already
        {QStringLiteral("新規"), [&] { QDir(work + QStringLiteral("給与")).removeRecursively(); }},  // parent vanished
    };
    for (const Case& c : cases) {
        // The second case removes 給与 itself, the selected folder, so there is no parent in which
        // to make the new one.
        c.prepare();
        ScriptedMessages boxes{mrOk};
        names.answer(c.name);
        form->btMkDirClick();
        EXPECT_EQ(boxes.texts(), QStringList{MakeFailed}) << c.name.toStdString();
        // A failed make leaves the same item selected and FolderPath unchanged.
        EXPECT_EQ(form->TreeView->currentItem(), selected);
        EXPECT_EQ(form->FolderPath, work + QStringLiteral("給与"));
    }
    // Shows that the vanished parent was not recreated along the way.
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("給与/新規")));
}
