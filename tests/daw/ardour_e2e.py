#!/usr/bin/env python3
"""End-to-end test of the built VST3 bundle in a real DAW.

Ardour's Lua session tool (ardourN-lua, "None (Dummy)" audio backend, VST3_PATH at the bundle's
folder) builds a session whose track plays a region of test tones into the plug-in. For every
scenario below it inserts a fresh plug-in instance, sets parameters through Ardour, and bounces
the track with processing (Ardour's offline render, so the dummy backend's real-time clock does
not matter); this script then checks the rendered audio. Standard library only.

Exit codes: 0 passed, 1 failed, 77 skipped (Ardour not installed and not running in CI).
"""

import argparse
import array
import glob
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import time

# --------------------------------------------------------------------------------------------
# Scenarios
#

SAMPLE_RATE = 48000
# Ardour bounces in blocks of 8192 samples, and the plug-in's smoothing ramps advance once per
# block: at 48 kHz up to 24 blocks for gains, mutes, the master pan's fade-in after construction
# and effect knobs, 38 blocks for a crossover move. Offline, steady state therefore comes only
# after about 6.5 s; the windows sit past that.
STOP = 7.5                   # the tone region ends here, so a tail can be checked
LENGTH = 8.0                 # seconds rendered through the plug-in
TONE_WINDOW = (6.9, 7.4)     # steady state, clear of the ramps and the look-ahead delay
TAIL_WINDOW = (7.55, 7.95)   # after the tones stopped, clear of the look-ahead delay


def gain(freq, lo=None, hi=None):
    """Output level of the input tone at freq relative to its input level, dB, every channel."""
    return ("gain", freq, lo, hi)


def harmonic(freq, k, lo=None, hi=None):
    """Level at k x freq relative to the output level at freq, dB, every channel."""
    return ("harmonic", (freq, k), lo, hi)


def tail(lo=None, hi=None):
    """RMS of the output after the tones stopped, dBFS, every channel."""
    return ("tail", None, lo, hi)


SCENARIOS = [
    # At centre the band (-0.09 dB) and master (+0.11 dB) pan laws leave the level 0.02 dB up.
    dict(name="defaults", tones=[(1000, -12)], params=[],
         checks=[gain(1000, -1, 1), harmonic(1000, 3, hi=-60), tail(hi=-80)]),
    # Master bypass leaves the audio untouched.
    dict(name="master-bypass", tones=[(1000, -12)], params=[("master_bypass", 1)],
         checks=[gain(1000, -0.2, 0.2), tail(hi=-80)]),
    # Default crossovers: 100 Hz lies in the low band; 5 kHz lies above the mid/high crossover
    # but close to it, so part of it is in the mid band and it may lose a few dB.
    dict(name="low-mid-muted", tones=[(100, -12), (5000, -12)],
         params=[("lowband_mute", 1), ("midband_mute", 1)],
         checks=[gain(100, hi=-30), gain(5000, -10, 1)]),
    # Crossovers at their extremes (low/mid at its top, mid/high at its bottom): 5 kHz is then
    # well inside the high band and must come through almost whole.
    dict(name="low-mid-muted-crossovers-moved", tones=[(100, -12), (5000, -12)],
         params=[("lowmid_freq", 1), ("midhigh_freq", 0), ("lowband_mute", 1), ("midband_mute", 1)],
         checks=[gain(100, hi=-30), gain(5000, -2, 1)]),
    # Master output at its bottom is -12 dB.
    dict(name="master-output-min", tones=[(1000, -12)], params=[("master_output", 0)],
         checks=[gain(1000, -13, -11)]),
    # OverDrive in the master slot, full drive, all wet, volume 1: strong odd harmonics.
    dict(name="master-overdrive", tones=[(1000, -12)],
         params=[("masterfx_type", 17), ("masterfx_knob2", 1), ("masterfx_knob4", 1), ("masterfx_knob5", 1)],
         checks=[harmonic(1000, 3, lo=-30)]),
    # Delay in the master slot, 0.17 s free time, delayed level 1: an echo after the tones stop.
    dict(name="master-delay", tones=[(1000, -12)],
         params=[("masterfx_type", 1), ("masterfx_knob1", 0.5), ("masterfx_knob4", 0.5), ("masterfx_knob5", 1)],
         checks=[tail(lo=-40)]),
]

# The parameters the scenarios use: ID -> (row = the plug-in's parameter index, the name a host
# shows, the top of its plain range; every range starts at 0).
PARAMS = {
    "lowband_mute": (5, "LowBand Mute", 1),
    "midband_mute": (68, "MidBand Mute", 1),
    "masterfx_type": (189, "Master FX Type", 28),
    "masterfx_knob1": (191, "Master FX Knob1", 1),
    "masterfx_knob2": (192, "Master FX Knob2", 1),
    "masterfx_knob4": (194, "Master FX Knob4", 1),
    "masterfx_knob5": (195, "Master FX Knob5", 1),
    "master_output": (208, "Master Output", 1),
    "master_bypass": (212, "Master Bypass", 1),
    "lowmid_freq": (213, "Low/Mid Freq", 1),
    "midhigh_freq": (214, "Mid/High Freq", 1),
}

PLUGIN_NAME = "VELK-VORNIX"
HERE = os.path.dirname(os.path.abspath(__file__))


# --------------------------------------------------------------------------------------------
# Audio analysis

def read_wav(path):
    """Mono or multichannel WAV (32-bit float or 16/24/32-bit PCM) -> (rate, [channel samples])."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAV file")
    pos, fmt, frames = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == 0xFFFE and len(body) >= 26:   # extensible: the real tag opens the sub-format
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]
        elif cid == b"data":
            frames = body
        pos += 8 + size + (size & 1)
    if fmt is None or frames is None:
        raise ValueError("WAV without fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag == 3 and bits == 32:
        samples = array.array("f")
        samples.frombytes(frames[:len(frames) // 4 * 4])
    elif tag == 1 and bits in (16, 24, 32):
        width = bits // 8
        scale = float(1 << (bits - 1))
        samples = [int.from_bytes(frames[i:i + width], "little", signed=True) / scale
                   for i in range(0, len(frames) - width + 1, width)]
    else:
        raise ValueError("unsupported WAV format tag %d, %d bits" % (tag, bits))
    return rate, [samples[c::channels] for c in range(channels)]


def read_channels(paths):
    """Ardour keeps one mono file per channel of a region."""
    rate, channels = None, []
    for path in paths:
        r, chans = read_wav(path)
        if rate not in (None, r):
            raise ValueError("channel files disagree on the sample rate")
        rate = r
        channels += chans
    return rate, channels


def db(x):
    return 20.0 * math.log10(max(x, 1e-15))


def tone_amplitude(x, freq, rate):
    """Peak amplitude of the component at freq: Hann-windowed Goertzel."""
    n = len(x)
    coeff = 2.0 * math.cos(2.0 * math.pi * freq / rate)
    s1 = s2 = 0.0
    wsum = 0.0
    for i, v in enumerate(x):
        w = 0.5 - 0.5 * math.cos(2.0 * math.pi * i / n)
        wsum += w
        s0 = v * w + coeff * s1 - s2
        s2, s1 = s1, s0
    power = s1 * s1 + s2 * s2 - coeff * s1 * s2
    return 2.0 * math.sqrt(max(power, 0.0)) / wsum


def tone_db(x, freq, rate):
    return db(tone_amplitude(window(x, TONE_WINDOW, rate), freq, rate))


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if len(x) else 0.0


def window(x, span, rate):
    return x[int(span[0] * rate):int(span[1] * rate)]


def measure(check, inp, out, rate):
    """One check on one channel: inp and out are that channel's input and output samples."""
    kind, arg = check[0], check[1]
    if kind == "gain":
        return tone_db(out, arg, rate) - tone_db(inp, arg, rate)
    if kind == "harmonic":
        freq, k = arg
        return tone_db(out, k * freq, rate) - tone_db(out, freq, rate)
    if kind == "tail":
        return db(rms(window(out, TAIL_WINDOW, rate)))
    raise ValueError(kind)


def describe(check):
    kind, arg, lo, hi = check
    what = {"gain": lambda: "gain at %g Hz" % arg,
            "harmonic": lambda: "harmonic %d of %g Hz (re fundamental)" % (arg[1], arg[0]),
            "tail": lambda: "tail RMS"}[kind]()
    bounds = ("in [%g, %g]" % (lo, hi) if lo is not None and hi is not None
              else ">= %g" % lo if lo is not None else "<= %g" % hi)
    return "%s %s dB" % (what, bounds)


# --------------------------------------------------------------------------------------------
# Running Ardour

def find_ardour():
    """The newest ardourN-lua on PATH, with its VST3 scanner and library folder."""
    found = []
    for d in os.environ.get("PATH", "").split(os.pathsep):
        for p in glob.glob(os.path.join(d, "ardour*-lua")):
            m = re.fullmatch(r"ardour(\d+)-lua", os.path.basename(p))
            if m and os.access(p, os.X_OK):
                found.append((int(m.group(1)), p))
    for version, lua in sorted(set(found), reverse=True):
        libdir = "/usr/lib/ardour%d" % version
        scanner = os.path.join(libdir, "ardour-vst3-scanner")
        if os.access(scanner, os.X_OK):
            return lua, scanner, libdir
    return None


def lua_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_plan(path, session_dir):
    lines = ["return {",
             "  plugin = %s," % lua_string(PLUGIN_NAME),
             "  session_dir = %s," % lua_string(session_dir),
             "  session_name = \"velk-e2e\",",
             "  rate = %d," % SAMPLE_RATE,
             "  length = %d," % round(LENGTH * SAMPLE_RATE),
             "  scenarios = {"]
    for sc in SCENARIOS:
        tones = ", ".join("{ %r, %r }" % (float(f), float(l)) for f, l in sc["tones"])
        params = ", ".join("{ %s, %r }" % (lua_string(PARAMS[pid][1]), value / PARAMS[pid][2])
                           for pid, value in sc["params"])
        lines.append("    { name = %s, tone_samples = %d, tones = { %s }, params = { %s } },"
                     % (lua_string(sc["name"]), round(STOP * SAMPLE_RATE), tones, params))
    lines += ["  },", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def run(cmd, env, timeout, log):
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=timeout)
        out, code = proc.stdout.decode("utf-8", "replace"), proc.returncode
    except subprocess.TimeoutExpired as e:
        out, code = (e.stdout or b"").decode("utf-8", "replace") + "\n[timed out]\n", None
    with open(log, "w") as f:
        f.write(out)
    return out, code, time.monotonic() - start


def check_scenario(sc, files, failures):
    """Prints the scenario's results and adds its failures."""
    name = sc["name"]
    try:
        rate, inp = read_channels(files.get(("input", name), []))
        out_rate, out = read_channels(files.get(("output", name), []))
    except (OSError, ValueError) as e:
        failures.append("%s: no usable audio from Ardour (%s)" % (name, e))
        print("  FAIL audio: %s" % e)
        return

    frames = round(LENGTH * SAMPLE_RATE)
    problems = []
    if (rate, out_rate) != (SAMPLE_RATE, SAMPLE_RATE) or len(inp) != 2 or len(out) != 2 \
            or any(len(c) != frames for c in out):
        problems.append("rendered audio is %s Hz, %d channels, %s frames; expected %d Hz, 2, %d"
                        % (out_rate, len(out), [len(c) for c in out], SAMPLE_RATE, frames))
    elif not all(math.isfinite(v) for c in out for v in c):
        problems.append("output holds NaN or Inf")
    else:
        # The harness itself: the tones went in at the planned levels.
        for freq, level in sc["tones"]:
            got = [tone_db(c, freq, rate) for c in inp]
            if any(abs(g - level) > 0.05 for g in got):
                problems.append("input tone %g Hz is at %s dBFS, planned %g" % (freq, got, level))
    for p in problems:
        failures.append("%s: %s" % (name, p))
        print("  FAIL " + p)
    if problems:
        return

    for check in sc["checks"]:
        values = [measure(check, i, o, rate) for i, o in zip(inp, out)]
        lo, hi = check[2], check[3]
        ok = all((lo is None or v >= lo) and (hi is None or v <= hi) for v in values)
        shown = ", ".join("%.2f" % v for v in values)
        if ok:
            print("  ok   %s: L/R %s" % (describe(check), shown))
        else:
            print("  FAIL %s: L/R %s" % (describe(check), shown))
            failures.append("%s: %s, measured %s" % (name, describe(check), shown))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bundle", required=True, help="path of VELK-VORNIX.vst3")
    ap.add_argument("--work", required=True, help="folder for the session and logs (wiped first)")
    args = ap.parse_args()

    in_ci = os.environ.get("CI", "").lower() in ("1", "true", "yes")
    ardour = find_ardour()
    if ardour is None:
        msg = "Ardour's Lua session tool (ardourN-lua, Debian package 'ardour') is not installed"
        if in_ci:
            print("FAIL: " + msg + "; scripts/deps.sh test installs it")
            return 1
        print("SKIPPED: " + msg + "; scripts/deps.sh test installs it")
        return 77
    lua_tool, scanner, libdir = ardour

    bundle = os.path.abspath(args.bundle)
    if not os.path.isdir(bundle):
        print("FAIL: no VST3 bundle at " + bundle)
        return 1

    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    home = os.path.join(work, "home")
    # Ardour finds Lua DSP scripts in its user configuration folder.
    shutil.copytree(os.path.join(HERE, "ardour", "scripts"),
                    os.path.join(home, ".config", os.path.basename(libdir), "scripts"))
    plan = os.path.join(work, "plan.lua")
    write_plan(plan, os.path.join(work, "session"))

    env = dict(os.environ, HOME=home, VST3_PATH=os.path.dirname(bundle))
    for var in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
        env.pop(var, None)

    # Ardour trusts a cache entry only when it is newer than the module in whole seconds, so a
    # bundle linked in the same second as the scan would be left out: scan in a later second.
    modules = glob.glob(os.path.join(bundle, "Contents", "*", "*.so"))
    if modules:
        wait = math.floor(max(os.path.getmtime(m) for m in modules)) + 1.05 - time.time()
        if wait > 0:
            time.sleep(wait)

    # Ardour reads its VST3 cache at start; its scanner writes the cache entry, as the DAW's own
    # plug-in scan does.
    out, code, _ = run([scanner, "-f", "-q", bundle], dict(env, LD_LIBRARY_PATH=libdir), 120,
                       os.path.join(work, "scan.log"))
    if code != 0 or not glob.glob(os.path.join(home, ".cache", "*", "vst", "*.v3i")):
        print(out)
        print("FAIL: Ardour's VST3 scanner did not index the bundle (exit %s)" % code)
        return 1

    version = subprocess.run([lua_tool, "--version"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             env=env).stdout.decode("utf-8", "replace").strip().splitlines()
    print("Host: %s (%s), dummy backend, %d Hz" % (lua_tool, version[0] if version else "?", SAMPLE_RATE))

    log = os.path.join(work, "ardour.log")
    out, code, seconds = run([lua_tool, os.path.join(HERE, "ardour", "session.lua"), plan], env, 300, log)
    print("Ardour session with %d plug-in renders: %.1f s (log: %s)" % (len(SCENARIOS), seconds, log))
    marks = [line.split(" ", 2)[1:] for line in out.splitlines() if line.startswith("VELK-E2E ")]
    errors = [m[1] for m in marks if m[0] == "error" and len(m) > 1]
    if errors or ["done"] not in marks or code != 0:
        print(out[-6000:])
        print("FAIL: the Ardour session script did not finish: "
              + (errors[0] if errors else "exit %s" % ("timeout" if code is None else code)))
        return 1

    failures = []

    # How Ardour numbers the plug-in's controls: in the plug-in's own parameter order.
    controls, files = {}, {}
    for m in marks:
        if m[0] == "control":
            index, label = m[1].split(" ", 1)
            controls[label] = int(index)
        elif m[0] in ("input", "output"):
            name, channel, path = m[1].split(" ", 2)
            files.setdefault((m[0], name), []).append((int(channel), path))
    files = {k: [p for _, p in sorted(v)] for k, v in files.items()}
    for pid, (row, name, _) in sorted(PARAMS.items(), key=lambda kv: kv[1][0]):
        if controls.get(name) != row:
            failures.append("Ardour shows '%s' (%s) as control %s, expected %d"
                            % (name, pid, controls.get(name), row))
    print("Ardour lists %d controls; the %d parameters used here sit at their own indexes: %s"
          % (len(controls), len(PARAMS), "no" if failures else "yes"))

    for sc in SCENARIOS:
        print("\n[%s]" % sc["name"])
        check_scenario(sc, files, failures)

    print("\n%d scenarios checked" % len(SCENARIOS))
    if failures:
        print("\nFAILED:\n  " + "\n  ".join(failures))
        return 1
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
