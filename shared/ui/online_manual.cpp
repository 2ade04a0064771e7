/*
 * Opens the online manual. It first tests the connection over plain http against the support
 * host's test page, under a wait cursor, then opens the web host's https manual page in the
 * browser. A module problem from the test is shown as it is; any other failure of the test or the
 * browser shows one common message.
 */
#include "shared/ui/online_manual.h"

#include "platform/ui/message_dlg.h"
#include "platform/ui/online.h"
#include "shared/core/period_data.h"

#include <QApplication>
#include <QUrl>

namespace {

const QString SupportTestPath = QStringLiteral("/manual/quillet_pay8/index.htm");
const QString ManualPagePath = QStringLiteral("/manual/payroll/");

}  // namespace

void OpenOnlineManual() {
    const QUrl test(QStringLiteral("http://%1%2").arg(QLatin1String(ManualHosts.support), SupportTestPath));
    const QUrl page(QStringLiteral("https://%1%2").arg(QLatin1String(ManualHosts.web), ManualPagePath));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TConnectionTestResult connection = TestConnection(test, ProgramFolder);
    QApplication::restoreOverrideCursor();
    if (!connection.ModuleProblem.isEmpty()) {
        MessageDlg(connection.ModuleProblem, mtError, mbOK);
        return;
    }
    if (connection.Connected && OpenUrlInBrowser(page)) return;
    MessageDlg(QStringLiteral("インターネットに接続できません。"), mtError, mbOK);
}
