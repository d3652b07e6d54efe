-- Drives a headless Ardour (ardour7-lua, Dummy backend) through a session with
-- Kalmora on a track, as a user would: add the plug-in, set its parameters,
-- render audio through it, save; or reopen that session in a new process.
--
--   ardour7-lua kalmora_session.lua create|reopen|automate <format> <session folder> <export folder>
--
-- automate reopens the saved session, automates the depth (none in the first
-- half of the render, full in the second) and checks that the sound follows;
-- it does not save.
--
-- <format> is VST3 or LV2. Prints "RESULT <key> <value>" lines for the driver
-- script and ends with "DONE" when every step worked.

io.stdout:setvbuf ("no")

local mode, format, sessionDir, exportDir = arg[1], arg[2], arg[3], arg[4]
assert (mode == "create" or mode == "reopen" or mode == "automate", "mode must be create, reopen or automate")
assert (format == "VST3" or format == "LV2", "format must be VST3 or LV2")

local rate = 48000
local exportSeconds = 4
local trackName = "Kalmora " .. format

-- The parameters in index order, with the value the test sets (nil: left at its
-- default) in the parameter's own range, and the default.
local params = {
    { id = "lfo_wave",    name = "Waveform",   set = 1,               default = 0 },   -- Tri, a stepped one
    { id = "lfo_phase",   name = "Phase",      set = nil,             default = 0 },
    { id = "lfo_smooth",  name = "Smooth",     set = nil,             default = 0 },
    { id = "tp_rate",     name = "Rate",       set = 11.5 / 21,       default = 0.5 }, -- 1/4 in sync mode
    { id = "tp_ratesync", name = "Rate Sync",  set = 1,               default = 0 },
    { id = "tp_depth",    name = "Depth",      set = 0.6,             default = 1 },   -- a continuous one
    { id = "tp_width",    name = "Width",      set = nil,             default = 0 },
    { id = "filter_low",  name = "Low Gain",   set = 0.7,             default = 0.5 }, -- the shelves
    { id = "filter_high", name = "High Gain",  set = 0.3,             default = 0.5 },
    { id = "mastervol",   name = "Master Vol", set = nil,             default = 0.5 },
    { id = "bypass",      name = "Bypass",     set = nil,             default = 0 },
}
local rangeEnd = { lfo_wave = 7 }

local function fail (message)
    print ("FAIL " .. message)
    os.exit (1)
end

local function result (key, value)
    print (string.format ("RESULT %s %s", key, tostring (value)))
end

-- The exported file: 16-bit PCM WAV, interleaved. Returns the envelope of
-- each channel, the peak level of every 10 ms window (ten cycles of the tone).
local window = rate // 100
local function envelopes (path)
    local f = io.open (path, "rb")
    if f == nil then fail ("no export at " .. path) end
    local data = f:read ("a")
    f:close ()
    if data:sub (1, 4) ~= "RIFF" or data:sub (9, 12) ~= "WAVE" then fail ("not a WAV file: " .. path) end

    local pos, channels, bits, payload = 13, nil, nil, nil
    while pos + 8 <= #data do
        local id, size = data:sub (pos, pos + 3), string.unpack ("<I4", data, pos + 4)
        if id == "fmt " then
            channels, bits = string.unpack ("<I2", data, pos + 10), string.unpack ("<I2", data, pos + 22)
        elseif id == "data" then
            payload = { first = pos + 8, size = size }
        end
        pos = pos + 8 + size + (size % 2)
    end
    if channels ~= 2 or bits ~= 16 or payload == nil then fail ("unexpected WAV layout in " .. path) end

    local frames = payload.size // 4
    local env = { {}, {} }
    local peak = { 0, 0 }
    local p = payload.first
    for i = 0, frames - 1 do
        local l, r = string.unpack ("<i2<i2", data, p)
        p = p + 4
        peak[1] = math.max (peak[1], math.abs (l) / 32768)
        peak[2] = math.max (peak[2], math.abs (r) / 32768)
        if (i + 1) % window == 0 then
            env[1][#env[1] + 1], env[2][#env[2] + 1] = peak[1], peak[2]
            peak = { 0, 0 }
        end
    end
    return env
end

-- Depth (1 - lowest / highest gain) and rate (cycles per second) of the
-- modulation, from the envelope after the first half second.
local function measure (env)
    local from = 50
    local lo, hi = math.huge, 0
    for i = from, #env do lo, hi = math.min (lo, env[i]), math.max (hi, env[i]) end
    local mid = (lo + hi) / 2
    local rises, first, last, below = 0, nil, nil, false
    for i = from, #env do
        if env[i] < mid - 0.05 * (hi - lo) then below = true end
        if below and env[i] > mid + 0.05 * (hi - lo) then
            rises, below = rises + 1, false
            first, last = first or i, i
        end
    end
    local hz = (rises > 1) and (rises - 1) / ((last - first) * window / rate) or 0
    return { depth = hi > 0 and 1 - lo / hi or 0, rate = hz, level = hi }
end

local function readFile (path)
    local f = io.open (path, "rb")
    if f == nil then fail ("cannot read " .. path) end
    local text = f:read ("a")
    f:close ()
    return text
end

-- Decodes base64 text. The VST3 state in the session file uses the standard
-- alphabet; JUCE's LV2 state string is "<size>." followed by JUCE's own
-- alphabet, six bits per character from the lowest bit up.
local function decodeStandardBase64 (text)
    local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    text = text:gsub ("[^%w%+/=]", "")
    local out, bits, count = {}, 0, 0
    for c in text:gmatch ("[^=]") do
        bits = (bits << 6) | (alphabet:find (c, 1, true) - 1)
        count = count + 6
        if count >= 8 then
            count = count - 8
            out[#out + 1] = string.char ((bits >> count) & 0xff)
        end
    end
    return table.concat (out)
end

local function decodeJuceBase64 (text)
    local alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    local size, chars = text:match ("^(%d+)%.(.*)$")
    if size == nil then fail ("not a JUCE state string") end
    local bytes = {}
    for i = 1, tonumber (size) do bytes[i] = 0 end
    local bit = 0
    for c in chars:gmatch (".") do
        local v = alphabet:find (c, 1, true) - 1
        for b = 0, 5 do
            local at = bit + b
            local index = at // 8 + 1
            if index <= #bytes and (v >> b) & 1 == 1 then bytes[index] = bytes[index] | (1 << (at % 8)) end
        end
        bit = bit + 6
    end
    local out = {}
    for i, b in ipairs (bytes) do out[i] = string.char (b) end
    return table.concat (out)
end

-- The plug-in's state element as the session keeps it, read from a saved
-- session file (and, for the LV2, the state folder it names).
local function savedStateXml (snapshot)
    local text = readFile (sessionDir .. "/" .. snapshot .. ".ardour")
    local from = text:find ('<Processor[^>]*name="Kalmora"')
    if from == nil then fail ("no Kalmora processor in " .. snapshot) end
    local to = text:find ("</Processor>", from, true)
    local block = text:sub (from, to)
    local chunk
    if format == "VST3" then
        local encoded = block:match ("<chunk>([^<]*)</chunk>")
        if encoded == nil then fail ("no VST3 chunk in " .. snapshot) end
        chunk = decodeStandardBase64 (encoded)
    else
        local id = block:match ('<Processor id="(%d+)"')
        local dir = block:match ('state%-dir="([^"]*)"')
        if id == nil or dir == nil then fail ("no LV2 state folder in " .. snapshot) end
        local ttl = readFile (sessionDir .. "/plugins/" .. id .. "/" .. dir .. "/state.ttl")
        local encoded = ttl:match ('StateString> "([^"]*)"')
        if encoded == nil then fail ("no state string in the LV2 state of " .. snapshot) end
        chunk = decodeJuceBase64 (encoded)
    end
    local xml = chunk:match ("<KALMORA .-/>")
    if xml == nil then fail ("no KALMORA element in the saved state of " .. snapshot) end
    return xml
end

-- The plug-in's controls as Ardour offers them, by parameter id. VST3
-- parameters are plug-in controls with normalised values; JUCE's LV2
-- parameters are patch properties, which Ardour lists as property automation
-- controls (the same controls its generic plug-in editor moves) in the
-- parameter's own range.
local function findControls (proc)
    local controls = {}
    if format == "VST3" then
        local plugin = proc:to_insert ():plugin (0)
        for i = 0, plugin:parameter_count () - 1 do
            if plugin:parameter_is_input (i) then
                local label = plugin:parameter_label (i)
                for _, p in ipairs (params) do
                    if p.name == label then
                        local _, t = plugin:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
                        controls[p.id] = { index = i, desc = t[2], scale = 1 / (rangeEnd[p.id] or 1) }
                    end
                end
            end
        end
    else
        local automatable = proc:to_automatable ()
        local propertyAutomation = 8 -- ARDOUR::PluginPropertyAutomation, not exported to Lua
        for urid = 1, 8192 do
            local ac = automatable:automation_control (Evoral.Parameter (propertyAutomation, 0, urid), false)
            if not ac:isnil () then
                for _, p in ipairs (params) do
                    if ac:name () == "property-" .. os.getenv ("KALMORA_LV2_URI") .. ":" .. p.id then
                        controls[p.id] = { control = ac, desc = ac:desc (), scale = 1 }
                    end
                end
            end
        end
    end
    for _, p in ipairs (params) do
        if controls[p.id] == nil then fail ("no control for " .. p.id) end
    end
    return controls
end

local function getValue (proc, c)
    if c.control then return c.control:get_value () end
    return ARDOUR.LuaAPI.get_processor_param (proc, c.index)
end

local function setValue (proc, c, value)
    if c.control then
        c.control:set_value (value, PBD.GroupControlDisposition.NoGroup)
    else
        if not ARDOUR.LuaAPI.set_processor_param (proc, c.index, value) then fail ("set_processor_param") end
    end
end

local function findPlugin (track)
    local i = 0
    while true do
        local proc = track:nth_plugin (i)
        if proc:isnil () then return nil end
        if proc:display_name ():find ("Kalmora") then return proc end
        i = i + 1
    end
end

local function renderTo (name)
    -- Let the plug-in and the tone settle, then export the session's master.
    ARDOUR.LuaAPI.usleep (1500000)
    local export = Session:simple_export ()
    if not export:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348") then fail ("export preset") end -- "WAV @ session-rate"
    export:set_name (name)
    export:set_folder (exportDir)
    export:set_range (0, rate * exportSeconds)
    if not export:check_outputs () then fail ("export outputs") end
    if not export:run_export () then fail ("export run") end
    local path = exportDir .. "/" .. name .. ".wav"
    result ("export", path)
    return path
end

-- The tremolo is there: the triangle at depth 0.6 swings the gain by the
-- square root of the depth (0.77, a little less after the smoothing and the
-- 10 ms windows), at a quarter note of 120 BPM (2 Hz), on both channels.
local function report (path)
    local env = envelopes (path)
    for ch = 1, 2 do
        local m = measure (env[ch])
        result (string.format ("depth.%d", ch), string.format ("%.4f", m.depth))
        result (string.format ("rate.%d", ch), string.format ("%.4f", m.rate))
        result (string.format ("level.%d", ch), string.format ("%.4f", m.level))
        if math.abs (m.depth - math.sqrt (0.6)) > 0.05 then fail ("modulation depth " .. m.depth) end
        if math.abs (m.rate - 2) > 0.05 then fail ("modulation rate " .. m.rate) end
        if m.level < 0.1 or m.level > 1 then fail ("output level " .. m.level) end
    end
    return env
end

if AudioEngine:set_backend ("None (Dummy)", "", "") == nil then fail ("no Dummy backend") end

local track, proc
if mode == "create" then
    if create_session (sessionDir, "kalmora", rate) == nil then fail ("create_session") end
    local tracks = Session:new_audio_track (2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
                                            ARDOUR.TrackMode.Normal, true, false)
    track = tracks:front ()

    -- A steady 1 kHz tone at -6 dBFS from Ardour's own generator feeds the plug-in.
    local tone = ARDOUR.LuaAPI.new_luaproc (Session, "SinGen")
    if tone:isnil () then fail ("no tone generator") end
    track:add_processor_by_index (tone, 0, nil, true)
    ARDOUR.LuaAPI.set_processor_param (tone, 0, 1000)
    ARDOUR.LuaAPI.set_processor_param (tone, 1, -6)

    local uid = format == "VST3" and os.getenv ("KALMORA_VST3_UID") or os.getenv ("KALMORA_LV2_URI")
    proc = ARDOUR.LuaAPI.new_plugin (Session, uid, format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2, "")
    if proc:isnil () then fail ("Ardour does not find the " .. format) end
    if track:add_processor_by_index (proc, 1, nil, true) ~= 0 then fail ("add plug-in") end
else
    if load_session (sessionDir, "kalmora") == nil then fail ("load_session") end
    track = Session:route_by_name (trackName)
    if track:isnil () then fail ("track missing") end
    proc = findPlugin (track)
    if proc == nil then fail ("plug-in missing from the reopened session") end
end

local controls = findControls (proc)

-- The one program is listed by its name (Ardour lists an LV2's programs as
-- presets; a VST3's single program it does not list at all).
if format == "LV2" then
    local preset = proc:to_insert ():plugin (0):preset_by_label ("Default")
    if preset == nil or not preset.valid then fail ("no preset \"Default\"") end
end

-- What the host knows of the steps: only whole steps for the waveform, a switch
-- for the bypass, everything else continuous.
for _, p in ipairs (params) do
    local d = controls[p.id].desc
    result ("desc." .. p.id, string.format ("lower=%g upper=%g toggled=%s integer=%s steps=%d",
                                            d.lower, d.upper, tostring (d.toggled), tostring (d.integer_step), d.rangesteps))
    local stepped
    if p.id == "bypass" then
        stepped = d.toggled
    elseif p.id == "lfo_wave" then
        -- VST3: eight steps of a normalised value; LV2: an integer from 0 to 7.
        stepped = not d.toggled and ((format == "VST3" and d.rangesteps == 8) or (format == "LV2" and d.integer_step and d.upper == 7))
    else
        stepped = not (d.toggled or d.integer_step or d.rangesteps > 1)
    end
    if not stepped then fail ("Ardour sees the steps of " .. p.id .. " wrongly") end
end

if mode == "automate" then
    local depth = controls.tp_depth
    local ac = depth.control or proc:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, depth.index), false)
    if ac:isnil () then fail ("no automation control for the depth") end
    local list = ac:alist ()
    local half = rate * exportSeconds // 2
    list:set_interpolation (Evoral.InterpolationStyle.Discrete) -- a step, not a ramp
    list:add (Temporal.timepos_t (0), 0, false, false)
    list:add (Temporal.timepos_t (half), 1, false, false)
    ac:set_automation_state (ARDOUR.AutoState.Play)
    if list:eval (Temporal.timepos_t (half - rate // 10)) ~= 0 or list:eval (Temporal.timepos_t (half + rate // 10)) ~= 1 then
        fail ("the depth automation is not a step")
    end

    local env = envelopes (renderTo ("automated"))
    for ch = 1, 2 do
        local first, second = {}, {}
        for i = 1, #env[ch] // 2 do first[i] = env[ch][i] end
        for i = #env[ch] // 2 + 1, #env[ch] do second[#second + 1] = env[ch][i] end
        local a, b = measure (first), measure (second)
        result (string.format ("automated.depth.%d", ch), string.format ("%.4f %.4f", a.depth, b.depth))
        if a.depth > 0.05 then fail ("depth automated to 0 still modulates: " .. a.depth) end
        if b.depth < 0.9 then fail ("depth automated to 1 modulates only " .. b.depth) end
    end
    close_session ()
    print ("DONE")
    return
end

if mode == "create" then
    for _, p in ipairs (params) do
        if p.set ~= nil then setValue (proc, controls[p.id], p.set * controls[p.id].scale) end
    end
end

-- The values Ardour shows. Ardour 7.3 keeps no values of LV2 properties in the
-- session and, headless, does not pick up the values the plug-in announces
-- after its state is restored (its property controls read 0 after reopening):
-- for the LV2 only what the test itself set is checked here, and the plug-in's
-- own values are checked through the state it saves and through its sound.
ARDOUR.LuaAPI.usleep (300000)
for _, p in ipairs (params) do
    local shown = getValue (proc, controls[p.id]) / controls[p.id].scale
    result ("value." .. p.id, string.format ("%.6f", shown))
    local expected = p.set or p.default
    local known = format == "VST3" or (mode == "create" and p.set ~= nil)
    if known and math.abs (shown - expected) > 1e-5 then
        fail (string.format ("Ardour shows %s as %g, not %g", p.id, shown, expected))
    end
end

local env = report (renderTo (mode == "create" and "created" or "reopened"))

-- The reopened session sounds as the saved one did: the LFO follows the song
-- position, so the two envelopes line up window by window.
-- JUCE's LV2 plug-in hears of the song position only in the blocks where the
-- host sends a position message (when the transport starts or jumps), so its
-- LFO phase can differ by a few host cycles between two renders: there the
-- envelopes are compared at the best offset within half an LFO cycle. The
-- VST3 is given the position with every block and must line up exactly.
if mode == "reopen" then
    local before = envelopes (exportDir .. "/created.wav")
    local maxLag = format == "LV2" and 25 or 0
    local best, bestLag = math.huge, 0
    for lag = -maxLag, maxLag do
        local worst = 0
        for ch = 1, 2 do
            if #before[ch] ~= #env[ch] then fail ("the two exports differ in length") end
            for i = 50, #env[ch] - maxLag do worst = math.max (worst, math.abs (env[ch][i + lag] - before[ch][i])) end
        end
        if worst < best then best, bestLag = worst, lag end
    end
    result ("envelope.difference", string.format ("%.5f", best))
    result ("envelope.lag", bestLag)
    if best > 0.01 then fail ("the reopened session sounds different") end
end

if mode == "create" then
    Session:save_state ("", false, false, false, false, false)
else
    -- A second snapshot of the reopened session: its plug-in state is compared
    -- with the first one.
    Session:save_state ("reopened", false, false, false, false, false)
end

close_session ()

-- The state the plug-in gave the session: every parameter as set, and after
-- the reopened session is saved again, the same state element.
local xml = savedStateXml (mode == "create" and "kalmora" or "reopened")
result ("state", xml)
for _, p in ipairs (params) do
    local v = tonumber (xml:match (" " .. p.id .. '="([^"]*)"'))
    if v == nil then fail ("state without " .. p.id) end
    v = v * (rangeEnd[p.id] or 1)
    result ("state." .. p.id, string.format ("%.6f", v))
    if math.abs (v - (p.set or p.default)) > 1e-5 then fail ("the saved state holds " .. p.id .. " = " .. v) end
end
if mode == "reopen" and xml ~= savedStateXml ("kalmora") then
    fail ("the reopened session saved another state")
end
print ("DONE")
