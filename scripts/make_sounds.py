#!/usr/bin/env python3
"""Makes the sound file of every clip in assets/sounds/clips.json as assets/sounds/NAME.ogg.

Voice-overs (clips with words in assets/sounds/voices.json) are spoken by espeak-ng; music and
effects are shaped with sox from the recipes below, one per clip, so that no two events sound
alike. Each file plays for the clip's catalogue length. Clips that have a file already are kept
unless --all is given or they are named. The game does not need this script to build or run; it
needs espeak-ng and sox (apt-get install espeak-ng sox libsox-fmt-all).

    python3 scripts/make_sounds.py [--all] [NAME ...]
"""
import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "assets" / "sounds"
RATE = "22050"


def sox(*args):
    subprocess.run(["sox", "-R", *map(str, args)], check=True)


def fit(source, target, length, level):
    """Mono OGG of exactly `length` seconds, peaking at `level` dB: sped up when longer, padded
    when shorter."""
    spoken = float(subprocess.run(["soxi", "-D", str(source)], check=True,
                                  capture_output=True, text=True).stdout)
    effects = []
    if spoken > length:
        effects += ["tempo", f"{spoken / length:.4f}"]
    effects += ["pad", "0", f"{length}", "trim", "0", f"{length}", "norm", f"{level}"]
    target.parent.mkdir(parents=True, exist_ok=True)
    sox(source, "-r", RATE, "-c", "1", "-C", "3", target, *effects)


class Parts:
    """Temporary WAV pieces of one clip, mixed or joined into the clip's sound."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.count = 0

    def new(self):
        self.count += 1
        return self.tmp / f"part{self.count}.wav"

    def synth(self, seconds, *args):
        out = self.new()
        sox("-n", "-r", RATE, "-c", "1", out, "synth", f"{seconds}", *args)
        return out

    def mix(self, *parts, effects=()):
        out = self.new()
        sox("-m", *parts, out, *effects) if len(parts) > 1 else sox(parts[0], out, *effects)
        return out

    def join(self, *parts, effects=()):
        out = self.new()
        sox(*parts, out, *effects)
        return out

    def silence(self, seconds):
        return self.synth(seconds, "sine", "100", "vol", "0")

    def speak(self, words, voice="en-us", speed=165, pitch=50, effects=()):
        spoken = self.new()
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w",
                        str(spoken), words], check=True)
        out = self.new()
        sox(spoken, "-r", RATE, "-c", "1", out, *effects)
        return out


# Gunshots: a noise crack through a band of its own and a low thump, each with its own decay.
def gunshot(p, crack_low, crack_high, thump_hz, length, tail=0.0, gain=0, extra=()):
    crack = p.synth(length, "whitenoise", "sinc", f"{crack_low}-{crack_high}", "fade", "l", "0",
                    f"{length}", f"{length * 0.97}")
    thump = p.synth(length, "sine", f"{thump_hz}-{thump_hz / 3:.0f}", "fade", "l", "0",
                    f"{length}", f"{length * 0.95}", "vol", "0.8")
    effects = ["overdrive", "8", "gain", f"{gain}", *extra]
    if tail:
        effects += ["reverb", f"{tail}"]
    return p.mix(crack, thump, effects=effects)


def tick(p, hz, seconds=0.02, noise="whitenoise"):
    return p.mix(p.synth(seconds, noise, "highpass", f"{hz}", "fade", "l", "0", f"{seconds}",
                         f"{seconds * 0.9}"),
                 p.synth(seconds, "square", f"{hz / 2}", "fade", "l", "0", f"{seconds}",
                         f"{seconds * 0.9}", "vol", "0.3"))


def ring(p, freqs, seconds, strike=0.02):
    tones = [p.synth(seconds, "sine", f"{f}", "fade", "l", "0", f"{seconds}", f"{seconds * 0.98}",
                     "vol", f"{0.6 / (i + 1)}") for i, f in enumerate(freqs)]
    hit = p.synth(strike, "whitenoise", "highpass", "1500", "fade", "l", "0", f"{strike}",
                  f"{strike * 0.9}")
    return p.mix(hit, *tones)


def footstep(p, lowpass, ring_hz=None):
    step = p.synth(0.12, "brownnoise", "lowpass", f"{lowpass}", "fade", "l", "0.005", "0.12",
                   "0.1", "gain", "6")
    scuff = p.synth(0.08, "pinknoise", "bandpass", "3000", "1000h", "fade", "l", "0", "0.08",
                    "0.07", "vol", "0.3")
    parts = [step, p.join(p.silence(0.04), scuff)]
    if ring_hz:
        parts.append(ring(p, [ring_hz, ring_hz * 1.51], 0.3))
    return p.mix(*parts)


def soft_footstep(p, hiss_hz, band_hz, length):
    """A step into loose ground: a muffled thud under a longer crunch of grains."""
    thud = p.synth(0.09, "brownnoise", "lowpass", "500", "fade", "l", "0.005", "0.09", "0.08",
                   "gain", "3")
    crunch = p.synth(length, "whitenoise", "bandpass", f"{hiss_hz}", f"{band_hz}h", "tremolo",
                     "55", "60", "fade", "l", "0.02", f"{length}", f"{length * 0.7}", "vol", "0.45")
    return p.mix(thud, p.join(p.silence(0.01), crunch))


def melody_music(p, notes, bass, beat, instrument, length, tempo_reverb):
    bar_notes = [p.synth(beat, instrument, n, "fade", "0", f"{beat}", f"{beat * 0.6}", "vol",
                         "0.5") for n in notes]
    bar = p.join(*bar_notes)
    bar_seconds = beat * len(notes)
    bars = max(1, int(length / bar_seconds) + 1)
    melody = p.join(bar, effects=("repeat", str(bars - 1)))
    bass_parts = [p.synth(bar_seconds, "sine", bass[i % len(bass)], "fade", "0.2",
                          f"{bar_seconds}", "0.5", "vol", "0.35") for i in range(bars)]
    drum = p.join(p.synth(0.12, "sine", "120-40", "fade", "l", "0", "0.12", "0.1"),
                  p.silence(beat * 2 - 0.12))
    drums = p.join(drum, effects=("repeat", str(int(bars * len(notes) / 2) - 1), "vol", "0.6"))
    return p.mix(melody, p.join(*bass_parts), drums,
                 effects=("reverb", f"{tempo_reverb}", "fade", "0", f"{length}", "1.5"))


# Ambient beds: a mission's setting under the action, looping without a seam. The bed is made
# `fade` seconds longer than its loop; that overflow is faded out over the loop's first seconds
# while the loop fades in under it, so the last sample runs on into the first.
def ambient_loop(p, length, layers, fade=2.0):
    bed = p.mix(*[layer(length + fade) for layer in layers]) if len(layers) > 1 else \
        layers[0](length + fade)
    body = p.mix(bed, effects=("trim", "0", f"{length}", "fade", "q", f"{fade}"))
    tail = p.mix(bed, effects=("trim", f"{length}", f"{fade}", "fade", "q", "0", f"{fade}",
                               f"{fade}", "pad", "0", f"{length - fade}"))
    return p.mix(body, tail, effects=("gain", "3"))


def wind(p, seconds, low, high, swell, depth=50, kind="pinknoise", vol=1.0):
    """Noise through a band, swelling and dropping `swell` times a second."""
    return p.synth(seconds, kind, "sinc", f"{low}-{high}", "tremolo", f"{swell}", f"{depth}",
                   "vol", f"{vol}")


def howl(p, seconds, hz, swell, vol):
    """A narrow whistle of wind round a corner."""
    return p.synth(seconds, "whitenoise", "bandpass", f"{hz}", "12h", "tremolo", f"{swell}",
                   "90", "vol", f"{vol}")


def hum(p, seconds, hz, vol):
    return p.synth(seconds, "sine", f"{hz}", "sine", "mix", f"{hz * 2}", "vol", f"{vol}")


def alarm(p, high, low, seconds, times):
    half = seconds / 2
    pair = p.join(p.synth(half, "square", f"{high}", "vol", "0.3"),
                  p.synth(half, "square", f"{low}", "vol", "0.3"))
    return p.join(pair, effects=("repeat", str(times - 1)))


RECIPES = {
    # The player's weapons, one voice each.
    "Shot_Pistol": lambda p, n: gunshot(p, 800, 6000, 180, 0.35, tail=20),
    "Shot_Rapture": lambda p, n: gunshot(p, 1200, 8000, 140, 0.3, tail=10,
                                         extra=("flanger", "0", "2")),
    "Shot_M16": lambda p, n: gunshot(p, 1500, 9000, 160, 0.28, tail=15, extra=("treble", "4")),
    "Shot_ShotGun": lambda p, n: gunshot(p, 300, 4000, 90, 0.7, tail=50, gain=3),
    "Shot_Grenade": lambda p, n: p.join(
        tick(p, 3000, 0.03),
        p.synth(0.5, "pinknoise", "bandpass", "800", "400h", "fade", "h", "0.2", "0.5", "0.25",
                "vol", "0.5")),
    "Shot_A400": lambda p, n: gunshot(p, 500, 5000, 70, 0.6, tail=60, gain=2, extra=("bass", "6")),
    "Shot_MP44": lambda p, n: gunshot(p, 1000, 6500, 120, 0.25, tail=5, extra=("phaser",)),
    "Shot_Silencer": lambda p, n: p.mix(
        p.synth(0.18, "brownnoise", "lowpass", "900", "fade", "l", "0", "0.18", "0.16"),
        p.synth(0.18, "sine", "260-90", "fade", "l", "0", "0.18", "0.17", "vol", "0.6")),
    "Weapon_Reload": lambda p, n: p.join(
        tick(p, 2500, 0.04), p.silence(0.35), p.synth(0.2, "pinknoise", "bandpass", "1200",
                                                      "600h", "fade", "0.05", "0.2", "0.1",
                                                      "vol", "0.4"),
        p.silence(0.3), tick(p, 1800, 0.05), p.silence(0.15), tick(p, 3500, 0.03)),
    "Weapon_DryFire": lambda p, n: tick(p, 4500, 0.015),
    "Weapon_Switch": lambda p, n: p.join(
        p.synth(0.15, "pinknoise", "bandpass", "2000", "1500h", "fade", "0.05", "0.15", "0.08",
                "vol", "0.4"), tick(p, 2200, 0.03)),
    # Steps and hits.
    "Footstep_Concrete": lambda p, n: footstep(p, 900),
    "Footstep_Metal": lambda p, n: footstep(p, 1600, ring_hz=640),
    "Footstep_Sand": lambda p, n: soft_footstep(p, 2600, 1400, 0.22),
    "Footstep_Snow": lambda p, n: soft_footstep(p, 4200, 2200, 0.26),
    "Impact_Wall": lambda p, n: p.mix(
        p.synth(0.15, "whitenoise", "bandpass", "1800", "1200h", "fade", "l", "0", "0.15",
                "0.14"),
        p.join(p.silence(0.02), p.synth(0.12, "brownnoise", "lowpass", "600", "fade", "l", "0",
                                        "0.12", "0.11", "vol", "0.6"))),
    "Impact_Metal": lambda p, n: p.mix(
        ring(p, [2300, 3450, 5200], 0.4),
        p.synth(0.4, "sine", "3000-1200", "fade", "l", "0", "0.4", "0.38", "vol", "0.25")),
    "Impact_Body": lambda p, n: p.mix(
        p.synth(0.2, "sine", "110-45", "fade", "l", "0", "0.2", "0.18"),
        p.synth(0.12, "brownnoise", "lowpass", "400", "fade", "l", "0", "0.12", "0.1", "gain",
                "4")),
    "EnemyFire": lambda p, n: gunshot(p, 600, 4500, 130, 0.3, tail=30, extra=("lowpass", "3500")),
    "EnemyRocket": lambda p, n: p.mix(
        p.synth(1.0, "pinknoise", "bandpass", "600", "500h", "fade", "0.05", "1.0", "0.6"),
        p.synth(1.0, "sawtooth", "90-60", "fade", "0.05", "1.0", "0.6", "vol", "0.3")),
    "PlayerHurt": lambda p, n: p.mix(
        p.synth(0.25, "sine", "80-40", "fade", "l", "0", "0.25", "0.22", "vol", "0.9"),
        p.speak("uh!", "en-us", 200, 25, effects=("lowpass", "2500"))),
    # The bomb.
    "BombBeep": lambda p, n: p.synth(0.09, "sine", "2100", "sine", "mix", "4200", "fade", "0",
                                     "0.09", "0.01"),
    "Explosion": lambda p, n: p.mix(
        p.synth(2.8, "brownnoise", "lowpass", "350", "fade", "l", "0", "2.8", "2.7", "gain",
                "10"),
        p.synth(0.4, "whitenoise", "lowpass", "3000", "fade", "l", "0", "0.4", "0.38"),
        p.synth(1.2, "sine", "60-25", "fade", "l", "0", "1.2", "1.1"),
        effects=("overdrive", "15", "reverb", "70")),
    "MissileBlast": lambda p, n: p.mix(
        p.synth(1.5, "brownnoise", "lowpass", "700", "fade", "l", "0", "1.5", "1.45", "gain",
                "8"),
        p.synth(0.25, "whitenoise", "highpass", "800", "fade", "l", "0", "0.25", "0.24"),
        effects=("overdrive", "10", "reverb", "40")),
    # The interface.
    "ButtonClick": lambda p, n: p.synth(0.04, "sine", "1400", "fade", "0", "0.04", "0.03"),
    "UI_Hover": lambda p, n: p.synth(0.05, "sine", "950", "fade", "h", "0.01", "0.05", "0.03",
                                     "vol", "0.4"),
    "UI_Back": lambda p, n: p.join(
        p.synth(0.06, "sine", "780", "fade", "0", "0.06", "0.02"),
        p.synth(0.08, "sine", "520", "fade", "0", "0.08", "0.05")),
    "ButtonBullet": lambda p, n: p.join(
        gunshot(p, 1000, 7000, 150, 0.15),
        p.synth(0.25, "sine", "2400-700", "fade", "l", "0", "0.25", "0.22", "vol", "0.35")),
    # Music: the newer menu's in A minor, the legacy menu's slower in D minor on another voice.
    "MenuMusic": lambda p, n: melody_music(
        p, ["A3", "C4", "E4", "A4", "G4", "E4", "D4", "C4"], ["A1", "A1", "F1", "G1"], 0.5,
        "pluck", 95.0, 40),
    "LegacyMenuMusic": lambda p, n: melody_music(
        p, ["D4", "F4", "A4", "F4", "C4", "E4", "G4", "E4"], ["D2", "A1", "C2", "A1"], 0.625,
        "triangle", 80.0, 60),
    # What the player does: a medikit, the defuse gauge, the daily reward, the store's answer.
    "Medikit_Use": lambda p, n: p.join(
        p.synth(0.18, "pinknoise", "bandpass", "2500", "2000h", "tremolo", "40", "90", "fade",
                "0.01", "0.18", "0.05", "vol", "0.5"),
        p.mix(p.synth(0.6, "sine", "660", "fade", "0.01", "0.6", "0.4", "vol", "0.5"),
              p.join(p.silence(0.12), p.synth(0.48, "sine", "990", "fade", "0.01", "0.48",
                                              "0.35", "vol", "0.5")))),
    "Defuse_Tick": lambda p, n: p.mix(
        p.synth(0.05, "triangle", "3100", "fade", "l", "0", "0.05", "0.045", "vol", "0.5"),
        p.synth(0.01, "whitenoise", "highpass", "4000", "fade", "l", "0", "0.01", "0.009")),
    "Reward_Claim": lambda p, n: p.join(*[
        ring(p, [f, f * 2.76], 0.16 if i < 3 else 0.7, 0.01)
        for i, f in enumerate([1046, 1318, 1568, 2093])]),
    "Purchase_Done": lambda p, n: p.join(
        p.synth(0.12, "brownnoise", "lowpass", "1500", "fade", "0", "0.12", "0.05", "vol", "0.6"),
        ring(p, [1760, 2637, 3520], 0.75, 0.015)),
    "Purchase_Refused": lambda p, n: p.join(
        p.synth(0.18, "square", "165", "vol", "0.4", "lowpass", "1200", "fade", "0.005", "0.18",
                "0.02"),
        p.silence(0.06),
        p.synth(0.22, "square", "123", "vol", "0.4", "lowpass", "1200", "fade", "0.005", "0.22",
                "0.04")),
    # The firing range's dummies: a target falling; a hostage hit, the range's buzzer.
    "Target_Down": lambda p, n: p.mix(
        ring(p, [780, 1190], 0.25, 0.01),
        p.join(p.silence(0.18), p.synth(0.3, "brownnoise", "lowpass", "500", "fade", "l", "0",
                                        "0.3", "0.28", "gain", "2"))),
    "Hostage_Hit": lambda p, n: p.mix(
        p.synth(0.6, "sawtooth", "110", "sawtooth", "mix", "117", "vol", "0.5", "lowpass", "2500",
                "fade", "0.01", "0.6", "0.08"),
        p.synth(0.2, "sine", "100-45", "fade", "l", "0", "0.2", "0.18")),
    # Now and then, far off in a mission's scene (AmbientCalls): heard through distance, so dull.
    "Far_Dog": lambda p, n: p.join(*[
        p.mix(p.synth(0.13, "sawtooth", "430-250", "bandpass", "900", "600h", "fade", "0.01",
                      "0.13", "0.06"),
              p.synth(0.13, "pinknoise", "bandpass", "1200", "800h", "fade", "0.005", "0.13",
                      "0.08", "vol", "0.4"), effects=("overdrive", "6"))
        if i % 2 == 0 else p.silence(gap) for i, gap in enumerate([0, 0.22, 0, 0.5, 0])],
        effects=("lowpass", "1800", "reverb", "60")),
    "Far_Siren": lambda p, n: p.join(
        *[p.synth(1.1, "sine", sweep, "vol", "0.3") for sweep in ("620-1020", "1020-620") * 2],
        effects=("lowpass", "1800", "reverb", "70", "fade", "q", "1.2", "4.4", "1.5")),
    "Wind_Gust": lambda p, n: p.mix(
        p.synth(3.5, "pinknoise", "bandpass", "450", "350h", "tremolo", "0.6", "40"),
        p.synth(3.5, "brownnoise", "lowpass", "300", "vol", "0.6"),
        effects=("fade", "q", "1.3", "3.5", "1.8")),
    "Far_ShipHorn": lambda p, n: p.join(
        p.mix(p.synth(2.6, "sawtooth", "98", "vol", "0.5"),
              p.synth(2.6, "sawtooth", "147", "vol", "0.35"),
              effects=("lowpass", "700", "fade", "0.3", "2.6", "0.6")),
        p.silence(1.4), effects=("reverb", "90")),
    "Far_JetPass": lambda p, n: p.mix(
        p.synth(6.0, "brownnoise", "lowpass", "900", "highpass", "80"),
        p.synth(6.0, "pinknoise", "bandpass", "1500", "1000h", "vol", "0.3"),
        p.synth(6.0, "sine", "2900-2500", "vol", "0.04"),
        effects=("fade", "q", "2.5", "6.0", "2.8")),
    # Each mission scene's bed, quiet under the fight.
    "Ambience_Yard": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: wind(p, s, 60, 500, 0.11, 45, "brownnoise"),
        lambda s: wind(p, s, 400, 1400, 0.07, 70, vol=0.25),
        lambda s: howl(p, s, 820, 0.13, 0.5)]),
    "Ambience_Docks": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: wind(p, s, 40, 320, 0.125, 70, "brownnoise"),
        lambda s: wind(p, s, 900, 3000, 0.125, 85, vol=0.3),
        lambda s: p.synth(s, "sine", "58", "tremolo", "0.05", "100", "vol", "0.08")]),
    "Ambience_Desert": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: wind(p, s, 900, 4200, 0.09, 60, vol=0.6),
        lambda s: wind(p, s, 50, 260, 0.06, 40, "brownnoise", vol=0.7),
        lambda s: howl(p, s, 1350, 0.17, 0.35)]),
    "Ambience_City": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: wind(p, s, 40, 220, 0.05, 30, "brownnoise"),
        lambda s: wind(p, s, 200, 900, 0.15, 40, vol=0.35),
        lambda s: wind(p, s, 2500, 6000, 3.0, 30, "whitenoise", vol=0.06),
        lambda s: p.synth(s, "sawtooth", "92", "lowpass", "300", "tremolo", "0.1", "80",
                          "vol", "0.05")]),
    "Ambience_Snow": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: wind(p, s, 80, 700, 0.08, 65, "brownnoise"),
        lambda s: howl(p, s, 520, 0.1, 0.9),
        lambda s: howl(p, s, 690, 0.145, 0.7),
        lambda s: wind(p, s, 2500, 6000, 0.2, 60, "pinknoise", vol=0.015)]),
    "Ambience_Refinery": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: hum(p, s, 60, 0.25),
        lambda s: wind(p, s, 40, 180, 0.3, 25, "brownnoise"),
        lambda s: wind(p, s, 250, 600, 0.5, 20, vol=0.3),
        lambda s: wind(p, s, 3500, 8000, 0.04, 50, "whitenoise", vol=0.05)]),
    "Ambience_Airfield": lambda p, n: ambient_loop(p, 20.0, [
        lambda s: wind(p, s, 60, 450, 0.06, 50, "brownnoise"),
        lambda s: p.synth(s, "sine", "3150", "sine", "mix", "4725", "tremolo", "0.05", "60",
                          "vol", "0.02"),
        lambda s: wind(p, s, 300, 1200, 0.035, 80, vol=0.35)]),
    "test/audio_Click": lambda p, n: p.synth(0.05, "square", "1800", "fade", "0", "0.05", "0.04"),
    "test/audio_Music": lambda p, n: melody_music(
        p, ["C4", "E4", "G4", "C5"], ["C2"], 0.5, "pluck", 30.0, 20),
}

# How each voice-over speaks: voice, words per minute, pitch, sox effects after.
VOICE_STYLE = {
    "Death_Argh": ("en-us", 140, 20, ("overdrive", "5")),
    "Death_Groan": ("en-us", 90, 10, ("lowpass", "1800")),
    "Death_NoNo": ("en-us", 190, 60, ()),
    "Hostage_Help": ("en-us+f3", 185, 75, ("tremolo", "6", "30")),
    "Hostage_DontShoot": ("en-us+f4", 200, 80, ()),
    "BombPlanted": ("en-us", 150, 35, ("reverb", "20")),
    "BombDefused": ("en-us", 155, 55, ("reverb", "20")),
    "TerroristsWin": ("en-us", 140, 25, ("overdrive", "3")),
    "MissionComplete": ("en-us", 150, 50, ("reverb", "30")),
    "MissionFailed": ("en-us", 135, 30, ("reverb", "30")),
}


# The voice-overs heard over the radio, not from anyone in the scene: pressed hard, so that their
# words stand as loud as the fight around them without peaking above it.
# (the catalogue's voice-overs, which the rest of the mix ducks under)
RADIO_PRESS = ("compand", "0.002,0.08", "-70,-70,-60,-30,-40,-10,0,-5", "-3", "-90", "0.004")


# Peak level in dB of clips that should sit below the shots and voices (default -1).
LEVEL = {
    "ButtonClick": -8, "UI_Hover": -14, "UI_Back": -8, "Weapon_DryFire": -8, "Weapon_Switch": -8,
    "Weapon_Reload": -6, "Footstep_Concrete": -10, "Footstep_Metal": -10,
    "Footstep_Sand": -11, "Footstep_Snow": -11, "BombBeep": -6,
    "Shot_Silencer": -6, "MenuMusic": -6, "LegacyMenuMusic": -6, "test/audio_Music": -6,
    "Impact_Wall": -6, "Impact_Metal": -6, "Impact_Body": -6, "Shot_Pistol": -3, "Shot_Rapture": -3,
    "Shot_M16": -3, "Shot_ShotGun": -3, "Shot_Grenade": -3, "Shot_A400": -3, "Shot_MP44": -3,
    "EnemyFire": -3, "EnemyRocket": -3, "Explosion": -2, "MissileBlast": -3, "PlayerHurt": -4,
    "Defuse_Tick": -8, "Purchase_Refused": -6, "Target_Down": -4, "Hostage_Hit": -3,
    "Medikit_Use": -5, "Reward_Claim": -5, "Purchase_Done": -5,
    "Far_Dog": -6, "Far_Siren": -6, "Wind_Gust": -6, "Far_ShipHorn": -6, "Far_JetPass": -6,
    "Ambience_Yard": -10, "Ambience_Docks": -10, "Ambience_Desert": -10, "Ambience_City": -10,
    "Ambience_Snow": -10, "Ambience_Refinery": -10, "Ambience_Airfield": -10,
}


def make(name, entry, words, tmp):
    length = float(entry["length"])
    parts = Parts(tmp)
    target = SOUNDS / f"{name}.ogg"
    if name in words:
        voice, speed, pitch, effects = VOICE_STYLE.get(name, ("en-us", 165, 50, ()))
        if entry.get("voice_over"):
            effects = (*effects, *RADIO_PRESS)
        sound = parts.speak(words[name], voice, speed, pitch, effects)
    elif name in RECIPES:
        sound = RECIPES[name](parts, name)
    else:
        sys.exit(f"{name}: no recipe in scripts/make_sounds.py and no words in voices.json")
    # Voices leave room for the fight under them.
    fit(sound, target, length, LEVEL.get(name, -4 if name in words else -1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--all", action="store_true", help="remake clips that have a file")
    parser.add_argument("names", nargs="*", help="only these clips")
    options = parser.parse_args()
    for tool in ("sox", "soxi", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install espeak-ng sox libsox-fmt-all")
    clips = json.loads((SOUNDS / "clips.json").read_text())["clips"]
    words = json.loads((SOUNDS / "voices.json").read_text())["voices"]
    unknown = set(options.names) - set(clips)
    if unknown:
        sys.exit("not in assets/sounds/clips.json: " + ", ".join(sorted(unknown)))
    with tempfile.TemporaryDirectory() as folder:
        for name, entry in sorted(clips.items()):
            if options.names and name not in options.names:
                continue
            target = SOUNDS / f"{name}.ogg"
            if target.exists() and not options.all and not options.names:
                continue
            make(name, entry, words, Path(folder))
            print(f"assets/sounds/{name}.ogg")


if __name__ == "__main__":
    main()
