// Reading outside files: splitting a CSV line grows with its length, and a use of the settings file reads the
// file once whatever the number of keys it reads.

#include "platform/core/ini_file.h"
#include "shared/core/entry.h"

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
BENCHMARK(BM_SplitLineOfQuotes)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();

// Sixty keys read from a settings file of about 1 MB, as the start-up load of the settings reads them.
void BM_ReadKeysOfALargeSettingsFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tavenor.ini"));
    QByteArray bytes = "[Option]\r\n";
    for (int i = 0; bytes.size() < (1 << 20); ++i) bytes += "Key" + QByteArray::number(i) + "=value of the key\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    for (auto _ : state) {
        const TIniFile ini(path);
        for (int i = 0; i < 60; ++i) {
            benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Option"), QStringLiteral("Key%1").arg(i * 500), QString()));
        }
    }
}
BENCHMARK(BM_ReadKeysOfALargeSettingsFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
