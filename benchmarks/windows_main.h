#pragma once
// The main of a benchmark that makes windows: a fresh home folder, the offscreen platform unless another is set,
// and the application the windows need.

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

// Runs body in that setting; its result is the process's.
inline int RunInWindowsApplication(int argc, char** argv, const std::function<int()>& body) {
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return body();
}

inline int RunWindowBenchmarks(int argc, char** argv) {
    return RunInWindowsApplication(argc, argv, [&argc, argv] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
