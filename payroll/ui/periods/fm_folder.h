#pragma once
// The folder picker: a tree of the computer's volumes and folders, used to choose the backup and restore
// folders and the folder of payslip pictures.
//
// Callers set the caption and whether btMkDir is enabled, call ShowModal() and, on mrOk, read FolderPath.
// On this host the volumes are the home folder and the mounted file systems; paths use "/".

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class TfmFolder : public QDialog {
    Q_OBJECT
public:
    explicit TfmFolder(QWidget* parent = nullptr);

    // Shows the picker modally; mrOk when a folder was chosen, mrCancel otherwise.
    int ShowModal();

    // The chosen folder without a trailing separator (the root stays "/"). Starts as [Option] BackupPath.
    QString FolderPath;

    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormResize();

    // Lists the sub-folders of path under node, each with a placeholder child when it has sub-folders itself.
    void AddSubFolders(const QString& path, QTreeWidgetItem* node);
    // True when path holds at least one folder that the tree lists (names starting with a dot are hidden).
    static bool HasSubFolder(const QString& path);
    QString NodePath(const QTreeWidgetItem* node) const;
    // The label of a volume: its name, else its device, else "?????".
    static QString GetVolumeName(const QString& rootPath);
    // Expands the tree along path and selects its node; shows "指定フォルダ[%s]がありません。" when a folder
    // of the path is missing. An empty path selects nothing and shows nothing.
    bool SelectPath(const QString& path);
    void SetRootIcon();
    void SetNodeIcons(const QString& path, QTreeWidgetItem* node);

    void TreeViewExpanding(QTreeWidgetItem* node);
    void TreeViewCollapsing(QTreeWidgetItem* node);
    void TreeViewChange(QTreeWidgetItem* node, QTreeWidgetItem* previous);
    void TreeViewClick();
    void bbOkClick();
    void btMkDirClick();

    QTreeWidget* TreeView;
    QLabel* lbDataExists;
    QPushButton* bbOk;
    QPushButton* bbCancel;
    QPushButton* btMkDir;
    QStatusBar* StatusBar;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTree();
    void UpdateDataExists();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& label, const QString& path);
    QTreeWidgetItem* VolumeNodeOf(const QString& path) const;

    QTreeWidgetItem* topNode_ = nullptr;
    QWidget* bottomBar_;
    QWidget* buttonPanel_;
    QString currentFolder_;
    QIcon openIcon_;
};

extern TfmFolder* fmFolder;
