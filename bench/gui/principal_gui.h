#pragma once
// The main program of a drawing benchmark: the painting code needs a QGuiApplication, offscreen
// unless a platform is named.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

inline int LanceBancsGui(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
