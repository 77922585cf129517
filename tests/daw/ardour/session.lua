-- Run by Ardour's Lua session tool (ardourN-lua) for the end-to-end test. One session, two
-- stereo tracks: "Tones" holds the test tone generator, "Test" plays a region and holds the
-- plug-in. For every scenario of the plan: bounce the tones into a region of the scenario's
-- length, put it on "Test", insert a fresh plug-in instance, set its parameters and bounce
-- "Test" with processing up to and including the plug-in.
--
-- Bouncing renders offline in this thread, so the dummy backend's real-time clock plays no part.
-- (The session export path of Ardour 7.3 corrupts its heap now and then when an export is torn
-- down, with or without any plug-in, so it cannot carry a reliable test.)
--
-- Lines starting with "VELK-E2E" are read by ardour_e2e.py.

local plan = dofile (arg[1])

local function say (...)
	print ("VELK-E2E " .. table.concat ({ ... }, " "))
	io.stdout:flush ()
end

-- Ardour addresses a plug-in's controls by their position among its control inputs.
local function controls_of (proc)
	local plugin = proc:to_insert ():plugin (0)
	local list = {}
	local n = 0
	for i = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (i) and plugin:parameter_is_input (i) then
			local _, d = plugin:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
			list[plugin:parameter_label (i)] = { index = n, lower = d[2].lower, upper = d[2].upper }
			n = n + 1
		end
	end
	return list, n
end

-- A VST3 plug-in's values are normalised 0..1; Ardour shows them in its descriptor's range.
local function set_normalised (proc, control, value)
	local v = control.lower + value * (control.upper - control.lower)
	if not ARDOUR.LuaAPI.set_processor_param (proc, control.index, v) then
		error ("could not set control " .. control.index)
	end
end

local function new_instance (session)
	local proc = ARDOUR.LuaAPI.new_plugin (session, plan.plugin, ARDOUR.PluginType.VST3, "")
	if proc:isnil () then
		local found = {}
		for p in ARDOUR.LuaAPI.list_plugins ():iter () do
			if p.type == ARDOUR.PluginType.VST3 then found[#found + 1] = p.name end
		end
		error ("Ardour does not know the VST3 plug-in '" .. plan.plugin .. "' (VST3 plug-ins found: "
		       .. (#found > 0 and table.concat (found, ", ") or "none") .. ")")
	end
	return proc
end

local function report_files (kind, name, region)
	local audio = region:to_audioregion ()
	for c = 0, audio:n_channels () - 1 do
		say (kind, name, c, region:source (c):to_filesource ():path ())
	end
end

local function run (session)
	session:cfg ():set_native_file_header_format (ARDOUR.HeaderFormat.WAVE)

	local tracks = session:new_audio_track (2, 2, nil, 2, "Track", ARDOUR.PresentationInfo.max_order,
	                                        ARDOUR.TrackMode.Normal, true, false)
	local source, test = tracks:front (), tracks:back ()
	source:set_name ("Tones")
	test:set_name ("Test")

	local tones = ARDOUR.LuaAPI.new_luaproc (session, "VELK Test Tones")
	assert (not tones:isnil (), "the test tone generator script was not found")
	assert (source:add_processor_by_index (tones, 0, nil, true) == 0, "could not insert the test tones")

	local itt = ARDOUR.InterThreadInfo ()
	local listed = false

	for _, sc in ipairs (plan.scenarios) do
		local gen = { 1000, -120, 5000, -120 }
		for k, tone in ipairs (sc.tones) do
			gen[2 * k - 1] = tone[1]
			gen[2 * k] = tone[2]
		end
		for k, v in ipairs (gen) do
			assert (ARDOUR.LuaAPI.set_processor_param (tones, k - 1, v), "could not set the test tones")
		end

		local input = source:bounce_range (0, sc.tone_samples, itt, tones, true, sc.name .. "-in")
		assert (not input:isnil (), "bouncing the test tones failed")
		report_files ("input", sc.name, input)

		local playlist = test:playlist ()
		for r in playlist:region_list ():iter () do
			playlist:remove_region (r)
		end
		playlist:add_region (input, Temporal.timepos_t (0), 1, false, 0, 0, false)

		local proc = new_instance (session)
		assert (test:add_processor_by_index (proc, 0, nil, true) == 0, "could not insert the plug-in")

		local controls, count = controls_of (proc)
		if not listed then
			say ("controls", count)
			for label, c in pairs (controls) do
				say ("control", c.index, label)
			end
			listed = true
		end

		-- In table order: an effect type has to be chosen before its knobs are set.
		for _, p in ipairs (sc.params) do
			local c = controls[p[1]]
			if not c then error ("the plug-in has no control named '" .. p[1] .. "'") end
			set_normalised (proc, c, p[2])
		end

		local output = test:bounce_range (0, plan.length, itt, proc, true, sc.name .. "-out")
		assert (not output:isnil (), "bouncing '" .. sc.name .. "' through the plug-in failed")
		report_files ("output", sc.name, output)

		assert (test:remove_processor (proc, nil, true) == 0, "could not remove the plug-in")
	end
end

AudioEngine:set_backend ("None (Dummy)", "", "")
local session = create_session (plan.session_dir, plan.session_name, plan.rate)
if not session then
	say ("error", "could not create the session in " .. plan.session_dir)
else
	local ok, err = pcall (run, session)
	if ok then say ("done") else say ("error", tostring (err)) end
	close_session ()
end
quit ()
