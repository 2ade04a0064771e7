/*
 * Lets the user pick a folder from a tree that is filled as it is opened. Each showing rebuilds
 * the tree: a top node, then one node per volume, each with a placeholder child. Opening a node
 * whose first child is a placeholder swaps it for the real sub-folders, and each of these gets its
 * own placeholder when it has sub-folders. SelectPath walks FolderPath component by component,
 * opening nodes on the way. The current node's path, ending in the separator, is kept in
 * currentFolder_, which OK and folder creation use. FolderPath is read once at construction and
 * set by OK or by a created folder.
 */
#include "payroll/ui/periods/fm_folder.h"

#include "platform/core/folder_path.h"
#include "platform/core/ini_file.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TfmFolder* fmFolder = nullptr;

namespace {

const QChar Separator = QLatin1Char('/');
const QString StatusPrefix = QStringLiteral("ﾌｫﾙﾀﾞ：");
const QString Placeholder = QStringLiteral("???");
// PathRole holds a node's full folder path; PlaceholderRole marks the dummy child that gives a
// folder not yet read its expand arrow.
constexpr int PathRole = Qt::UserRole;
constexpr int PlaceholderRole = Qt::UserRole + 1;
constexpr int DataMarkWidth = 128;  // the left part of the bottom bar that holds lbDataExists

// Folder names are compared as the host's file system compares them.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

// The root keeps its separator: it is the only name it has.
QString withoutSeparator(const QString& path) {
    // For example "/home/ann/pay/" becomes "/home/ann/pay", while "/" stays "/".
    return (path.size() > 1 && path.endsWith(Separator)) ? path.chopped(1) : path;
}

bool isPlaceholder(const QTreeWidgetItem* node) {
    return node && node->data(0, PlaceholderRole).toBool();
}

void addPlaceholder(QTreeWidgetItem* node) {
    auto* child = new QTreeWidgetItem(QStringList{Placeholder});
    child->setData(0, PlaceholderRole, true);
    node->insertChild(0, child);
}

// addPlaceholder always inserts at index 0, so the first child alone tells whether a node's
// folders are still unread.
bool firstChildIsPlaceholder(const QTreeWidgetItem* node) {
    return node->childCount() > 0 && isPlaceholder(node->child(0));
}

// The volumes of the top level: the home folder (the drive of the program on this host), then the mounted
// file systems in the order of their paths.
QStringList volumeRoots() {
    const QString home = QDir::homePath();
    QStringList roots{home};
    QStringList mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // The home folder is already first in the list, so a mount with the same path is not added
        // twice.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() && root != home) mounts << root;
    }
    mounts.sort();
    // The list is sorted first, so removeDuplicates keeps a single entry for two volumes that
    // share a root path.
    mounts.removeDuplicates();
    return roots + mounts;
}

// The folders the tree lists under path: those whose names start with a dot are hidden on this host and are
// left out, like system entries (devices, sockets, broken links).
QStringList subFolderNames(const QString& path) {
    // NoSort leaves ordering to AddSubFolders, and HasSubFolder only tests for emptiness.
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
}

// A name for a new folder must name one folder inside the current one that the tree shows.
bool isSingleFolderName(const QString& name) {
    // A name starting with a dot would be hidden by subFolderNames, so the new folder could not be
    // shown or selected. ".cache", "  " and "a/b" are all refused.
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

}  // namespace

TfmFolder::TfmFolder(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("データ保存場所の変更"));
    setMinimumSize(440, 355);

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    // Without root decoration the top node has no expander of its own; TreeViewCollapsing also
    // reopens it when it is closed another way.
    TreeView->setRootIsDecorated(false);
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = TreeView->palette();
    // The inactive highlight copies the active one, so the selected folder stays marked while
    // focus is on a button or a message box.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    TreeView->setPalette(palette);
    connect(TreeView, &QTreeWidget::itemExpanded, this, &TfmFolder::TreeViewExpanding);
    connect(TreeView, &QTreeWidget::itemCollapsed, this, &TfmFolder::TreeViewCollapsing);
    connect(TreeView, &QTreeWidget::currentItemChanged, this, &TfmFolder::TreeViewChange);
    connect(TreeView, &QTreeWidget::itemClicked, this, &TfmFolder::TreeViewClick);

    bottomBar_ = new QWidget(this);
    bottomBar_->setFixedHeight(41);
    // The bottom bar has no layout, so its resize events are caught here to re-centre the button
    // panel through FormResize.
    bottomBar_->installEventFilter(this);

    lbDataExists = new QLabel(QStringLiteral("対象データ有り"), bottomBar_);
    lbDataExists->setObjectName(QStringLiteral("lbDataExists"));
    QFont bold = lbDataExists->font();
    bold.setBold(true);
    lbDataExists->setFont(bold);
    QPalette blue = lbDataExists->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lbDataExists->setPalette(blue);
    lbDataExists->adjustSize();
    // This centres the label vertically in the fixed 41-pixel bar; it stays hidden until
    // UpdateDataExists finds the settings file.
    lbDataExists->move(8, (bottomBar_->height() - lbDataExists->height()) / 2);
    lbDataExists->hide();

    buttonPanel_ = new QWidget(bottomBar_);
    auto* buttons = new QHBoxLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    bbOk = new QPushButton(QStringLiteral("ＯＫ"), buttonPanel_);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), buttonPanel_);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    btMkDir = new QPushButton(QStringLiteral("ﾌｫﾙﾀﾞｰ作成"), buttonPanel_);
    btMkDir->setObjectName(QStringLiteral("btMkDir"));
    for (QPushButton* button : {bbOk, bbCancel, btMkDir}) buttons->addWidget(button);
    // The panel's width is fixed here because FormResize uses it to centre the panel.
    buttonPanel_->adjustSize();
    connect(bbOk, &QPushButton::clicked, this, &TfmFolder::bbOkClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btMkDir, &QPushButton::clicked, this, &TfmFolder::btMkDirClick);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->showMessage(StatusPrefix);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView, 1);
    layout->addWidget(bottomBar_);
    layout->addWidget(StatusBar);

    openIcon_ = style()->standardIcon(QStyle::SP_DirOpenIcon);
    // FolderPath is read only here; later showings keep whatever the last OK or folder creation
    // stored.
    FormCreate();
}

void TfmFolder::FormCreate() {
    // On this host the home folder stands for the drive of the program.
    FolderPath = TIniFile(IniFilePath).ReadString(QStringLiteral("Option"), QStringLiteral("BackupPath"), QDir::homePath());
}

int TfmFolder::ShowModal() {
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfmFolder::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every showing rebuilds the tree, so volumes mounted since the last showing appear and
    // FolderPath is selected again.
    FormActivate();
}

void TfmFolder::done(int result) {
    // OK, cancel and Esc all close through done, so the tree is always cleared when the dialog
    // closes.
    FormClose();
    QDialog::done(result);
}

bool TfmFolder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bottomBar_ && event->type() == QEvent::Resize) FormResize();
    return QDialog::eventFilter(watched, event);
}

void TfmFolder::FormActivate() {
    BuildTree();
}

void TfmFolder::FormClose() {
    TreeView->clear();
    // clear deletes topNode_, so the pointer is nulled and VolumeNodeOf returns nullptr instead of
    // reaching a freed item.
    topNode_ = nullptr;
}

void TfmFolder::FormResize() {
    // This centres the panel in the part of the bar right of the data mark. For a bar 440 wide and
    // a panel 240 wide, left = (440 - 240 - 128) / 2 + 128 = 164.
    const int left = (bottomBar_->width() - buttonPanel_->width() - DataMarkWidth) / 2 + DataMarkWidth;
    buttonPanel_->move(left, (bottomBar_->height() - buttonPanel_->height()) / 2);
}

void TfmFolder::BuildTree() {
    // The wait cursor and the frozen updates are both undone before SelectPath runs, because
    // SelectPath can show a message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TreeView->setUpdatesEnabled(false);
    // btMkDirClick also calls BuildTree while the dialog is shown, so the old tree is cleared
    // first.
    FormClose();

    topNode_ = new QTreeWidgetItem(TreeView, QStringList{QStringLiteral("ﾏｲ ｺﾝﾋﾟｭｰﾀ")});
    // The top node can never be selected with the mouse; TreeViewChange turns back any keyboard
    // move onto it.
    topNode_->setFlags(Qt::ItemIsEnabled);  // never selected
    SetRootIcon();
    // Volumes are read only when opened, so that a slow or absent disk is not touched on every showing.
    const QString home = QDir::homePath();
    for (const QString& root : volumeRoots()) {
        // The home folder is labelled by its path alone; other volumes add their name, for example
        // "/media/usb [BACKUP]".
        const QString label = root == home ? root : QStringLiteral("%1 [%2]").arg(root, GetVolumeName(root));
        addPlaceholder(AddNode(topNode_, label, root));
    }

    TreeView->collapseAll();
    topNode_->setExpanded(true);
    TreeView->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();

    // When a folder of FolderPath is missing, SelectPath has already shown an error, and the
    // volume that holds the path is selected instead. When no volume holds it, nothing is
    // selected.
    if (!SelectPath(FolderPath)) {
        if (QTreeWidgetItem* volume = VolumeNodeOf(FolderPath)) TreeView->setCurrentItem(volume);
    }
}

QTreeWidgetItem* TfmFolder::AddNode(QTreeWidgetItem* parent, const QString& label, const QString& path) {
    auto* node = new QTreeWidgetItem(parent, QStringList{label});
    node->setData(0, PathRole, path);
    SetNodeIcons(path, node);
    return node;
}

void TfmFolder::AddSubFolders(const QString& path, QTreeWidgetItem* node) {
    QStringList names = subFolderNames(path);
    // Names are ordered ignoring case, so "apple", "Banana", "cherry" stay in that order. The
    // stable sort keeps the listing order for names that differ only in case, such as "Data" and
    // "data".
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : names) {
        const QString folder = JoinPath(path, name);
        QTreeWidgetItem* child = AddNode(node, name, folder);
        // Each child folder is read once here, so the arrow appears only where there is something
        // to open.
        if (HasSubFolder(folder)) addPlaceholder(child);
    }
}

bool TfmFolder::HasSubFolder(const QString& path) {
    return !subFolderNames(path).isEmpty();
}

QString TfmFolder::NodePath(const QTreeWidgetItem* node) const {
    // The top node and the placeholders carry no PathRole, so they yield an empty path.
    return node ? node->data(0, PathRole).toString() : QString();
}

QString TfmFolder::GetVolumeName(const QString& rootPath) {
    const QStorageInfo volume(rootPath);
    if (!volume.name().isEmpty()) return volume.name();
    if (!volume.device().isEmpty()) return QString::fromLocal8Bit(volume.device());
    return QStringLiteral("?????");
}

// The top-level node whose path holds path, the longest when volumes nest (the home folder inside "/").
QTreeWidgetItem* TfmFolder::VolumeNodeOf(const QString& path) const {
    if (!topNode_ || path.isEmpty()) return nullptr;
    // Both the wanted path and each volume root pass through WithSeparator before the prefix test.
    const QString wanted = WithSeparator(QDir::cleanPath(path));
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < topNode_->childCount(); ++i) {
        QTreeWidgetItem* volume = topNode_->child(i);
        const QString root = WithSeparator(NodePath(volume));
        // Among matching volumes the longest root wins: "/home/ann/pay" matches both "/" and
        // "/home/ann", and "/home/ann" is chosen.
        if (wanted.startsWith(root, PathCase) && (!found || root.size() > WithSeparator(NodePath(found)).size())) {
            found = volume;
        }
    }
    return found;
}

bool TfmFolder::SelectPath(const QString& path) {
    if (path.isEmpty()) return false;
    const QString wanted = WithSeparator(QDir::cleanPath(path));
    const auto missing = [&] {
        MessageDlg(QStringLiteral("指定フォルダ[%1]がありません。").arg(wanted), mtError, mbOK);
        return false;
    };

    QTreeWidgetItem* node = VolumeNodeOf(wanted);
    if (!node) return missing();
    // built starts as the part of wanted covered by the volume root, and the rest is split into
    // components. With volume "/home/ann", the path "/home/ann/pay/backup/" gives the components
    // "pay" and "backup".
    QString built = wanted.left(WithSeparator(NodePath(node)).size());
    const QStringList components = wanted.mid(built.size()).split(Separator, Qt::SkipEmptyParts);
    for (const QString& component : components) {
        built += component + Separator;
        // The node is not yet open, so its placeholder is replaced by calling the handler
        // directly.
        if (firstChildIsPlaceholder(node)) TreeViewExpanding(node);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i) {
            QTreeWidgetItem* child = node->child(i);
            // Each child is matched by its full path against the path built so far, using the
            // host's case rule; placeholders are skipped.
            if (!isPlaceholder(child) && WithSeparator(NodePath(child)).compare(built, PathCase) == 0) next = child;
        }
        // A missing component shows the error and leaves the selection as it was; nodes read up to
        // this point stay in the tree.
        if (!next) return missing();
        node = next;
    }
    // Opening the parents triggers TreeViewExpanding, which returns at once because their children
    // are already read.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
    TreeView->setCurrentItem(node);
    TreeView->scrollToItem(node);
    return true;
}

void TfmFolder::SetRootIcon() {
    topNode_->setIcon(0, QFileIconProvider().icon(QAbstractFileIconProvider::Computer));
}

void TfmFolder::SetNodeIcons(const QString& path, QTreeWidgetItem* node) {
    QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    // The open-folder pixmaps are added for the Selected mode, so the selected node shows an open
    // folder.
    for (const QSize& size : openIcon_.availableSizes()) icon.addPixmap(openIcon_.pixmap(size), QIcon::Selected);
    node->setIcon(0, icon);
}

void TfmFolder::TreeViewExpanding(QTreeWidgetItem* node) {
    // Only the first opening reads the disk. Folders created elsewhere later appear only after the
    // next BuildTree.
    if (!firstChildIsPlaceholder(node)) return;
    qDeleteAll(node->takeChildren());
    AddSubFolders(NodePath(node), node);
}

void TfmFolder::TreeViewCollapsing(QTreeWidgetItem* node) {
    // The top node is reopened at once, so the volumes always stay in view.
    if (node == topNode_) node->setExpanded(true);
}

void TfmFolder::TreeViewChange(QTreeWidgetItem* node, QTreeWidgetItem* previous) {
    if (!node) return;
    if (node == topNode_) {
        // When the top node becomes current, the previous item is restored; without one,
        // currentFolder_ keeps its value.
        if (previous) TreeView->setCurrentItem(previous);
        return;
    }
    currentFolder_ = WithSeparator(NodePath(node));
    StatusBar->showMessage(StatusPrefix + currentFolder_);
    UpdateDataExists();
}

void TfmFolder::TreeViewClick() {
    // A click on the node that is already current fires no change, so the settings file is checked
    // again here.
    UpdateDataExists();
}

// A folder that holds the settings file holds a backup of this system's data.
void TfmFolder::UpdateDataExists() {
    // currentFolder_ ends in the separator, so appending the file name gives a path inside the
    // folder.
    lbDataExists->setVisible(!currentFolder_.isEmpty() && QFileInfo::exists(currentFolder_ + QStringLiteral("Tavenor.ini")));
}

void TfmFolder::bbOkClick() {
    // An empty currentFolder_, or a folder removed since it was selected, fails this check.
    if (!QFileInfo(currentFolder_).isDir()) {
        MessageDlg(QStringLiteral("指定フォルダはありません。"), mtError, mbOK);
        return;
    }
    // The chosen folder is kept in the settings file, which holds only CP932 text on one line.
    const QString folder = withoutSeparator(currentFolder_);
    if (!TIniFile::CanHold(folder)) {
        MessageDlg(QStringLiteral("指定フォルダ[%1]の名前には設定ファイルに保存できない文字が含まれています。\r"
                                  "別のフォルダを指定して下さい。").arg(folder),
                   mtError, mbOK);
        return;
    }
    FolderPath = folder;
    accept();
}

void TfmFolder::btMkDirClick() {
    QString name;
    // Cancelling the query, or entering an empty name, does nothing.
    if (!InputQuery(QStringLiteral("作成するフォルダー名を入力"), QString(), name, this) || name.isEmpty()) return;
    if (!isSingleFolderName(name)) {
        MessageDlg(QStringLiteral("フォルダー名[%1]は使えません。\r「/」「\\」を含まない、「.」で始まらない名前を入力してください。").arg(name),
                   mtError, mbOK);
        return;
    }
    const QString folder = currentFolder_ + name;
    // mkdir fails when the name already exists or the folder cannot be written.
    if (!QFileInfo(currentFolder_).isDir() || !QDir().mkdir(folder)) {
        MessageDlg(QStringLiteral("フォルダー作成に失敗しました"), mtError, mbOK);
        return;
    }
    // The rebuild selects the new folder through FolderPath, so OK can accept it directly; the
    // dialog stays open.
    FolderPath = folder;
    BuildTree();
}
