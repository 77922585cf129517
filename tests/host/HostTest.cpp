/*
 * Checks the built VST3 bundle from the host side. The factory is checked both through velkhost's
 * description and raw through dlopen and the VST3 entry points. The tests then cover the 216 own
 * parameters' IDs, defaults and text, and which bus layouts are accepted. The audio checks cover
 * bypassed pass-through, the default path's latency and gain, band mutes, and the latency the
 * master limiter adds. Helpers build the expected IDs independently of the plug-in, derive the
 * hashed parameter ID, format class IDs, run buffers through in fixed blocks and measure one
 * tone's amplitude with a single-bin DFT.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include "HostHarness.h"
#include "TestHelpers.h"

#include "juce_audio_processors/format_types/VST3_SDK/pluginterfaces/base/ipluginbase.h"

namespace
{
    // Expected IDs for the rows the host shows: built independently of the plug-in's table.
    juce::StringArray expectedIds()
    {
        // Order matters: entry k must match row k of ownParameters. Each band adds 8 + 5 + 5 + 5 ×
        // 9 = 63 IDs, three bands give 189, and the master section adds 2 + 5 + 4 + 16 = 27,
        // making 216.
        juce::StringArray ids;
        for (auto band : { "lowband_", "midband_", "highband_" })
        {
            const juce::String p (band);
            for (auto s : { "input", "width", "pan", "output", "limit", "mute", "solo", "bypass" })
                ids.add (p + s);
            for (int n = 1; n <= 5; ++n) ids.add (p + "fxslot" + juce::String (n));
            for (int n = 1; n <= 5; ++n) ids.add (p + "slotonoff" + juce::String (n));
            for (int s = 1; s <= 5; ++s)
            {
                for (int k = 1; k <= 5; ++k) ids.add (p + "fx" + juce::String (s) + "knob" + juce::String (k));
                for (int b = 1; b <= 4; ++b) ids.add (p + "fx" + juce::String (s) + "button" + juce::String (b));
            }
        }
        ids.addArray ({ "masterfx_type", "masterfx_onoff" });
        for (int k = 1; k <= 5; ++k) ids.add ("masterfx_knob" + juce::String (k));
        for (int b = 1; b <= 4; ++b) ids.add ("masterfx_button" + juce::String (b));
        ids.addArray ({ "mastereq_onoff", "mastereq_lowgain", "mastereq_lowfreq", "mastereq_midgain", "mastereq_midfreq",
                        "mastereq_highgain", "mastereq_highfreq", "master_input", "master_output", "master_width",
                        "master_pan", "master_limit", "master_bypass", "lowmid_freq", "midhigh_freq", "inout_lock" });
        return ids;
    }

    juce::String vstParamIdFor (const juce::String& id)
    {
        // The string's hashCode is masked to 31 bits so its decimal text is never negative; the
        // test compares this text with each hosted parameter's ID.
        return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
    }

    juce::String hex (const Steinberg::TUID cid)
    {
        // All 16 bytes of the class ID as uppercase hex, with no separators between groups.
        return juce::String::toHexString (cid, 16, 0).toUpperCase();
    }
}

TEST (Host, FactoryAsTheHostSeesIt)
{
    auto types = velkhost::describe();
    ASSERT_EQ (types.size(), 1);
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "VELK-VORNIX");
    EXPECT_EQ (d.manufacturerName, "VELK-Plugins");
    EXPECT_EQ (d.version, "1.1.8");
    EXPECT_EQ (d.category, "Fx");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (Host, RawFactoryClasses)
{
    // The Linux x86_64 binary inside the bundle's Contents folder.
    const auto so = velkhost::bundle().getChildFile ("Contents/x86_64-linux/VELK-VORNIX.so");
    ASSERT_TRUE (so.existsAsFile()) << so.getFullPathName();

    // RTLD_NOW resolves every symbol at load time, so unresolved imports fail here rather than on
    // first call.
    void* handle = dlopen (so.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();

    for (auto sym : { "ModuleEntry", "ModuleExit", "GetPluginFactory" })
        EXPECT_NE (dlsym (handle, sym), nullptr) << sym;

    auto moduleEntry = (bool (*) (void*)) dlsym (handle, "ModuleEntry");
    auto moduleExit = (bool (*)()) dlsym (handle, "ModuleExit");
    auto getFactory = (Steinberg::IPluginFactory* (*)()) dlsym (handle, "GetPluginFactory");
    ASSERT_TRUE (moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr);
    // The test calls ModuleEntry with the handle before asking for the factory, and ModuleExit
    // before dlclose at the end.
    ASSERT_TRUE (moduleEntry (handle));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "VELK-Plugins");

    // Class 0 is the audio component and class 1 the controller; the checks below rely on that
    // order.
    ASSERT_EQ (factory->countClasses(), 2);

    Steinberg::PClassInfo component, controller;
    ASSERT_EQ (factory->getClassInfo (0, &component), Steinberg::kResultOk);
    ASSERT_EQ (factory->getClassInfo (1, &controller), Steinberg::kResultOk);

    EXPECT_STREQ (component.name, "VELK-VORNIX");
    EXPECT_STREQ (controller.name, "VELK-VORNIX");
    EXPECT_STREQ (component.category, "Audio Module Class");
    EXPECT_STREQ (controller.category, "Component Controller Class");
    EXPECT_EQ (component.cardinality, Steinberg::PClassInfo::kManyInstances);

    // VST2-compatible identifiers: "VST"/"VSE", the VST2 ID Qz18, then the lower-cased name.
    EXPECT_EQ (hex (component.cid), "565354517A313876656C6B2D766F726E");
    EXPECT_EQ (hex (controller.cid), "565345517A313876656C6B2D766F726E");

    Steinberg::IPluginFactory2* factory2 = nullptr;
    // queryInterface hands back a counted reference, released below together with the factory.
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2), Steinberg::kResultOk);
    Steinberg::PClassInfo2 info2;
    ASSERT_EQ (factory2->getClassInfo2 (0, &info2), Steinberg::kResultOk);
    EXPECT_STREQ (info2.subCategories, "Fx");
    EXPECT_STREQ (info2.version, "1.1.8");
    EXPECT_STREQ (info2.vendor, "VELK-Plugins");
    factory2->release();
    factory->release();

    moduleExit();
    dlclose (handle);
}

TEST (Host, ParametersNamesDefaultsAndText)
{
    auto plugin = velkhost::load();
    ASSERT_NE (plugin, nullptr);

    const auto ids = expectedIds();
    ASSERT_EQ (ids.size(), 216);

    auto& all = plugin->getParameters();
    // There must be at least one parameter after the 216 own rows, since index 216 is read at the
    // end.
    ASSERT_GE (all.size(), 217);
    EXPECT_EQ (all.size(), 216 + 1 + 16 * 130); // the client's Bypass and MIDI controller parameters

    auto own = velkhost::ownParameters (*plugin);

    for (int k = 0; k < 216; ++k)
    {
        auto* p = own[k];
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), vstParamIdFor (ids[k])) << ids[k];
        EXPECT_TRUE (p->isAutomatable()) << ids[k];

        // Effect-type rows are each band's fxslot1..5 (offsets 8..12 from 0, 63 and 126) plus
        // masterfx_type at 189. Slot on/off rows and masterfx_onoff default to 1. Band
        // input/width/pan/output, rows 201..210 (EQ gains and frequencies through master pan) and
        // the two crossovers at 213 and 214 default to 0.5. Every other row defaults to 0.
        const bool effectType = (k >= 8 && k <= 12) || (k >= 71 && k <= 75) || (k >= 134 && k <= 138) || k == 189;
        float expectedDefault = 0.0f;
        if ((k >= 13 && k <= 17) || (k >= 76 && k <= 80) || (k >= 139 && k <= 143) || k == 190)
            expectedDefault = 1.0f;
        else if ((k >= 0 && k <= 3) || (k >= 63 && k <= 66) || (k >= 126 && k <= 129) || (k >= 201 && k <= 210) || k == 213 || k == 214)
            expectedDefault = 0.5f;

        EXPECT_NEAR (p->getDefaultValue(), expectedDefault, 1e-6) << ids[k];
        // A freshly loaded instance must hold its defaults as current values.
        EXPECT_NEAR (p->getValue(), expectedDefault, 1e-6) << ids[k];

        for (float v : { 0.0f, 0.5f, 1.0f })
            EXPECT_FALSE (p->getText (v, 64).isEmpty()) << ids[k];

        if (effectType)
            EXPECT_EQ (p->getText (0.5f, 64).getFloatValue(), 14.0f) << ids[k];
    }

    EXPECT_EQ (own[0]->getName (64), "LowBand Input");
    EXPECT_EQ (own[71]->getName (64), "Mid FX Type1");
    EXPECT_EQ (own[209]->getName (64), "dummy");
    EXPECT_EQ (own[215]->getName (64), "InOut Lock");

    // the client's own bypass follows the plug-in's parameters
    EXPECT_EQ (all[216]->getName (64), "Bypass");
}

TEST (Host, AudioPassesThroughStereoAndMono)
{
    auto plugin = velkhost::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    velkhost::ownParameters (*plugin)[velkhost::masterBypassRow]->setValue (1.0f); // master bypass: the input as prepared, as late as the path

    using CS = juce::AudioChannelSet;

    for (auto in : { CS::stereo(), CS::mono() })
    {
        // Resources are released before the layout changes and the instance is prepared again
        // afterwards, once for each layout.
        plugin->releaseResources();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (CS::stereo());
        ASSERT_TRUE (plugin->setBusesLayout (layout)) << in.getDescription();
        plugin->prepareToPlay (48000.0, 512);

        const int numIn = in.size();
        const int latency = plugin->getLatencySamples();
        // The look-ahead latency stays at 220 even while master bypass is on.
        ASSERT_EQ (latency, 220);
        juce::MidiBuffer midi;
        std::vector<float> streamL, streamR;

        for (int block = 0; block < 4; ++block)
        {
            // The tone's frequency steps each block (440, 880, ...), so output aligned to the
            // wrong delay would differ from the recorded input.
            auto input = velktest::makeSine (2, 512, 440.0f * (float) (block + 1), 48000.0);
            auto buffer = input;
            plugin->processBlock (buffer, midi);

            for (int i = 0; i < 512; ++i)
            {
                streamL.push_back (input.getSample (0, i));
                // For mono input only channel 0 is fed in, and both output channels are expected
                // to carry it.
                streamR.push_back (input.getSample (numIn == 1 ? 0 : 1, i));
            }

            // what came in before this layout is left out
            for (int i = block == 0 ? latency : 0; i < 512; ++i)
            {
                // Output sample i of block b is input sample 512·b + i − 220; for example, block
                // 1, i = 0 maps to t = 292.
                const size_t t = (size_t) (512 * block + i - latency);
                // Exact equality: with bypass on, the samples must come through unaltered, only
                // delayed.
                ASSERT_EQ (buffer.getSample (0, i), streamL[t]) << in.getDescription();
                ASSERT_EQ (buffer.getSample (1, i), streamR[t]) << in.getDescription();
            }
        }
    }
}

TEST (Host, RefusesUnsupportedLayouts)
{
    auto plugin = velkhost::load();
    ASSERT_NE (plugin, nullptr);
    plugin->releaseResources();

    using CS = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (CS::stereo());
    layout.outputBuses.add (CS::mono());
    // Stereo in with mono out must be refused.
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout));
}

namespace
{
    constexpr int latency = 220; // the band limiters' look-ahead, in samples at every rate

    // Runs the whole input through the plug-in in blocks; returns the output.
    juce::AudioBuffer<float> runThrough (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, int block)
    {
        // Assumes a two-channel input; the output has the input's full length.
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        juce::AudioBuffer<float> b (2, block);
        juce::MidiBuffer midi;

        // Only whole blocks are processed; any samples past the last whole block are never written
        // to the output.
        for (int start = 0; start + block <= input.getNumSamples(); start += block)
        {
            for (int ch = 0; ch < 2; ++ch)
                b.copyFrom (ch, 0, input, ch, start, block);
            plugin.processBlock (b, midi);
            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, start, b, ch, 0, block);
        }
        return output;
    }

    double amplitudeAt (const float* x, int n, double freq, double rate)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i)
        {
            // The input is correlated with a cosine and sine at freq. Twice the magnitude over n
            // gives the sine's amplitude when the window holds whole periods, so a 0.2 sine
            // measures about 0.2.
            const double phase = 2.0 * juce::MathConstants<double>::pi * freq * i / rate;
            re += x[i] * std::cos (phase);
            im -= x[i] * std::sin (phase);
        }
        return 2.0 * std::sqrt (re * re + im * im) / n;
    }
}

TEST (Host, DefaultPathIsADelayedAllpassWithAFixedLatency)
{
    // band pan at its centre times master pan at its centre
    const double pathGain = 0.98994946 * 1.0125;

    for (double rate : { 48000.0, 96000.0 })
    {
        auto plugin = velkhost::load (rate, 512);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 512);
        EXPECT_EQ (plugin->getLatencySamples(), latency) << rate;

        // 140 blocks, with the click in block 100, leave 40 blocks for the allpass tail to die
        // out.
        juce::AudioBuffer<float> input (2, 512 * 140);
        input.clear();
        const int click = 512 * 100; // after the start-up fades
        input.setSample (0, click, 1.0f);
        input.setSample (1, click, -0.5f);

        auto out = runThrough (*plugin, input, 512);

        // The 220 samples from the click on must be exactly zero, and sample 220 must not be, so
        // the delay is exactly the latency.
        for (int i = click; i < click + latency; ++i)
            ASSERT_EQ (out.getSample (0, i), 0.0f) << rate << " " << i - click;
        EXPECT_NE (out.getSample (0, click + latency), 0.0f) << rate;

        // an allpass keeps the energy of the click: what comes out measures the path gain
        for (int ch = 0; ch < 2; ++ch)
        {
            double energy = 0.0;
            for (int i = click; i < out.getNumSamples(); ++i)
                energy += (double) out.getSample (ch, i) * out.getSample (ch, i);
            // The root of the energy from the click on equals the path gain times the click's
            // height: 1.0 on the left, 0.5 on the right.
            EXPECT_NEAR (std::sqrt (energy), pathGain * (ch == 0 ? 1.0 : 0.5), 1e-4) << rate << " channel " << ch;
        }
    }
}

TEST (Host, BandMutesIsolateEachBand)
{
    const double rate = 48000.0;
    auto plugin = velkhost::load (rate, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, 512);
    auto params = velkhost::ownParameters (*plugin);

    // one tone well inside each band at the default crossover frequencies (255 Hz and 4427 Hz)
    const double tones[] = { 50.0, 1000.0, 15000.0 };
    juce::AudioBuffer<float> input (2, 512 * 100);
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        float v = 0.0f;
        for (double f : tones)
            v += 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * f * i / rate);
        input.setSample (0, i, v);
        input.setSample (1, i, v);
    }

    // 4800 samples at 48 kHz is 0.1 s, which holds 5, 100 and 1500 periods of the three tones.
    const int window = 4800; // whole periods of all three tones
    for (int band = 0; band < 3; ++band)
    {
        for (int other = 0; other < 3; ++other)
            params[velkhost::bandMuteRow (other)]->setValue (other == band ? 0.0f : 1.0f);

        auto out = runThrough (*plugin, input, 512);
        // The last window of samples is measured, and the channel alternates with the band (left,
        // right, left); both channels carry the same tones.
        const float* tail = out.getReadPointer (band % 2, out.getNumSamples() - window);

        double level[3];
        for (int t = 0; t < 3; ++t)
            level[t] = amplitudeAt (tail, window, tones[t], rate);

        // Each tone goes in at 0.2: the open band's tone must keep most of it, and the muted
        // bands' tones must fall below a tenth of it.
        EXPECT_GT (level[band], 0.15) << "band " << band;
        for (int t = 0; t < 3; ++t)
            if (t != band)
                EXPECT_LT (level[t], level[band] * 0.1) << "band " << band << " tone " << tones[t];
    }
}

// Switching the master limiter on adds its look-ahead to the path; the host learns the new
// latency (automation reaches the plug-in on the audio thread, the report follows from its
// message thread) and the path's delay is what it reports.
TEST (Host, LatencyFollowsTheMasterLimiter)
{
    auto plugin = velkhost::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    auto params = velkhost::ownParameters (*plugin);

    for (float limit : { 1.0f, 0.0f })
    {
        // With the limiter on, its look-ahead adds a second 220 samples to the band limiters' 220.
        const int expected = limit > 0.0f ? 440 : 220;
        params[velkhost::masterLimitRow]->setValue (limit);

        juce::AudioBuffer<float> input (2, 512 * 120);
        input.clear();
        const int click = 512 * 100; // after the start-up fades
        input.setSample (0, click, 0.5f);
        // Each pass runs 120 fresh blocks, so the second pass checks that switching the limiter
        // off brings the delay back to 220.
        auto out = runThrough (*plugin, input, 512);

        EXPECT_TRUE (velktest::pumpUntil ([&] { return plugin->getLatencySamples() == expected; }))
            << "reported " << plugin->getLatencySamples() << ", expected " << expected;

        // The first expected samples after the click must be zero and the next one not, so the
        // measured delay matches the reported latency.
        for (int i = click; i < click + expected; ++i)
            ASSERT_EQ (out.getSample (0, i), 0.0f) << expected << ": " << i - click;
        EXPECT_NE (out.getSample (0, click + expected), 0.0f) << expected;
    }
}
