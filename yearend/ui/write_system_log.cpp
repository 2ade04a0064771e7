/*
 * Turns a year-end log event code into its text and writes that text through the shared system-log
 * writer.
 */
#include "yearend/ui/write_system_log.h"

#include "shared/ui/write_system_log.h"
#include "yearend/core/yearend_variants.h"

namespace yearend {

bool WriteSystemLog(int code) {
    return WriteSystemLogText(YearEndLogEventText(code));
}

}  // namespace yearend
