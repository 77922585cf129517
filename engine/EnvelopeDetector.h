#pragma once

// A one-pole envelope time constant: the coefficient closes 99% of a step in the set time.
class EnvelopeDetector
{
public:
    virtual ~EnvelopeDetector() = default;

    virtual void setTimeMs (float timeMs) = 0;
    virtual float getTimeMs() const = 0;
    virtual void setSampleRate (float rate) = 0;
    virtual float getSampleRate() const = 0;
    virtual void updateCoefficient() = 0;
};
