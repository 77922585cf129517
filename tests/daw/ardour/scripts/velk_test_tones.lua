ardour {
	["type"]    = "dsp",
	name        = "VELK Test Tones",
	category    = "Utility",
	license     = "MIT",
	author      = "VELK-Plugins",
	description = [[Up to two steady sine tones at fixed levels, replacing the track's input. The end-to-end test bounces them into a region.]]
}

function dsp_params ()
	return {
		{ ["type"] = "input", name = "Frequency A", min = 10, max = 20000, default = 1000, unit = "Hz" },
		{ ["type"] = "input", name = "Level A", min = -120, max = 0, default = -120, unit = "dB" },
		{ ["type"] = "input", name = "Frequency B", min = 10, max = 20000, default = 5000, unit = "Hz" },
		{ ["type"] = "input", name = "Level B", min = -120, max = 0, default = -120, unit = "dB" },
	}
end

function dsp_ioconfig ()
	return { [1] = { audio_in = -1, audio_out = -1 } }
end

local rate = 48000
local phaseA, phaseB = 0, 0

function dsp_init (r)
	rate = r
end

local function amplitude (db)
	if db <= -120 then return 0 end
	return 10 ^ (db / 20)
end

function dsp_run (ins, outs, n_samples)
	local ctrl = CtrlPorts:array ()
	local incA, gainA = ctrl[1] / rate, amplitude (ctrl[2])
	local incB, gainB = ctrl[3] / rate, amplitude (ctrl[4])
	local out = {}

	for s = 1, n_samples do
		out[s] = gainA * math.sin (2 * math.pi * phaseA) + gainB * math.sin (2 * math.pi * phaseB)
		phaseA = phaseA + incA; if phaseA >= 1 then phaseA = phaseA - 1 end
		phaseB = phaseB + incB; if phaseB >= 1 then phaseB = phaseB - 1 end
	end

	for c = 1, #outs do
		outs[c]:set_table (out, n_samples)
	end
end
