#pragma once

#include <cmath>

// Linear smoothing of one control: a new target is reached in `length` advances.
struct LinearRamp
{
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int stepsLeft = 0;
    int length = 0;

    // Length for a control with time constant k at the given rate: floor(rate x k).
    static int lengthFor (float sampleRate, double k) noexcept { return (int) std::floor ((double) sampleRate * k); }

    void setLength (int n) noexcept
    {
        length = n;
        current = target;
        stepsLeft = 0;
    }

    void setTarget (float v) noexcept
    {
        if (v == target)
            return;

        target = v;
        stepsLeft = length;

        if (length < 1)
            current = v;
        else
            step = (v - current) / (float) length;
    }

    float next() noexcept
    {
        if (stepsLeft < 1)
            return target;

        --stepsLeft;
        current += step;
        return current;
    }
};
