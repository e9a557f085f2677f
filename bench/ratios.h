#pragma once
// A benchmark's own main: runs the benchmarks as usual, then prints the ratio of each measure to
// its reference timed in the same run (the medians with --benchmark_repetitions, else the single
// runs), so that a loaded machine compares like with like.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ratios {

struct Ratio {
    std::string mesure;    // name of a benchmark run, as printed ("BM_Lecture/bitpix:16")
    std::string reference; // the run it is compared with
    std::string sens;      // what a ratio above 1 means, for the reader
};

class Rapport : public benchmark::ConsoleReporter {
public:
    // Colours on a terminal only, as the library's own console does by default.
    Rapport() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string nom = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                temps[nom] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && r.repetitions <= 1)
                temps[nom] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Imprime(const std::vector<Ratio>& liste) const
    {
        std::printf("\nRatios in this run (time of the first over time of the second):\n");
        for (const Ratio& r : liste) {
            const auto m = temps.find(r.mesure);
            const auto f = temps.find(r.reference);
            if (m == temps.end() || f == temps.end() || f->second <= 0)
                continue;
            std::printf("  %-44s / %-40s = %6.2f  (%s)\n", r.mesure.c_str(), r.reference.c_str(),
                        m->second / f->second, r.sens.c_str());
        }
    }

private:
    std::map<std::string, double> temps;
};

inline int Execute(int argc, char** argv, const std::vector<Ratio>& liste)
{
    // Another output format asked for on the command line gets the library's own reporter.
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--benchmark_format=", 0) == 0 && argument != "--benchmark_format=console")
            console = false;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!console) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    rapport.Imprime(liste);
    benchmark::Shutdown();
    return 0;
}

// Execute with the runs repeated and interleaved, so that a machine whose load changes during the
// run weighs on both sides of each ratio alike; arguments given override these.
inline int ExecuteAlterne(int argc, char** argv, int repetitions, const std::vector<Ratio>& liste)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string repete = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string alternance = "--benchmark_enable_random_interleaving=true";
    const auto donne = [&](const char* debut) {
        return std::any_of(arguments.begin() + 1, arguments.end(),
                           [&](const char* a) { return std::string_view(a).starts_with(debut); });
    };
    if (!donne("--benchmark_repetitions"))
        arguments.insert(arguments.begin() + 1, repete.data());
    if (!donne("--benchmark_enable_random_interleaving"))
        arguments.insert(arguments.begin() + 1, alternance.data());
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return Execute(argc, arguments.data(), liste);
}

} // namespace ratios
