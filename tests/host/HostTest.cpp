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
        return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
    }

    juce::String hex (const Steinberg::TUID cid)
    {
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
    const auto so = velkhost::bundle().getChildFile ("Contents/x86_64-linux/VELK-VORNIX.so");
    ASSERT_TRUE (so.existsAsFile()) << so.getFullPathName();

    void* handle = dlopen (so.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << dlerror();

    for (auto sym : { "ModuleEntry", "ModuleExit", "GetPluginFactory" })
        EXPECT_NE (dlsym (handle, sym), nullptr) << sym;

    auto moduleEntry = (bool (*) (void*)) dlsym (handle, "ModuleEntry");
    auto moduleExit = (bool (*)()) dlsym (handle, "ModuleExit");
    auto getFactory = (Steinberg::IPluginFactory* (*)()) dlsym (handle, "GetPluginFactory");
    ASSERT_TRUE (moduleEntry != nullptr && moduleExit != nullptr && getFactory != nullptr);
    ASSERT_TRUE (moduleEntry (handle));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "VELK-Plugins");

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

        const bool effectType = (k >= 8 && k <= 12) || (k >= 71 && k <= 75) || (k >= 134 && k <= 138) || k == 189;
        float expectedDefault = 0.0f;
        if ((k >= 13 && k <= 17) || (k >= 76 && k <= 80) || (k >= 139 && k <= 143) || k == 190)
            expectedDefault = 1.0f;
        else if ((k >= 0 && k <= 3) || (k >= 63 && k <= 66) || (k >= 126 && k <= 129) || (k >= 201 && k <= 210) || k == 213 || k == 214)
            expectedDefault = 0.5f;

        EXPECT_NEAR (p->getDefaultValue(), expectedDefault, 1e-6) << ids[k];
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

    using CS = juce::AudioChannelSet;
    struct Case { CS in; };

    for (auto in : { CS::stereo(), CS::mono() })
    {
        plugin->releaseResources();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (CS::stereo());
        ASSERT_TRUE (plugin->setBusesLayout (layout)) << in.getDescription();
        plugin->prepareToPlay (48000.0, 512);

        const int numIn = in.size();
        juce::MidiBuffer midi;

        for (int block = 0; block < 4; ++block)
        {
            auto input = velktest::makeSine (2, 512, 440.0f * (float) (block + 1), 48000.0);
            auto buffer = input;
            plugin->processBlock (buffer, midi);

            for (int i = 0; i < 512; ++i)
            {
                ASSERT_FLOAT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << in.getDescription();
                ASSERT_FLOAT_EQ (buffer.getSample (1, i), input.getSample (numIn == 1 ? 0 : 1, i)) << in.getDescription();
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
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout));
}
