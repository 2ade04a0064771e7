#include "platform/ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <algorithm>

namespace {

FileDialogHook& hook() {
    static FileDialogHook h;
    return h;
}

// A chosen name without an extension gets the default one, as the Windows dialogs do.
QString withDefaultExt(const QString& fileName, const QString& defaultExt) {
    if (defaultExt.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    return fileName + QLatin1Char('.') + defaultExt;
}

// One pair of a filter: the description the dialog shows and the names it lists.
struct TFilterPair {
    QString Description;
    QList<QRegularExpression> Patterns;  // wildcards such as 令和*.dat, matched without regard to case
};

QList<TFilterPair> filterPairs(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<TFilterPair> pairs;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        TFilterPair pair{parts[i], {}};
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pair.Patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
                                                QRegularExpression::CaseInsensitiveOption);
        }
        pairs << pair;
    }
    return pairs;
}

// The dialog's listing: folders, and the files whose names fit the chosen pair's patterns. Qt's dialog takes
// only ASCII wildcards out of a filter's text, so it lists every file and the patterns (平成*.dat) apply here.
class TFilterPatternProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void UsePatterns(const QList<QRegularExpression>& patterns) {
        patterns_ = patterns;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr || patterns_.isEmpty()) return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        const QString name = files->fileName(index);
        return std::any_of(patterns_.begin(), patterns_.end(),
                           [&name](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); });
    }

private:
    QList<QRegularExpression> patterns_;
};

// Shows each pair under its description alone, as the Windows dialogs do, and lists what its patterns take.
void applyFilter(QFileDialog& dialog, const QString& filter, int filterIndex) {
    const QList<TFilterPair> pairs = filterPairs(filter);
    if (pairs.isEmpty()) return;
    QStringList qtFilters;
    for (const TFilterPair& pair : pairs) qtFilters << pair.Description + QStringLiteral(" (*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the listing below is the toolkit's own dialog's
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    auto* listing = new TFilterPatternProxy(&dialog);
    dialog.setProxyModel(listing);
    dialog.setNameFilters(qtFilters);
    // The dialog names the chosen pair by its whole filter or by the description it shows.
    const auto useChosenPair = [&dialog, listing, pairs, qtFilters] {
        const QString chosen = dialog.selectedNameFilter();
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            if (chosen == qtFilters[i] || chosen == pairs[i].Description) listing->UsePatterns(pairs[i].Patterns);
        }
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useChosenPair);
    dialog.selectNameFilter(qtFilters.value(std::clamp<qsizetype>(filterIndex - 1, 0, qtFilters.size() - 1)));
    useChosenPair();
}

std::optional<QString> runFileDialog(FileDialogKind kind, const TFileDialogOptions& options, QWidget* parent) {
    if (hook()) return hook()(FileDialogRequest{kind, options, QString()});

    // Opened on its folder at once: the program's working folder is never listed.
    QFileDialog dialog(parent, options.Title, options.InitialDir);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind == FileDialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (kind == FileDialogKind::Save && !options.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    applyFilter(dialog, options.Filter, options.FilterIndex);
    dialog.setDefaultSuffix(options.DefaultExt);
    if (!options.FileName.isEmpty()) dialog.selectFile(options.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool chooseFile(FileDialogKind kind, const TFileDialogOptions& options, QString& fileName, QWidget* parent) {
    std::optional<QString> answer = runFileDialog(kind, options, parent);
    if (!answer || answer->isEmpty()) return false;
    fileName = withDefaultExt(*answer, options.DefaultExt);
    return true;
}

}  // namespace

void SetFileDialogHook(FileDialogHook h) {
    hook() = std::move(h);
}

bool GetOpenFileName(const TFileDialogOptions& options, QString& fileName, QWidget* parent) {
    return chooseFile(FileDialogKind::Open, options, fileName, parent);
}

bool GetSaveFileName(const TFileDialogOptions& options, QString& fileName, QWidget* parent) {
    return chooseFile(FileDialogKind::Save, options, fileName, parent);
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent) {
    std::optional<QString> answer;
    if (hook()) {
        TFileDialogOptions options;
        options.Title = caption;
        options.FileName = value;
        answer = hook()(FileDialogRequest{FileDialogKind::Input, options, prompt});
    } else {
        bool ok = false;
        // A box without a prompt asks in its caption's words, which a window without a title bar would hide.
        const QString label = prompt.isEmpty() ? caption : prompt;
        QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, value, &ok);
        if (ok) answer = text;
    }
    if (!answer) return false;
    value = *answer;
    return true;
}
