#!/usr/bin/env python3
"""Makes the sound file of every clip in assets/sounds/clips.json as assets/sounds/NAME.ogg.

Voice-overs (clips with words in assets/sounds/voices.json, or a name with "voice" in it, whose
words are then the name's own) are spoken by espeak-ng; music (a name with "music" in it) and
effects are shaped with sox. Each file plays for the clip's catalogue length. Clips that have a
file already are kept unless --all is given. The game does not need this script to build or
run; it needs espeak-ng and sox (apt-get install espeak-ng sox libsox-fmt-all).

    python3 scripts/make_sounds.py [--all] [NAME ...]
"""
import argparse
import hashlib
import json
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "assets" / "sounds"
RATE = "22050"

# A minor-key figure for the music, a bar of eight notes repeated with the bass below.
MELODY = ["A3", "C4", "E4", "A4", "G4", "E4", "D4", "C4"]
BASS = ["A1", "A1", "F1", "G1"]


def sox(*args):
    subprocess.run(["sox", "-R", *map(str, args)], check=True)


def fit(source, target, length):
    """Mono OGG of exactly `length` seconds: sped up when longer, padded when shorter."""
    spoken = float(subprocess.run(["soxi", "-D", str(source)], check=True,
                                  capture_output=True, text=True).stdout)
    effects = []
    if spoken > length:
        effects += ["tempo", f"{spoken / length:.4f}"]
    effects += ["pad", "0", f"{length}", "trim", "0", f"{length}"]
    target.parent.mkdir(parents=True, exist_ok=True)
    sox(source, "-r", RATE, "-c", "1", "-C", "0", target, *effects)


def words_of(name):
    base = name.split("/")[-1]
    base = re.sub(r"(?i)voice[s]?|vo_|_vo", " ", base)
    spaced = re.sub(r"([a-z])([A-Z])", r"\1 \2", base).replace("_", " ")
    return " ".join(spaced.split()) or "Go"


def voice(words, target, length, tmp):
    spoken = tmp / "voice.wav"
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", "165", "-w", str(spoken), words],
                   check=True)
    fit(spoken, target, length)


def music(target, length, tmp):
    notes = []
    for i, note in enumerate(MELODY):
        part = tmp / f"note{i}.wav"
        sox("-n", "-r", RATE, "-c", "1", part, "synth", "0.5", "pluck", note,
            "fade", "0", "0.5", "0.3", "vol", "0.5")
        notes.append(part)
    bar = tmp / "bar.wav"
    sox(*notes, bar)
    bars = max(1, int(length / 4) + 1)
    melody = tmp / "melody.wav"
    sox(bar, melody, "repeat", str(bars - 1))
    bass_parts = []
    for i in range(bars):
        part = tmp / f"bass{i}.wav"
        sox("-n", "-r", RATE, "-c", "1", part, "synth", "4", "sine", BASS[i % len(BASS)],
            "fade", "0.2", "4", "0.5", "vol", "0.35")
        bass_parts.append(part)
    bass = tmp / "bass.wav"
    sox(*bass_parts, bass)
    mixed = tmp / "music.wav"
    sox("-m", melody, bass, mixed, "reverb", "40", "fade", "0", f"{length}", "1")
    fit(mixed, target, length)


def effect(name, target, length, tmp):
    lower = name.lower()
    raw = tmp / "effect.wav"
    # The pitch of a plain blip comes from the name, so that different clips sound different.
    tone = 400 + int(hashlib.sha1(name.encode()).hexdigest(), 16) % 800
    if any(k in lower for k in ("click", "button", "tap")):
        args = ["synth", "0.04", "sine", "1400", "fade", "0", "0.04", "0.03"]
    elif any(k in lower for k in ("shot", "gun", "fire", "rifle", "pistol", "sniper")):
        args = ["synth", "0.25", "brownnoise", "lowpass", "2500", "fade", "0", "0.25", "0.22",
                "gain", "6"]
    elif any(k in lower for k in ("explo", "blast", "bomb", "boom", "grenade", "missile")):
        args = ["synth", f"{min(length, 2.5)}", "brownnoise", "lowpass", "400", "fade", "0",
                f"{min(length, 2.5)}", f"{min(length, 2.5) - 0.05}", "gain", "8"]
    elif any(k in lower for k in ("beep", "tick", "timer", "alarm")):
        args = ["synth", "0.12", "square", "880", "vol", "0.3", "fade", "0", "0.12", "0.02"]
    elif any(k in lower for k in ("hit", "hurt", "damage", "pain")):
        args = ["synth", "0.2", "sine", "180-60", "fade", "0", "0.2", "0.15"]
    elif any(k in lower for k in ("win", "complete", "reward", "coin", "success")):
        args = ["synth", "0.6", "pluck", "C5", "pluck", "E5", "fade", "0", "0.6", "0.4"]
    else:
        args = ["synth", f"{min(length, 0.3)}", "sine", f"{tone}", "fade", "0",
                f"{min(length, 0.3)}", f"{min(length, 0.3) * 0.8}"]
    sox("-n", "-r", RATE, "-c", "1", raw, *args)
    fit(raw, target, length)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--all", action="store_true", help="remake clips that have a file")
    parser.add_argument("names", nargs="*", help="only these clips")
    options = parser.parse_args()
    for tool in ("sox", "soxi", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install espeak-ng sox libsox-fmt-all")
    clips = json.loads((SOUNDS / "clips.json").read_text())["clips"]
    voices_file = SOUNDS / "voices.json"
    words = json.loads(voices_file.read_text())["voices"] if voices_file.exists() else {}
    unknown = set(options.names) - set(clips)
    if unknown:
        sys.exit("not in assets/sounds/clips.json: " + ", ".join(sorted(unknown)))
    with tempfile.TemporaryDirectory() as folder:
        tmp = Path(folder)
        for name, entry in sorted(clips.items()):
            if options.names and name not in options.names:
                continue
            target = SOUNDS / f"{name}.ogg"
            if target.exists() and not options.all and not options.names:
                continue
            length = float(entry["length"])
            if name in words or "voice" in name.lower():
                voice(words.get(name, words_of(name)), target, length, tmp)
            elif "music" in name.lower():
                music(target, length, tmp)
            else:
                effect(name, target, length, tmp)
            print(f"assets/sounds/{name}.ogg")


if __name__ == "__main__":
    main()
