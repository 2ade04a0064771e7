#include "platform/ui/online.h"

#include "platform/network/connection_test.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace {

OnlineHook& hook() {
    static OnlineHook h;
    return h;
}

template <typename T>
T fieldAt(const QByteArray& bytes, qsizetype offset) {
    T value{};
    if (offset >= 0 && offset + qsizetype(sizeof value) <= bytes.size()) {
        std::memcpy(&value, bytes.constData() + offset, sizeof value);
    }
    return value;
}

// Whether a 64-bit ELF file holds every part that its headers place in it. The loader maps a file cut short
// and the program would die of a bus error when it touches the missing part; anything else that is no library
// the loader refuses by itself.
bool HoldsItsWholeImage(QFile& file) {
    const QByteArray header = file.read(64);
    if (!header.startsWith("\x7f" "ELF") || header.size() < 64 || header[4] != 2) return true;
    const quint64 size = quint64(file.size());
    const auto within = [size](quint64 offset, quint64 length) { return offset <= size && length <= size - offset; };
    const quint64 programHeaders = fieldAt<quint64>(header, 32);
    const quint16 programHeaderSize = fieldAt<quint16>(header, 54);
    const quint16 programHeaderCount = fieldAt<quint16>(header, 56);
    const quint64 sections = fieldAt<quint64>(header, 40);
    const quint64 sectionsLength = quint64(fieldAt<quint16>(header, 58)) * fieldAt<quint16>(header, 60);
    if (!within(programHeaders, quint64(programHeaderSize) * programHeaderCount) || !within(sections, sectionsLength)) {
        return false;
    }
    for (quint16 i = 0; i < programHeaderCount; ++i) {
        if (!file.seek(qint64(programHeaders + quint64(i) * programHeaderSize))) return false;
        const QByteArray segment = file.read(56);
        if (!within(fieldAt<quint64>(segment, 8), fieldAt<quint64>(segment, 32))) return false;
    }
    return true;
}

}  // namespace

void SetOnlineHook(OnlineHook h) {
    hook() = std::move(h);
}

TConnectionTestResult TestConnection(const QUrl& url, const QString& moduleFolder, int timeoutMs) {
    if (hook().testConnection) return {hook().testConnection(url), QString()};

    // The module stays loaded once the manual has been asked for.
    const QString path = moduleFolder + QString::fromLatin1(ConnectionTestModuleFileName);
    if (!QFileInfo::exists(path)) {
        return {false, QStringLiteral("オンラインマニュアル用のモジュール[%1]が見つかりません。").arg(path)};
    }
    const TConnectionTestResult cannotLoad{false, QStringLiteral("オンラインマニュアル用のモジュール[%1]を読み込めません。").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !HoldsItsWholeImage(file)) return cannotLoad;
    file.close();
    QLibrary module(path);
    const auto test = reinterpret_cast<TConnectionTest>(module.resolve(ConnectionTestEntryPoint));
    if (test == nullptr) return cannotLoad;
    return {test(url, timeoutMs), QString()};
}

bool OpenUrlInBrowser(const QUrl& url) {
    if (hook().openUrl) return hook().openUrl(url);
    return QDesktopServices::openUrl(url);
}
