/*
 * Turns analysed samples into a segmented level display: processSamples folds the buffer's peak
 * into a held level, the timer turns that level into a count of lit segments and lets it decay,
 * and paint lays unlit segments over a lit picture that resized pre-renders.
 */
#include "editor/SegmentedMeter.h"
#include <cmath>

SegmentedMeter::SegmentedMeter()
{
    setOpaque (true);
}

SegmentedMeter::~SegmentedMeter() = default;

void SegmentedMeter::processSamples()
{
    float m = 0.0f;

    // A buffer still marked cleared reads as 0 without a scan.
    if (! sampleBuffer.hasBeenCleared())
        m = juce::FloatVectorOperations::findMaximum (sampleBuffer.getReadPointer (0), bufferLength);

    // A value that is not a number would light nothing sensible and cannot be rounded.
    if (! std::isfinite (m))
        m = 0.0f;

    if (m > blockPeak)
        blockPeak = m;

    // sampleCounter carries across calls, so a block can span buffers; each time it reaches
    // blockLength the block's peak lifts the held level if higher and a new block starts.
    for (int i = 0; i < bufferLength; ++i)
    {
        if (++sampleCounter >= blockLength)
        {
            if (blockPeak > level.load (std::memory_order_relaxed))
                level.store (blockPeak, std::memory_order_relaxed);

            blockPeak = 0.0f;
            sampleCounter = 0;
        }
    }
}

void SegmentedMeter::timerCallback()
{
    const float held = level.load (std::memory_order_relaxed);
    const float dB = held > 0.0f ? (float) (20.0 * std::log10 ((double) held)) : -999.0f;

    // A level of 1 (0 dB) lights segmentCount - redSegments segments, so only peaks above full
    // scale reach the red ones, and each dbPerSegment lower takes one away; a level of 0 reads as
    // -999 dB.
    const int n = juce::jmax (0, juce::roundToInt (dB / dbPerSegment + (float) (segmentCount - redSegments)));
    const int old = litSegments;
    litSegments = n;

    // Decays the held level by 0.9 per tick, about 0.92 dB, until a new peak lifts it again.
    level.store (juce::jmax (0.0f, held * 0.9f), std::memory_order_relaxed);

    if (n != old || repaintPending)
        repaint();
}

void SegmentedMeter::resized()
{
    const int w = getWidth(), h = getHeight();
    repaintPending = true;

    if (w <= 0 || h <= 0)
    {
        litImage = {};
        unlitImage = {};
        return;
    }

    litImage = juce::Image (juce::Image::ARGB, w, h, true);
    unlitImage = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics lit (litImage), unlit (unlitImage);

    auto drawSegment = [w] (juce::Graphics& g, juce::Colour fill, float y, float s)
    {
        g.setColour (fill);
        g.fillRect (juce::Rectangle<float> (1.0f, y, (float) (w - 2), s));
        g.setColour (juce::Colours::black);
        g.drawLine (1.0f, y, (float) (w - 1), y, 2.0f);
    };

    const int total = redSegments + orangeSegments + greenSegments;

    if (total > 0)
    {
        // Segments count up from the bottom: green first, then orange, red at the top, each with a
        // black top edge that parts it from the next.
        const float s = (float) (h - 1) / (float) total;

        for (int i = 1; i <= total; ++i)
        {
            const auto colour = juce::Colour (i <= greenSegments                  ? greenColour
                                            : i <= greenSegments + orangeSegments ? orangeColour
                                                                                  : redColour);
            const float y = (float) (h - 1) - (float) i * s;
            drawSegment (lit, colour, y, s);
            drawSegment (unlit, unlitColour, y, s);
        }
    }

    for (auto* g : { &lit, &unlit })
    {
        g->setColour (juce::Colours::black);
        g->drawRect (0, 0, w, h, 1);
    }
}

void SegmentedMeter::moved()
{
    repaintPending = true;
}

void SegmentedMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (groundColour));

    if (litImage.isValid())
    {
        const int w = getWidth(), h = getHeight();
        g.drawImageAt (litImage, 0, 0);

        const int l = juce::roundToInt ((float) litImage.getHeight() * ((float) litSegments / (float) segmentCount));
        // The unlit picture covers everything above the bottom l pixels, which stay lit.
        const int unlitHeight = h - l;

        if (unlitHeight > 0)
            g.drawImage (unlitImage, 0, 0, w, unlitHeight, 0, 0, w, unlitHeight);
    }

    repaintPending = false;
}
