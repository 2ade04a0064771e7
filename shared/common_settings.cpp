#include "shared/common_settings.h"

TCommonSettings::TCommonSettings() {
    for (int n = 1; n <= ItemLabelCount; ++n) ItemLabels[n] = FixedItemName(n);
    for (int i = 1; i <= FreeItemCount; ++i) {
        Kazei[i] = i <= 6;
        Syaho[i] = i <= 6;
    }
}
