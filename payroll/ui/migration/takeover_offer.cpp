/*
 * Offers the takeover of the earlier product's data. It first refuses while the year-end program
 * holds its lock on the settings folder, then asks the user. On Yes it runs the migration and
 * shows the report with a message kind chosen from its outcome.
 */
#include "payroll/ui/migration/takeover_offer.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/migration/legacy_migration.h"
#include "platform/core/program_lock.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"

namespace {

// Failure shows as an error, a partial takeover or an empty search as a warning, and a full
// takeover falls through to information.
TMsgDlgType MessageKind(TMigrationOutcome outcome) {
    switch (outcome) {
    case TMigrationOutcome::Failed:
        return mtError;
    case TMigrationOutcome::DoneWithOmissions:
    case TMigrationOutcome::NothingFound:
        return mtWarning;
    case TMigrationOutcome::Done:
        break;
    }
    return mtInformation;
}

}  // namespace

bool OfferTakeover() {
    // The year-end program would write what it keeps in memory over the files taken over; the offer waits
    // for the next start after it has ended.
    TProgramLock yearEnd(SettingsFolder, YearEndProgramName);
    const QString refusal = YearEndLockRefusal(yearEnd.Take(), yearEnd.FileName(), QStringLiteral("データ移行"));
    if (!refusal.isEmpty()) {
        MessageDlg(refusal, mtError, mbOK);
        return false;
    }
    if (MessageDlg(QStringLiteral("｢Quillet4｣から移行されるデータは50人までです。\rデータ移行を実行しますか？"),
                   mtConfirmation, mbYesNo) != mrYes) {
        // Answering No marks the takeover done just as a finished one does, so the offer ends here
        // too.
        MarkTakeoverDone();
        return false;
    }
    const TMigrationResult migration = MigrateLegacyData();
    const TMigrationReport report = MigrationReport(migration);
    MessageDlg(report.Text, MessageKind(report.Outcome), mbOK);
    // The result follows only whether the settings file was replaced, not the outcome shown; on
    // true the caller reads the settings again.
    return migration.SettingsTakenOver;
}
