/*
 * Processor state type that adds nothing to PluginSettingState.
 */
#pragma once

#include "core/PluginSettingState.h"

class VelkVORNIX_AudioProcessorStates : public PluginSettingState
{
public:
    VelkVORNIX_AudioProcessorStates() = default;
    ~VelkVORNIX_AudioProcessorStates() override = default;
};
