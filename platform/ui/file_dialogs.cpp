#include "platform/ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>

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

std::optional<QString> runFileDialog(FileDialogKind kind, const TFileDialogOptions& options, QWidget* parent) {
    if (hook()) return hook()(FileDialogRequest{kind, options, QString()});

    QFileDialog dialog(parent, options.Title);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind == FileDialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (kind == FileDialogKind::Save && !options.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!options.Filter.isEmpty()) dialog.setNameFilter(ToQtFilter(options.Filter));
    dialog.setDefaultSuffix(options.DefaultExt);
    if (!options.InitialDir.isEmpty()) dialog.setDirectory(options.InitialDir);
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

QString ToQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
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
