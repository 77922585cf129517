#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "core/VelkSlotOrder.h"
#include <cmath>
#include <cstring>

namespace
{
    constexpr int undoGroupMs = 50;
    constexpr int undoPollMs = 10;

    // Automation that never pauses for the grouping time keeps one undo step open for good, and
    // the undo manager trims only closed steps. The poller closes a step once it holds more
    // changes than one write of every parameter (a snapshot switch, a preset), so those stay
    // whole, and a knob drag, which the undo manager folds into one change, is never split.
    // The undo manager's own limits (30000 units, at least 30 steps) then hold the history to
    // about a megabyte however long the automation runs.
    constexpr int maxChangesPerUndoStep = 256;
    static_assert (maxChangesPerUndoStep > ParameterTable::numParameters);
}

VelkvornixAudioProcessor::VelkvornixAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    busyValue = false;

    engine = std::make_unique<VelkVORNIX_EngineMain>();

    parameterState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, undoManager.get());

    parameterIds.clear();
    parameterIds.ensureStorageAllocated (ParameterTable::numParameters);

    const auto& table = *parameterTable;

    for (int k = 0; k < ParameterTable::numParameters; ++k)
    {
        const auto& id = table.ids[k];
        const auto& name = table.names[k];

        parameterState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, table.ranges[k], table.defaults[k],
            juce::AudioProcessorValueTreeStateParameterAttributes().withLabel (name)));

        parameterState->addParameterListener (id, this);
        parameterIds.add (id);
        parameterChanged (id, table.defaults[k]);
    }

    parameterState->state = juce::ValueTree ("VELK-VORNIX");

    snapshotTree = createDefaultSnapshotTree();

    loadSettings();

    stopTimer (timerResendSlotParameters);
    stopTimer (timerBeginUndoTransaction);
    stopTimer (timerClearStateLoading);
    stopTimer (timerClearPasteBusy);
    undoRestartPending = false;

    // Every band runs a look-ahead limiter, so the output always trails the input by its delay.
    updateReportedLatency();

    engineHasPlayHead = false;

    undoGroupPoller.startTimer (undoPollMs);
}

VelkvornixAudioProcessor::~VelkvornixAudioProcessor()
{
    undoGroupPoller.stopTimer();
    stopTimer (timerResendSlotParameters);
    stopTimer (timerBeginUndoTransaction);
    stopTimer (timerClearStateLoading);

    engine.reset();
    parameterState.reset();
}

void VelkvornixAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine->prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    updateReportedLatency();
}

void VelkvornixAudioProcessor::updateReportedLatency()
{
    // JUCE tells the host only when the value differs from the one reported.
    setLatencySamples (engine->pathLatencySamples());
}

void VelkvornixAudioProcessor::prepareChannels (juce::AudioBuffer<float>& buffer, int numInputChannels, int numOutputChannels)
{
    const int numSamples = buffer.getNumSamples();

    for (int ch = numInputChannels; ch < numOutputChannels; ++ch)
        buffer.clear (ch, 0, numSamples);

    // A mono input feeds both outputs.
    if (numInputChannels == 1 && numSamples > 0 && buffer.getNumChannels() > 1)
        juce::FloatVectorOperations::add (buffer.getWritePointer (1), buffer.getReadPointer (0), numSamples);
}

void VelkvornixAudioProcessor::silenceNonFinite (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* x = buffer.getReadPointer (ch);

        // The largest magnitude as bits: a branch-free scan, since a non-finite block is rare.
        juce::uint32 largest = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            juce::uint32 bits;
            std::memcpy (&bits, x + i, sizeof (bits));
            largest = juce::jmax (largest, bits & 0x7fffffffu);
        }

        if (largest < 0x7f800000u) // every sample finite
            continue;

        float* y = buffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (y[i]))
                y[i] = 0.0f;
    }
}

void VelkvornixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (! engineHasPlayHead)
    {
        engineHasPlayHead = true;
        engine->setPlayHead (getPlayHead());
    }

    prepareChannels (buffer, getTotalNumInputChannels(), getTotalNumOutputChannels());
    silenceNonFinite (buffer);

    const int numSamples = buffer.getNumSamples();

    if (numSamples > 0)
        engine->processEngine (buffer, midi, numSamples);
}

void VelkvornixAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    prepareChannels (buffer, getTotalNumInputChannels(), getTotalNumOutputChannels());
    silenceNonFinite (buffer);

    // The input as late as the processed path, so switching the host's bypass does not shift
    // the track.
    engine->processBypassed (buffer, buffer.getNumSamples());
}

bool VelkvornixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int numIn = layouts.getMainInputChannelSet().size();
    const int numOut = layouts.getMainOutputChannelSet().size();
    return numIn <= 2 && numOut == 2;
}

juce::AudioProcessorEditor* VelkvornixAudioProcessor::createEditor()
{
    return new VelkvornixAudioProcessorEditor (*this);
}

// On Linux, JUCE's VST3 client runs the plug-in's timers and asynchronous updates on a thread of
// its own until the host attaches its run loop (when a view opens), while the host calls getState
// and setState from its own thread. The state work holds the message manager's lock, so it never
// runs alongside a timer that touches the same trees and undo history.
void VelkvornixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::MessageManagerLock messageThreadLock;

    juce::XmlElement element (VelkVORNIX_StateElement::tagName);
    fillStateXml (element);
    VelkVORNIX_StateElement::writeHostBlock (element, destData);
}

void VelkvornixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::MessageManagerLock messageThreadLock;

    if (auto element = VelkVORNIX_StateElement::readHostBlock (data, sizeInBytes))
        setStateFromXml (element.get());
}

void VelkvornixAudioProcessor::fillStateXml (juce::XmlElement& element)
{
    stateElement.fill (element);
}

juce::XmlElement VelkvornixAudioProcessor::createStateXml()
{
    juce::XmlElement element (VelkVORNIX_StateElement::tagName);
    fillStateXml (element);
    return element;
}

void VelkvornixAudioProcessor::setStateFromXml (const juce::XmlElement* element)
{
    stateElement.read (element);
}

void VelkvornixAudioProcessor::applyBandSlotOrder (int band)
{
    juce::Value* orders[] = { &lowBandSlotOrder, &midBandSlotOrder, &highBandSlotOrder };

    if (! juce::isPositiveAndBelow (band, 3))
        return;

    // Whoever wrote the value, the engine only ever runs an order of the five slots.
    const int stored = orders[band]->toString().getIntValue();
    const int code = VelkSlotOrder::validOrDefault (stored);

    if (code != stored)
        *orders[band] = code;

    engine->setBandSlotOrder (band, code);
}

void VelkvornixAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    engine->parameterChanged (parameterID, newValue);

    if (parameterID == "inout_lock")
        inoutLockOn = newValue > 0.0f;

    // "master_limit" changes the latency: reported here at once, or by the poller when the
    // change comes from the audio thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        startTimer (timerBeginUndoTransaction, undoGroupMs);
        updateReportedLatency();
    }
    else
    {
        undoRestartPending = true;
    }
}

void VelkvornixAudioProcessor::UndoGroupPoller::timerCallback()
{
    owner.pollParameterChanges();
}

void VelkvornixAudioProcessor::pollParameterChanges()
{
    if (undoRestartPending.exchange (false))
        startTimer (timerBeginUndoTransaction, undoGroupMs);

    if (undoManager->getNumActionsInCurrentTransaction() >= maxChangesPerUndoStep)
        undoManager->beginNewTransaction();

    updateReportedLatency();
}

void VelkvornixAudioProcessor::resendParameter (int index)
{
    auto* param = parameterState->getParameter (parameterIds[index]);

    if (param != nullptr)
        parameterChanged (parameterIds[index], param->getValue());
}

void VelkvornixAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case timerResendSlotParameters:
        {
            stopTimer (timerResendSlotParameters);

            for (int band = 0; band < 3; ++band)
            {
                for (int s = 1; s <= 5; ++s)
                {
                    auto* type = parameterState->getParameter (parameterIds[ParameterTable::slotTypeRow (band, s)]);

                    if (type == nullptr || type->getValue() == 0.0f)
                        continue;

                    resendParameter (ParameterTable::slotOnOffRow (band, s));

                    for (int k = 1; k <= 5; ++k)
                    {
                        resendParameter (ParameterTable::slotKnobRow (band, s, k));
                        if (k <= 4)
                            resendParameter (ParameterTable::slotButtonRow (band, s, k));
                    }
                }
            }

            if (auto* masterType = parameterState->getParameter (parameterIds[189]); masterType != nullptr && masterType->getValue() != 0.0f)
            {
                for (int k = 1; k <= 5; ++k)
                {
                    resendParameter (190 + k);
                    if (k <= 4)
                        resendParameter (195 + k);
                }
            }

            busyValue = false;
            break;
        }

        case timerBeginUndoTransaction:
            undoManager->beginNewTransaction();
            stopTimer (timerBeginUndoTransaction);
            break;

        case timerClearStateLoading:
            stateLoading = false;
            stopTimer (timerClearStateLoading);
            break;

        case timerClearPasteBusy:
            stopTimer (timerClearPasteBusy);
            busyValue = false;
            break;

        default:
            break;
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelkvornixAudioProcessor();
}
