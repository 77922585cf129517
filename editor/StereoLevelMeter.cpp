#include "editor/StereoLevelMeter.h"

StereoLevelMeter::StereoLevelMeter()
    : meterThread (std::make_unique<juce::TimeSliceThread> ("Meter Thread"))
{
    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);

    meterThread->addTimeSliceClient (&leftMeter);
    meterThread->addTimeSliceClient (&rightMeter);
    meterThread->startThread (juce::Thread::Priority::normal);

    setOpaque (true);
}

StereoLevelMeter::~StereoLevelMeter()
{
    meterThread->signalThreadShouldExit();
    meterThread->notify();

    // Waits for a slice in progress, so no bar is analysed once this returns.
    meterThread->removeAllClients();

    // JUCE kills a thread whose stop times out; this one has nothing left to do but notice
    // the request, so it is only ever waited for.
    while (! meterThread->waitForThreadToExit (1000))
        meterThread->notify();

    meterThread.reset();
}

void StereoLevelMeter::paint (juce::Graphics& g)
{
    g.fillAll (captionStripColour);
}

void StereoLevelMeter::resized()
{
    const int half = juce::roundToInt ((float) getWidth() * 0.5f);
    leftMeter.setBounds (0, 0, half, getHeight());
    rightMeter.setBounds (half, 0, half, getHeight());
}
