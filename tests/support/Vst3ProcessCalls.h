#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <iterator>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

// What a host's audio thread needs to call the bundle's IAudioProcessor::process itself, past
// JUCE's hosting side (host tests only: they compile JUCE with VST3 hosting).
namespace velkvst3
{
    using namespace Steinberg;

    // The bundle's own component behind an instance loaded through JUCE's hosting; null for
    // another format. The instance holds the reference.
    inline Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Vst::IComponent* component = nullptr;
        } visitor;

        instance.getExtensions (visitor);
        return visitor.component;
    }

    inline Vst::IAudioProcessor* audioProcessorOf (juce::AudioPluginInstance& instance)
    {
        auto* component = componentOf (instance);

        Vst::IAudioProcessor* processor = nullptr;
        if (component == nullptr || component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk)
            return nullptr;

        processor->release(); // the instance holds its own reference for as long as it lives
        return processor;
    }

    inline Vst::ParamID vstIdOf (juce::AudioProcessorParameter* parameter)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        return hosted != nullptr ? (Vst::ParamID) hosted->getParameterID().getLargeIntValue() : 0;
    }

    // A host's play head while the transport runs at 120 bpm, from sample `position` on.
    inline Vst::ProcessContext playingContext (double sampleRate, int64 position = 0)
    {
        Vst::ProcessContext context {};
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.projectTimeSamples = position;
        context.continousTimeSamples = position;
        return context;
    }

    // A call on one input and one output bus of 32-bit samples; numSamples is set per call.
    inline Vst::ProcessData processData (Vst::AudioBusBuffers& input, Vst::AudioBusBuffers& output,
                                         Vst::IParameterChanges& changes, Vst::ProcessContext& context,
                                         int32 processMode = Vst::kRealtime)
    {
        Vst::ProcessData data {};
        data.processMode = processMode;
        data.symbolicSampleSize = Vst::kSample32;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
        return data;
    }

    // A host's parameter queues, filled before the call: a few parameters, a few points each
    // (added in order of offset, as a host must).
    class ParameterChanges final : public Vst::IParameterChanges
    {
    public:
        void clear() { used = 0; }

        void add (Vst::ParamID id, double value, int32 offset = 0)
        {
            for (int i = 0; i < used; ++i)
            {
                if (queues[i].getParameterId() == id)
                {
                    queues[i].add (offset, value);
                    return;
                }
            }

            if (used < (int) std::size (queues))
            {
                queues[used].reset (id);
                queues[used++].add (offset, value);
            }
        }

        int32 PLUGIN_API getParameterCount() override { return used; }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < used ? &queues[index] : nullptr;
        }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

        tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        class Queue final : public Vst::IParamValueQueue
        {
        public:
            void reset (Vst::ParamID newId) { id = newId; numPoints = 0; }

            void add (int32 offset, double value)
            {
                if (numPoints < (int) std::size (points))
                    points[numPoints++] = { offset, value };
            }

            Vst::ParamID PLUGIN_API getParameterId() override { return id; }
            int32 PLUGIN_API getPointCount() override { return numPoints; }
            tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& v) override
            {
                if (index < 0 || index >= numPoints)
                    return kResultFalse;
                offset = points[index].offset;
                v = points[index].value;
                return kResultTrue;
            }
            tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

            tresult PLUGIN_API queryInterface (const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
            uint32 PLUGIN_API addRef() override { return 1; }
            uint32 PLUGIN_API release() override { return 1; }

        private:
            struct Point { int32 offset; double value; };

            Vst::ParamID id = 0;
            Point points[4] {};
            int numPoints = 0;
        };

        Queue queues[4];
        int used = 0;
    };
}
