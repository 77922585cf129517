// CPU cost of the processor's block at 48 kHz with 128-sample blocks, for named patches and for
// every effect type alone in the master slot, as a percentage of real time (CPU time per block
// divided by the block's duration), plus the heap an instance holds. The "all-slots" patch puts
// the effect type that measured heaviest alone into all 16 slots. The run ends with a budget
// check and exits with 1 when a patch is over its budget.

#include <benchmark/benchmark.h>
#include <algorithm>
#include <juce_events/juce_events.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>
#include <unistd.h>
#include "AllocationCounter.h"
#include "VelkPatches.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;
    constexpr double blockSeconds = blockSize / sampleRate;
    constexpr int signalSeconds = 4;
    constexpr double warmUpSeconds = 0.5;

    struct Budget
    {
        const char* patch;
        double percent;
    };

    // Share of one core that a patch may use, on the machine the figures were taken on.
    constexpr Budget budgets[] = { { "default", 1.0 }, { "typical", 5.0 }, { "all-slots", 30.0 } };

    // A few seconds of program material: a bass line, chords, a little noise, both channels
    // different, peaks around -6 dBFS. Looped through every patch.
    const juce::AudioBuffer<float>& programSignal()
    {
        static const juce::AudioBuffer<float> signal = []
        {
            const int length = (int) sampleRate * signalSeconds;
            juce::AudioBuffer<float> b (2, length);
            juce::Random random (2024);
            const double twoPi = juce::MathConstants<double>::twoPi;
            const double bass[] = { 55.0, 65.41, 73.42, 49.0 };
            const double chord[] = { 220.0, 277.18, 329.63, 440.0, 659.26 };

            for (int i = 0; i < length; ++i)
            {
                const double t = i / sampleRate;
                const int bar = (int) (t * 2.0) % 4;
                const double envelope = 0.5 + 0.5 * std::cos (twoPi * 2.0 * t);
                double l = 0.25 * std::sin (twoPi * bass[bar] * t) * envelope;
                double r = l;

                for (size_t n = 0; n < std::size (chord); ++n)
                {
                    l += 0.05 * std::sin (twoPi * chord[n] * t + (double) n);
                    r += 0.05 * std::sin (twoPi * chord[n] * 1.003 * t + 0.5 * (double) n);
                }

                b.setSample (0, i, (float) l + 0.02f * (random.nextFloat() - 0.5f));
                b.setSample (1, i, (float) r + 0.02f * (random.nextFloat() - 0.5f));
            }

            return b;
        }();

        return signal;
    }

    // One instance with a patch, prepared and warmed up, fed the program signal block by block.
    class PatchRunner
    {
    public:
        explicit PatchRunner (const velkpatch::Patch& patch)
        {
            patch.apply (processor);
            processor.prepareToPlay (sampleRate, blockSize);

            // ramps settled, delay lines written through, every lazy first-block path taken
            for (int i = 0; i < (int) (warmUpSeconds / blockSeconds); ++i)
                processNextBlock();
        }

        void processNextBlock()
        {
            const auto& signal = programSignal();

            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, signal, ch, position, blockSize);

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));

            position += blockSize;
            if (position + blockSize > signal.getNumSamples())
                position = 0;
        }

    private:
        VelkvornixAudioProcessor processor;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        int position = 0;
    };

    // The benchmark library calls a benchmark several times (to size the loop, for each
    // repetition): keep the last patch's instance rather than build and warm one every time.
    PatchRunner& runnerFor (const velkpatch::Patch& patch)
    {
        static std::unique_ptr<PatchRunner> runner;
        static std::string runnerPatch;

        if (runner == nullptr || runnerPatch != patch.name)
        {
            runner.reset();
            runner = std::make_unique<PatchRunner> (patch);
            runnerPatch = patch.name;
        }

        return *runner;
    }

    void runPatch (benchmark::State& state, const velkpatch::Patch& patch)
    {
        auto& runner = runnerFor (patch);

        for (auto _ : state)
            runner.processNextBlock();
    }

    std::string typeRowName (int type) { return std::string ("type/") + velk::effectTypeNames[type]; }
    std::string patchRowName (const velkpatch::Patch& patch) { return "patch/" + patch.name; }

    void registerPatch (const std::string& rowName, const velkpatch::Patch& patch)
    {
        // The fastest repetition is the least disturbed by other work on the machine: it picks
        // the heaviest type, while the budgets take the median.
        benchmark::RegisterBenchmark (rowName.c_str(), runPatch, patch)
            ->Unit (benchmark::kMicrosecond)
            ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
    }

    // The console report, keeping each row's median CPU time per block.
    class CollectingReporter : public benchmark::ConsoleReporter
    {
    public:
        CollectingReporter() : ConsoleReporter (isatty (STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

        void ReportRuns (const std::vector<Run>& runs) override
        {
            std::vector<Run> shown;

            // The coefficient of variation rows carry no time to show as a share of real time.
            for (const auto& run : runs)
                if (! (run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage))
                    shown.push_back (run);

            for (auto& run : shown)
            {
                if (run.error_occurred)
                    continue;

                // CPU time per block as a share of the block's duration
                const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
                run.counters["pct_of_realtime"] = benchmark::Counter (100.0 * seconds / blockSeconds);

                const bool aggregate = run.run_type == Run::RT_Aggregate;
                const auto& name = run.run_name.function_name;

                // a single run (no repetitions) stands for both
                if (aggregate ? run.aggregate_name == "median" : ! medianSeconds.count (name))
                    medianSeconds[name] = seconds;
                if (aggregate ? run.aggregate_name == "min" : ! fastestSeconds.count (name))
                    fastestSeconds[name] = seconds;
            }

            ConsoleReporter::ReportRuns (shown);
        }

        std::optional<double> percentOf (const std::string& rowName) const { return percentIn (medianSeconds, rowName); }
        std::optional<double> fastestPercentOf (const std::string& rowName) const { return percentIn (fastestSeconds, rowName); }

    private:
        static std::optional<double> percentIn (const std::map<std::string, double>& seconds, const std::string& rowName)
        {
            const auto found = seconds.find (rowName);
            if (found == seconds.end())
                return {};
            return 100.0 * found->second / blockSeconds;
        }

        std::map<std::string, double> medianSeconds, fastestSeconds;
    };

    // Only when a filter left the per-type rows out: a short timing of each type alone.
    double quickPercentAlone (int type)
    {
        PatchRunner runner (velkpatch::alonePatch (type));
        const int blocks = 400;

        timespec start {}, end {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &start);
        for (int i = 0; i < blocks; ++i)
            runner.processNextBlock();
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &end);

        const double seconds = (double) (end.tv_sec - start.tv_sec) + 1e-9 * (double) (end.tv_nsec - start.tv_nsec);
        return 100.0 * seconds / blocks / blockSeconds;
    }

    int heaviestType (const CollectingReporter& reporter)
    {
        int heaviest = velk::fxDelay;
        double most = -1.0;
        bool measured = false;

        for (int type = velk::fxNone + 1; type < velk::numEffectTypes; ++type)
        {
            if (auto percent = reporter.fastestPercentOf (typeRowName (type)))
            {
                measured = true;
                if (*percent > most)
                {
                    most = *percent;
                    heaviest = type;
                }
            }
        }

        if (measured)
            return heaviest;

        for (int type = velk::fxNone + 1; type < velk::numEffectTypes; ++type)
        {
            if (const double percent = quickPercentAlone (type); percent > most)
            {
                most = percent;
                heaviest = type;
            }
        }

        return heaviest;
    }

    struct InstanceMemory
    {
        long long constructed, prepared;
    };

    InstanceMemory measureInstanceMemory()
    {
        const auto before = velkalloc::liveBytes();
        auto processor = std::make_unique<VelkvornixAudioProcessor>();
        const auto constructed = velkalloc::liveBytes() - before;
        processor->prepareToPlay (sampleRate, blockSize);
        const auto prepared = velkalloc::liveBytes() - before;
        return { constructed, prepared };
    }

    double mebibytes (long long bytes) { return (double) bytes / (1024.0 * 1024.0); }

    // Whether the command line's --benchmark_filter (a regular expression, or one after '-' for
    // the rows to leave out) selects a row.
    bool isSelected (const std::string& rowName)
    {
        const auto filter = benchmark::GetBenchmarkFilter();

        if (filter.empty() || filter == "all")
            return true;

        if (filter[0] == '-')
            return ! std::regex_search (rowName, std::regex (filter.substr (1)));

        return std::regex_search (rowName, std::regex (filter));
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Defaults for a steady figure on a busy machine: the median of three runs of at least
    // 0.3 s each. Flags given on the command line come later and win.
    std::vector<char*> args { argv[0] };
    std::string defaults[] = { "--benchmark_min_time=0.3", "--benchmark_repetitions=3",
                               "--benchmark_report_aggregates_only=true" };
    for (auto& d : defaults)
        args.push_back (d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back (argv[i]);

    int numArgs = (int) args.size();
    benchmark::Initialize (&numArgs, args.data());
    if (benchmark::ReportUnrecognizedArguments (numArgs, args.data()))
        return 1;

    const auto memory = measureInstanceMemory();
    CollectingReporter reporter;

    const auto defaultPatch = velkpatch::defaultPatch();
    const auto typicalPatch = velkpatch::typicalPatch();
    registerPatch (patchRowName (defaultPatch), defaultPatch);
    registerPatch (patchRowName (typicalPatch), typicalPatch);

    for (int type = 0; type < velk::numEffectTypes; ++type)
        registerPatch (typeRowName (type), velkpatch::alonePatch (type));

    benchmark::RunSpecifiedBenchmarks (&reporter);

    // The heaviest type alone decides the all-slots patch, so it runs once the types have.
    const std::string allSlotsRow = "patch/all-slots";
    std::optional<velkpatch::Patch> allSlotsPatch;

    if (isSelected (allSlotsRow))
    {
        const int heaviest = heaviestType (reporter);
        allSlotsPatch = velkpatch::allSlotsPatch (heaviest);
        benchmark::ClearRegisteredBenchmarks();
        registerPatch (allSlotsRow, *allSlotsPatch);
        benchmark::RunSpecifiedBenchmarks (&reporter);
    }

    std::printf ("\nVELK-VORNIX at %.0f Hz, %d-sample blocks (%.3f ms), median CPU time per block:\n",
                 sampleRate, blockSize, blockSeconds * 1000.0);
    std::printf ("  instance heap: %.1f MiB after construction, %.1f MiB after prepareToPlay\n\n",
                 mebibytes (memory.constructed), mebibytes (memory.prepared));

    // An effect's own share: its row less the row with the master slot empty.
    const auto emptySlot = reporter.percentOf (typeRowName (velk::fxNone));

    const auto printRow = [&] (const std::string& label, const std::string& row, bool showOwnShare)
    {
        if (auto percent = reporter.percentOf (row))
        {
            std::printf ("  %-32s %7.3f %% of real time", label.c_str(), *percent);
            if (showOwnShare && emptySlot.has_value())
                std::printf ("  (effect %+.3f %%)", *percent - *emptySlot);
            std::printf ("\n");
        }
    };

    printRow ("default", patchRowName (defaultPatch), false);
    printRow ("typical", patchRowName (typicalPatch), false);
    if (allSlotsPatch.has_value())
        printRow (allSlotsPatch->name, allSlotsRow, false);
    for (int type = 0; type < velk::numEffectTypes; ++type)
        printRow (std::string (velk::effectTypeNames[type]) + " alone in master", typeRowName (type), type != velk::fxNone);

    std::printf ("\nBudgets (share of one core):\n");
    int failures = 0;

    for (const auto& budget : budgets)
    {
        const std::string row = "patch/" + std::string (budget.patch);

        if (auto percent = reporter.percentOf (row))
        {
            const bool pass = *percent <= budget.percent;
            failures += pass ? 0 : 1;
            std::printf ("  %s %-10s %7.3f %% (budget %.0f %%)\n", pass ? "PASS" : "FAIL", budget.patch, *percent, budget.percent);
        }
        else
        {
            std::printf ("  ---- %-10s not run (filtered out)\n", budget.patch);
        }
    }

    benchmark::Shutdown();
    return failures == 0 ? 0 : 1;
}
