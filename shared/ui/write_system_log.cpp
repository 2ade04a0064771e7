#include "shared/ui/write_system_log.h"

#include "platform/ui/message_dlg.h"
#include "shared/core/system_log.h"

bool WriteSystemLog(int code) {
    QString error;
    if (AppendSystemLog(SystemLogEventText(code), error)) return true;
    MessageDlg(error, mtError, mbOK);
    return false;
}
