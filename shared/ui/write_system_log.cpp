#include "shared/ui/write_system_log.h"

#include "platform/ui/message_dlg.h"
#include "shared/core/system_log.h"

bool WriteSystemLogText(const QString& eventText) {
    QString error;
    if (AppendSystemLog(eventText, error)) return true;
    MessageDlg(error, mtError, mbOK);
    return false;
}

bool WriteSystemLog(int code) {
    return WriteSystemLogText(SystemLogEventText(code));
}
