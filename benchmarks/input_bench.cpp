// Reading outside files: splitting a CSV line (as the employee and attendance imports split each line) grows
// with its length, and the start-up load of the common settings reads the settings file once whatever the
// number of keys it reads. Times are wall-clock times.

#include "platform/core/ini_file.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A line of doubled quotes inside one quoted field, the worst case of the splitter.
void BM_SplitLineOfQuotes(benchmark::State& state) {
    const QString line = QLatin1Char('"') + QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('"'));
    for (auto _ : state) benchmark::DoNotOptimize(SplitCsvLineChecked(line));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitLineOfQuotes)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity()->UseRealTime();

// The start-up load of the common settings (the [Option] keys) from a settings file of about 1 MB.
void BM_LoadSettingsFromALargeFile(benchmark::State& state) {
    QTemporaryDir dir;
    IniFilePath = dir.filePath(QStringLiteral("Tavenor.ini"));
    QByteArray bytes = "[Option]\r\n";
    for (int i = 0; bytes.size() < (1 << 20); ++i) bytes += "Key" + QByteArray::number(i) + "=value of the key\r\n";
    QFile file(IniFilePath);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    for (auto _ : state) {
        LoadCommonSettings(TIniFile(IniFilePath), Settings);
        benchmark::DoNotOptimize(Settings.CorpName);
    }
}
BENCHMARK(BM_LoadSettingsFromALargeFile)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
