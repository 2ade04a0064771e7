// The steps that both programs take before their first window.

#include "shared/ui/program_body.h"

#include "common/qstring_printer.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "platform/core/ini_file.h"
#include "platform/core/lock_file.h"
#include "platform/core/program_lock.h"
#include "platform/ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The host's icon theme folders are not searched: only Qt's resource folder of themes, which holds none.
TEST(ProgramBody, TheStandardIconsSearchNoIconThemeOfTheHost) {
    UseBuiltInStandardIcons();
    for (const QString& folder : QIcon::themeSearchPaths()) {
        EXPECT_TRUE(folder.startsWith(QLatin1Char(':'))) << folder.toStdString();
    }
    EXPECT_TRUE(QIcon::fromTheme(QStringLiteral("document-save")).isNull());
}

// The start takes the program's lock in the settings folder: a lock left by a copy that is not running lets it
// start; a running copy refuses it; a lock path that cannot be used refuses it with a box that names the file,
// and so does, once, the settings file's lock when a write meets it later.
TEST(ProgramBody, TheStartTakesOverALockLeftBehindAndNamesOneThatCannotBeUsed) {
    const QString title = QStringLiteral("Tavenor");
    {
        QTemporaryDir settings;
        writeFileWrittenAgo(ProgramLockPath(settings.path(), title), QByteArray(), 10);
        ScriptedMessages none;
        SingleInstance instance(settings.path(), title);
        EXPECT_TRUE(AcquireSingleInstance(instance, title));
        EXPECT_EQ(none.texts(), QStringList());

        SingleInstance second(settings.path(), title);
        ScriptedMessages refused{mrOk};
        EXPECT_FALSE(AcquireSingleInstance(second, title));
        EXPECT_EQ(refused.texts(), QStringList{QStringLiteral("Tavenorは二重起動できません。")});
    }
    {
        QTemporaryDir settings;
        const QString lock = ProgramLockPath(settings.path(), title);
        ASSERT_TRUE(QDir().mkpath(lock));
        ScriptedMessages named{mrOk};
        SingleInstance instance(settings.path(), title);
        EXPECT_FALSE(AcquireSingleInstance(instance, title));
        EXPECT_EQ(named.texts(), QStringList{UnusableLockFileMessage(lock)});
        EXPECT_EQ(named.requests().front().type, mtError);
    }
    {
        QTemporaryDir settings;
        const QString ini = settings.filePath(QStringLiteral("Tavenor.ini"));
        ASSERT_TRUE(QFile::link(settings.filePath(QStringLiteral("gone")), ini + QStringLiteral(".lock")));
        ScriptedMessages named{mrOk};
        TIniFile settingsFile(ini);
        EXPECT_FALSE(settingsFile.WriteString(QStringLiteral("Option"), QStringLiteral("PayDay"), QStringLiteral("25")));
        EXPECT_FALSE(settingsFile.WriteString(QStringLiteral("Option"), QStringLiteral("PayDay"), QStringLiteral("20")));
        EXPECT_EQ(named.texts(), QStringList{UnusableLockFileMessage(ini + QStringLiteral(".lock"))});
    }
}
