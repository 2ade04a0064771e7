#include "platform/core/folder_path.h"

namespace {

const QChar Separator = QLatin1Char('/');

}  // namespace

QString WithSeparator(const QString& folder) {
    return folder.endsWith(Separator) ? folder : folder + Separator;
}

QString JoinPath(const QString& folder, const QString& name) {
    return WithSeparator(folder) + name;
}
