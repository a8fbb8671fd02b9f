#pragma once
// The console options a benchmark program with a reporter of its own passes it: Google
// Benchmark applies --benchmark_color only to the reporter it makes itself. Colour as that flag
// says (true / false / auto, default auto: only when the output is a terminal); tables as usual.
// Read argv before benchmark::Initialize, which takes the flags out.

#include <benchmark/benchmark.h>

#include <string_view>

#include <unistd.h>

inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char** argv) {
    constexpr std::string_view kFlag = "--benchmark_color=";
    std::string_view colour = "auto";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kFlag)) colour = arg.substr(kFlag.size());
    }
    const bool on =
        colour == "auto" ? isatty(STDOUT_FILENO) != 0 : colour == "true" || colour == "yes" || colour == "1";
    return on ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}
