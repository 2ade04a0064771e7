#include "platform/core/folder_path.h"

#include <QFileInfo>

namespace {

const QChar Separator = QLatin1Char('/');

// Links are followed this many times at most; a longer chain is taken as a loop and not followed further.
constexpr int MaxLinks = 40;

}  // namespace

QString WithSeparator(const QString& folder) {
    return folder.endsWith(Separator) ? folder : folder + Separator;
}

QString JoinPath(const QString& folder, const QString& name) {
    return WithSeparator(folder) + name;
}

QString WriteTargetOf(const QString& path) {
    QString target = path;
    for (int i = 0; i < MaxLinks; ++i) {
        const QFileInfo info(target);
        if (!info.isSymLink()) break;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) break;
        target = next;
    }
    return target;
}
