// The steps that both programs take before their first window.

#include "shared/ui/program_body.h"

#include <QIcon>

#include <gtest/gtest.h>

// The host's icon theme folders are not searched: only Qt's resource folder of themes, which holds none.
TEST(ProgramBody, TheStandardIconsSearchNoIconThemeOfTheHost) {
    UseBuiltInStandardIcons();
    for (const QString& folder : QIcon::themeSearchPaths()) {
        EXPECT_TRUE(folder.startsWith(QLatin1Char(':'))) << folder.toStdString();
    }
    EXPECT_TRUE(QIcon::fromTheme(QStringLiteral("document-save")).isNull());
}
