#include "yearend/core/withholding_settings.h"

TWithholdingSettings WithholdingSettings;
bool NewSpouseRules = false;
