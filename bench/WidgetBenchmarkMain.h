#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// The main of a benchmark of widgets: Qt's offscreen platform unless another one is set, the application
// object, the benchmarks, and `cleanup` before the application object goes.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& cleanup) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cleanup();
    return 0;
}
