#!/usr/bin/env bash
# Synthesises every sound clip of the game with SoX into content/sounds/ and writes clips.json.
# Run from anywhere: tools/make_sounds.sh. Output is repeatable (sox -R), so re-running only
# changes files when this script changes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/content/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

readonly RATE=44100
# sox has no loudness meter, so clips are matched on the RMS of a roughly K-weighted copy
# (see loudness below), which tracks LUFS far better than plain RMS does for hiss against hum.
# Effects sit a little above the music.
readonly MUSIC_RMS=-16
readonly EFFECT_RMS=-14
readonly PEAK_CEILING=-1.5

command -v sox >/dev/null || { echo "make_sounds: sox is not installed (run scripts/setup.sh)" >&2; exit 1; }

calc() { awk "BEGIN { printf \"%.6f\", $* }"; }

# Frequency in Hz of a note name such as C5, F#4 or Bb3, optionally times a ratio.
hz() {
  local name=$1 ratio=${2:-1} letter acc octave semis
  letter=${name:0:1}
  acc=${name:1:1}
  case $acc in '#' | b) octave=${name:2} ;; *) acc="" octave=${name:1} ;; esac
  case $letter in C) semis=0 ;; D) semis=2 ;; E) semis=4 ;; F) semis=5 ;; G) semis=7 ;; A) semis=9 ;; B) semis=11 ;;
    *) echo "make_sounds: bad note '$name'" >&2; exit 1 ;; esac
  [ "$acc" = "#" ] && semis=$((semis + 1))
  [ "$acc" = "b" ] && semis=$((semis - 1))
  calc "440 * 2 ^ (($((semis + 12 * (octave + 1))) - 69) / 12) * $ratio"
}

# Writes 32-bit float mono files so nothing clips or loses detail before mastering.
gen() {
  local file=$1 channels=$2
  shift 2
  sox -R -r $RATE -c "$channels" -n -b 32 -e floating-point "$file" "$@"
}

fx() {
  local in=$1 file=$2
  shift 2
  sox -R "$in" -b 32 -e floating-point "$file" "$@"
}

# mixdown OUT VOL FILE [VOL FILE]...: sums the inputs with the given weights (no averaging).
mixdown() {
  local file=$1 args=()
  shift
  while [ $# -gt 0 ]; do
    args+=(-v "$1" "$2")
    shift 2
  done
  if [ ${#args[@]} -eq 2 ]; then
    sox -R "${args[@]}" -b 32 -e floating-point "$file"
  else
    sox -R -m "${args[@]}" -b 32 -e floating-point "$file"
  fi
}

# Delays a file by SECONDS (or Ns samples).
at() { fx "$2" "$3" pad "$1"; }

# tone OUT LENGTH DECAY RELEASE [WAVE FREQ WEIGHT]...
#   LENGTH in samples (exact), DECAY in dB per second (0 = held), RELEASE fade at the end in
#   seconds. Extra effects before the envelope come from $FX, the attack time from $ATT.
tone() {
  local file=$1 length=$2 decay=$3 release=$4
  shift 4
  local waves=() weights=() total=0 n=0
  while [ $# -gt 0 ]; do
    waves+=("$1" "$2")
    weights+=("$3")
    total=$(calc "$total + $3")
    n=$((n + 1))
    shift 3
  done
  local remix="" i
  for ((i = 0; i < n; i++)); do
    remix+="${remix:+,}$((i + 1))v$(calc "0.5 * ${weights[$i]} / $total")"
  done
  local seconds span
  seconds=$(calc "$length / $RATE")
  span=$seconds
  local envelope=()
  if [ "$decay" != 0 ]; then
    span=$(calc "(100 / $decay > $seconds) ? 100 / $decay : $seconds")
    envelope=(fade l 0 "$span" "$span")
  fi
  # shellcheck disable=SC2086
  gen "$file" "$n" synth "$span" "${waves[@]}" remix "$remix" ${FX:-} \
    fade q "${ATT:-0.003}" "${envelope[@]}" trim 0 "${length}s" fade t 0 "${length}s" "$release"
}

samples() { awk "BEGIN { printf \"%d\", $1 * $RATE + 0.5 }"; }

# A small bell: strike partials of a bar rather than a harmonic series.
bell() {
  local file=$1 freq=$2 seconds=$3 decay=${4:-45}
  tone "$file" "$(samples "$seconds")" "$decay" 0.04 \
    sine "$freq" 1 sine "$(calc "$freq * 2.0")" 0.35 sine "$(calc "$freq * 2.76")" 0.18 \
    sine "$(calc "$freq * 5.4")" 0.06
}

# A vibrato as a chain of pitch bends: DEPTH cents at RATE Hz for SECONDS.
vibrato() {
  local depth=$1 rate=$2 seconds=$3 quarter args=() t=0 sign=1
  quarter=$(calc "0.25 / $rate")
  args=(bend -f 80 "0,$depth,$quarter")
  t=$quarter
  while awk "BEGIN { exit !($t + 2 * $quarter < $seconds) }"; do
    sign=$((-sign))
    args+=("0,$((sign * 2 * depth)),$(calc "2 * $quarter")")
    t=$(calc "$t + 2 * $quarter")
  done
  printf '%s\n' "${args[@]}"
}

level() { sox "$1" -n stats 2>&1 | awk -v key="$2" 'index($0, key) == 1 { print $(NF) }'; }

# ~LUFS: the RMS after a low cut and a +4 dB treble shelf, without the gating of the real meter.
loudness() { sox "$1" -n highpass 38 treble 4 1500 stats 2>&1 | awk '/^RMS lev dB/ { printf "%.2f", $NF - 0.691 }'; }

# Brings a one-shot clip to the target RMS with its peaks under the ceiling. Clips whose peaks
# stand far above their body are first compressed with a look-ahead, so every clip lands on
# the same loudness instead of the peaky ones coming out quiet.
master_shot() {
  local in=$1 name=$2 target=$3 fade_out=${4:-0.015}
  local shape=(fade q 0.003 -0 "$fade_out")
  local cur="$work/m_$name.0.wav" next rms peak over threshold output pass
  fx "$in" "$cur" gain -6 highpass 25 "${shape[@]}"
  for pass in 1 2 3 4 5 6; do
    rms=$(loudness "$cur")
    peak=$(level "$cur" "Pk lev dB")
    over=$(calc "$peak + ($target - $rms) - $PEAK_CEILING")
    awk "BEGIN { exit !($over > 0.2) }" || break
    threshold=$(calc "-($over + 3 * $pass)")
    output=$(calc "$threshold * 2 / 3")
    next="$work/m_$name.$pass.wav"
    fx "$cur" "$next" gain -n 0 compand 0.0005,0.1 "3:-90,-90,$threshold,$threshold,0,$output" 0 -90 0.002 \
      "${shape[@]}"
    cur=$next
  done
  rms=$(loudness "$cur")
  peak=$(level "$cur" "Pk lev dB")
  local gain
  gain=$(calc "($target - $rms < $PEAK_CEILING - $peak) ? $target - $rms : $PEAK_CEILING - $peak")
  sox -R "$cur" -b 16 -e signed-integer "$out/$name.wav" gain "$gain" highpass 10 "${shape[@]}"
}

# A loop gets only a plain gain: any filter or fade here would break the seam.
master_loop() {
  local in=$1 name=$2 target=$3 rms peak gain
  rms=$(loudness "$in")
  peak=$(level "$in" "Pk lev dB")
  gain=$(calc "($target - $rms < $PEAK_CEILING - $peak) ? $target - $rms : $PEAK_CEILING - $peak")
  sox -R "$in" -b 16 -e signed-integer "$out/$name.wav" gain "$gain"
}

readonly BPM=140
readonly BEAT=$((RATE * 60 / BPM)) # 18900 samples: the tempo divides the rate exactly
readonly EIGHTH=$((BEAT / 2))

# voice OUT KIND "NOTE:EIGHTHS ..." renders a line of notes back to back, each held for its
# slot and silent at the slot's end, so the line has an exact length.
voice() {
  local file=$1 kind=$2 line=$3 parts=() i=0 item note count length f
  for item in $line; do
    note=${item%%:*}
    count=${item##*:}
    length=$((count * EIGHTH))
    f="$work/v_${kind}_$i.wav"
    i=$((i + 1))
    if [ "$note" = r ]; then
      gen "$f" 1 trim 0 "${length}s"
    else
      case $kind in
        lead)
          tone "$f" "$length" 24 0.05 sine "$(hz "$note")" 1 sine "$(hz "$note" 4)" 0.12 \
            triangle "$(hz "$note" 2)" 0.10 ;;
        bass)
          FX="lowpass 1800" tone "$f" "$length" 10 0.06 triangle "$(hz "$note")" 1 sine "$(hz "$note" 0.5)" 0.4 ;;
        chord)
          local notes
          IFS=+ read -r -a notes <<<"$note"
          FX="lowpass 3500" tone "$f" "$length" 30 0.04 pluck "$(hz "${notes[0]}")" 1 \
            pluck "$(hz "${notes[1]}")" 1 pluck "$(hz "${notes[2]}")" 1 ;;
      esac
    fi
    parts+=("$f")
  done
  sox -R "${parts[@]}" -b 32 -e floating-point "$file"
}

# One bar of drums: kick on the beats 1 and 3, a soft clap on 2 and 4, a hat on the off-beats.
drum_bar() {
  local file=$1 kick="$work/d_kick.wav" clap="$work/d_clap.wav" hat="$work/d_hat.wav"
  tone "$kick" "$EIGHTH" 60 0.03 sine 150/48 1
  FX="bandpass 1600 0.8q" tone "$clap" "$EIGHTH" 110 0.02 whitenoise 0 1 sine 190 0.3
  FX="highpass 7000 lowpass 12000 gain -9" tone "$hat" "$EIGHTH" 250 0.01 whitenoise 0 1
  local r="$work/d_rest.wav" b
  gen "$r" 1 trim 0 "${EIGHTH}s"
  b=("$kick" "$hat" "$clap" "$hat" "$kick" "$hat" "$clap" "$hat")
  sox -R "${b[@]}" -b 32 -e floating-point "$file"
}

make_in_game() {
  local lead="$work/ig_lead.wav" bass="$work/ig_bass.wav" chords="$work/ig_chords.wav"
  local drums="$work/ig_drums.wav" bar="$work/ig_bar.wav"
  voice "$lead" lead "E5:1 G5:1 C6:2 G5:1 E5:1 G5:2  A5:1 G5:1 E5:2 C5:2 E5:2
    F5:1 A5:1 C6:2 A5:1 F5:1 A5:2  G5:2 B5:1 D6:1 B5:2 G5:2
    E5:1 G5:1 C6:2 D6:1 C6:1 G5:2  A5:1 C6:1 E6:2 D6:1 C6:1 A5:2
    F5:1 A5:1 D6:2 C6:1 A5:1 F5:2  G5:2 D5:1 F5:1 B4:2 r:2"
  voice "$bass" bass "C3:2 G2:2 C3:2 G2:2  A2:2 E3:2 A2:2 E3:2  F2:2 C3:2 F2:2 C3:2  G2:2 D3:2 G2:2 D3:2
    C3:2 G2:2 C3:2 G2:2  A2:2 E3:2 A2:2 E3:2  D3:2 A2:2 D3:2 A2:2  G2:2 D3:2 G2:2 r:2"
  local c="C4+E4+G4" am="A3+C4+E4" f="F3+A3+C4" g="G3+B3+D4" dm="A3+D4+F4" bars="" chord
  for chord in $c $am $f $g $c $am $dm; do
    bars+=" r:1 $chord:1 r:1 $chord:1 r:1 $chord:1 r:1 $chord:1"
  done
  # The last bar leaves its final eighth empty so the loop seam falls in a quiet spot.
  bars+=" r:1 $g:1 r:1 $g:1 r:1 $g:1 r:2"
  voice "$chords" chord "$bars"
  drum_bar "$bar"
  fx "$bar" "$drums" repeat 7

  local loop=$((32 * BEAT)) dry="$work/ig_dry.wav" wet="$work/ig_wet.wav"
  mixdown "$dry" 0.42 "$lead" 0.40 "$bass" 0.30 "$chords" 0.34 "$drums"
  fx "$dry" "$wet" highpass 30 pad 0 2 reverb 30 60 50 100 0 -6
  # Fold the ringing past the end back onto the start: that is exactly what the tail sounds
  # like when the tune repeats, so the waveform runs on across the seam without a step.
  local head="$work/ig_head.wav" tail="$work/ig_tail.wav" folded="$work/ig_folded.wav"
  fx "$wet" "$head" trim 0 "${loop}s"
  fx "$wet" "$tail" trim "${loop}s"
  mixdown "$folded" 1 "$head" 1 "$tail"
  master_loop "$folded" InGame "$MUSIC_RMS"
}

make_level_complete() {
  # A quick triplet run up the chord, then the chord held with sparkles on top.
  local run="$work/lc_run.wav" final="$work/lc_final.wav" chord=() parts=() n i=0
  local slot=$((EIGHTH * 2 / 3)) start=$((EIGHTH * 4))
  for n in G4 C5 E5; do
    FX="lowpass 2600" ATT=0.01 tone "$work/lc_r$i.wav" "$slot" 8 0.03 sawtooth "$(hz "$n")" 1 \
      sawtooth "$(hz "$n" 1.004)" 1
    parts+=("$work/lc_r$i.wav")
    i=$((i + 1))
  done
  FX="lowpass 2600" ATT=0.01 tone "$work/lc_r3.wav" "$((EIGHTH * 2))" 8 0.05 sawtooth "$(hz G5)" 1 \
    sawtooth "$(hz G5 1.004)" 1
  parts+=("$work/lc_r3.wav")
  sox -R "${parts[@]}" -b 32 -e floating-point "$run"
  local hold
  hold=$(samples 1.7)
  i=0
  for n in C5 E5 G5 C6; do
    FX="lowpass 2800" ATT=0.03 tone "$work/lc_c$i.wav" "$hold" 9 0.6 sawtooth "$(hz "$n")" 1 \
      sawtooth "$(hz "$n" 1.005)" 1 sine "$(hz "$n" 2)" 0.3
    chord+=(0.25 "$work/lc_c$i.wav")
    i=$((i + 1))
  done
  FX="lowpass 1200" tone "$work/lc_bass.wav" "$hold" 8 0.6 triangle "$(hz C3)" 1
  chord+=(0.35 "$work/lc_bass.wav")
  mixdown "$final" "${chord[@]}"
  at "${start}s" "$final" "$work/lc_final_at.wav"
  local layers=(0.8 "$run" 0.8 "$work/lc_final_at.wav")
  i=0
  for n in C7 E7 G7 C8; do
    bell "$work/lc_b$i.wav" "$(hz "$n")" 0.6 60
    at "$(calc "$start / $RATE + 0.05 + 0.07 * $i")" "$work/lc_b$i.wav" "$work/lc_bp$i.wav"
    layers+=(0.08 "$work/lc_bp$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/lc_mix.wav" "${layers[@]}"
  fx "$work/lc_mix.wav" "$work/lc_wet.wav" reverb 35 60 50 100 0 -6
  master_shot "$work/lc_wet.wav" Lc "$MUSIC_RMS" 0.3
}

make_level_fail() {
  local parts=() i=0 n length
  length=$(samples 0.36)
  for n in G4 F#4 F4; do
    FX="lowpass 1300" ATT=0.06 tone "$work/lf_$i.wav" "$length" 6 0.08 sawtooth "$(hz "$n")" 1 \
      square "$(hz "$n" 0.5)" 0.25
    parts+=("$work/lf_$i.wav")
    i=$((i + 1))
  done
  local last="$work/lf_last.wav" shaking="$work/lf_last_vib.wav"
  FX="lowpass 1200" ATT=0.06 tone "$last" "$(samples 1.35)" 4 0.5 sawtooth "$(hz E4)" 1 \
    square "$(hz E4 0.5)" 0.25
  mapfile -t bends < <(vibrato 22 5.5 1.2)
  fx "$last" "$shaking" "${bends[@]}"
  parts+=("$shaking")
  sox -R "${parts[@]}" -b 32 -e floating-point "$work/lf_line.wav"
  fx "$work/lf_line.wav" "$work/lf_wet.wav" reverb 30 70 40 100 0 -8
  master_shot "$work/lf_wet.wav" LF "$MUSIC_RMS" 0.3
}

# A cartoon vowel: a buzzy source shaped by two formant peaks.
vowel() {
  local file=$1 seconds=$2 pitch=$3 f1=$4 f2=$5
  shift 5
  # SoX mangles falling exponential sweeps of buzzy waves, so voices glide linearly.
  local sweep=${pitch//\//:}
  gen "$file" 1 synth "$seconds" sawtooth "$sweep" synth "$seconds" square mix "$sweep" \
    lowpass 4000 equalizer "$f1" 1.2q +14 equalizer "$f2" 1.8q +11 highpass 160 "$@" \
    fade q 0.015 -0 0.06 gain -n -6
}

make_voice() {
  # "Eek!" - a gasp that jumps up.
  vowel "$work/scare.wav" 0.42 520/900 320 2400 bend -f 60 0.05,250,0.05 tremolo 18 25
  gen "$work/scare_h.wav" 1 synth 0.08 whitenoise bandpass 2500 1q fade q 0.01 -0 0.05
  mixdown "$work/scare_mix.wav" 0.15 "$work/scare_h.wav" 0.85 "$work/scare.wav"
  master_shot "$work/scare_mix.wav" Scare "$EFFECT_RMS" 0.06

  # "Aaaah!" - up, held shaking, then falling away.
  mapfile -t bends < <(vibrato 55 7 0.8)
  vowel "$work/scream_v.wav" 1.1 680/950 850 1300 "${bends[@]}" 0,-500,0.28 tremolo 31 20
  gen "$work/scream_n.wav" 1 synth 1.1 pinknoise bandpass 1200 0.7q fade h 0.05 -0 0.4
  mixdown "$work/scream.wav" 0.9 "$work/scream_v.wav" 0.1 "$work/scream_n.wav"
  master_shot "$work/scream.wav" Scream "$EFFECT_RMS" 0.2

  # A jolt: the voice chopped by the current, with a buzz under it.
  vowel "$work/shock_v.wav" 0.85 430/470 800 1250 tremolo 24 95
  gen "$work/shock_b.wav" 1 synth 0.85 square 120 synth 0.85 whitenoise amod 30 \
    bandpass 2200 0.6q tremolo 47 70 fade q 0.01 -0 0.2 gain -n -3
  mixdown "$work/shock.wav" 0.7 "$work/shock_v.wav" 0.3 "$work/shock_b.wav"
  master_shot "$work/shock.wav" Shock "$EFFECT_RMS" 0.1

  # "Yay!" - a bright rise.
  vowel "$work/happy.wav" 0.55 420/720 700 1800 bend -f 60 0.3,180,0.15
  master_shot "$work/happy.wav" Happy "$EFFECT_RMS" 0.12

  # "Hee-hee-hee!" - a giggle.
  local parts=() i=0 p
  for p in 760 700 820; do
    vowel "$work/giggle$i.wav" 0.13 "$p/$((p - 80))" 300 2500
    gen "$work/gap$i.wav" 1 trim 0 0.06
    parts+=("$work/giggle$i.wav" "$work/gap$i.wav")
    i=$((i + 1))
  done
  sox -R "${parts[@]}" -b 32 -e floating-point "$work/happy2.wav"
  master_shot "$work/happy2.wav" Happy2 "$EFFECT_RMS" 0.03
}

make_effects() {
  local i n

  # A pin drawn out of its hole: a rising scrape with a short metal ring at the end.
  gen "$work/pin_scrape.wav" 1 synth 0.3 whitenoise bandpass 3200 1.5q tremolo 45 50 \
    fade h 0.03 -0 0.12
  gen "$work/pin_zing.wav" 1 synth 0.3 sine 2100/2700 synth 0.3 sine mix 3300/4100 \
    tremolo 45 40 fade h 0.04 -0 0.1
  bell "$work/pin_ring.wav" 2900 0.2 120
  at 0.22 "$work/pin_ring.wav" "$work/pin_ring_at.wav"
  mixdown "$work/pin.wav" 0.45 "$work/pin_scrape.wav" 0.35 "$work/pin_zing.wav" 0.3 "$work/pin_ring_at.wav"
  master_shot "$work/pin.wav" PinSound "$EFFECT_RMS" 0.03

  # A soft click: a tiny falling blip, no hard transient.
  tone "$work/button.wav" "$(samples 0.07)" 900 0.01 sine 1300/700 1 sine 2600/1400 0.2
  master_shot "$work/button.wav" Button "$EFFECT_RMS" 0.01

  # Coin chimes: two quick notes a fourth apart, the second one ringing.
  bell "$work/coin1.wav" "$(hz B5)" 0.09 60
  bell "$work/coin2.wav" "$(hz E6)" 0.55 55
  bell "$work/coin3.wav" "$(hz B6)" 0.4 70
  at 0.075 "$work/coin2.wav" "$work/coin2_at.wav"
  at 0.15 "$work/coin3.wav" "$work/coin3_at.wav"
  mixdown "$work/coins.wav" 0.55 "$work/coin1.wav" 0.6 "$work/coin2_at.wav" 0.2 "$work/coin3_at.wav"
  master_shot "$work/coins.wav" Coins "$EFFECT_RMS" 0.05

  # Star dings, one per star, each a step higher.
  i=1
  for n in C6 E6 G6; do
    bell "$work/star$i.wav" "$(hz "$n")" 0.7 45
    gen "$work/glint$i.wav" 1 synth 0.05 sine "$(hz "$n" 3)/$(hz "$n" 4)" fade q 0.003 -0 0.04
    mixdown "$work/star${i}_mix.wav" 0.85 "$work/star$i.wav" 0.15 "$work/glint$i.wav"
    master_shot "$work/star${i}_mix.wav" "StarSound$i" "$EFFECT_RMS" 0.08
    i=$((i + 1))
  done

  # Lava: a hiss that crackles.
  gen "$work/sizzle.wav" 1 synth 1.2 whitenoise gain -8 highpass 2500 lowpass 7000 tremolo 13 60 \
    tremolo 31 45 tremolo 7 30 fade q 0.06 -0 0.45
  master_shot "$work/sizzle.wav" Sizzle "$EFFECT_RMS" 0.2

  # Water: a wash of noise with a few bubbles rising out of it.
  FX="lowpass 4000 highpass 250" tone "$work/splash_n.wav" "$(samples 0.8)" 55 0.1 whitenoise 0 1
  local bubbles=()
  i=0
  for n in 0.08:380 0.17:520 0.26:450 0.36:640 0.47:560; do
    ATT=0.01 tone "$work/bub$i.wav" "$(samples 0.07)" 200 0.02 sine "${n#*:}/$((${n#*:} * 5 / 2))" 1
    at "${n%%:*}" "$work/bub$i.wav" "$work/bub_at$i.wav"
    bubbles+=(0.2 "$work/bub_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/splash.wav" 0.5 "$work/splash_n.wav" "${bubbles[@]}"
  master_shot "$work/splash.wav" Splash "$EFFECT_RMS" 0.1

  # A bomb going off, kept round: a dropping thump with a short puff of noise.
  tone "$work/pop_thump.wav" "$(samples 0.45)" 70 0.05 sine 420/70 1 triangle 210:45 0.5
  gen "$work/pop_puff.wav" 1 synth 0.35 pinknoise lowpass 2200 fade q 0.002 -0 0.33
  gen "$work/pop_crack.wav" 1 synth 0.02 whitenoise gain -8 highpass 2000 fade q 0.001 -0 0.018
  mixdown "$work/pop.wav" 0.55 "$work/pop_thump.wav" 0.45 "$work/pop_puff.wav" 0.15 "$work/pop_crack.wav"
  master_shot "$work/pop.wav" Pop "$EFFECT_RMS" 0.08

  # A blade cutting the air: a band of noise swelling and sweeping up then down.
  gen "$work/whoosh.wav" 1 synth 0.6 pinknoise bandpass 900 0.8q bend -f 50 0,900,0.3 0,-1100,0.28 lowpass 4500 \
    fade h 0.25 -0 0.33
  master_shot "$work/whoosh.wav" Whoosh "$EFFECT_RMS" 0.1

  # A soft puff of smoke.
  gen "$work/smoke_n.wav" 1 synth 0.9 brownnoise lowpass 900 highpass 80 fade h 0.12 -0 0.6
  gen "$work/smoke_h.wav" 1 synth 0.9 pinknoise highpass 3000 fade h 0.08 -0 0.7
  mixdown "$work/smoke.wav" 0.8 "$work/smoke_n.wav" 0.2 "$work/smoke_h.wav"
  master_shot "$work/smoke.wav" Smoke "$EFFECT_RMS" 0.2

  # A chest: the lid creaks, lands, and its treasure sparkles.
  gen "$work/creak.wav" 1 synth 0.42 square 38/95 12 bandpass 850 2q equalizer 1700 2q +6 \
    fade q 0.03 -0 0.08
  tone "$work/thud.wav" "$(samples 0.2)" 120 0.03 sine 140/60 1
  at 0.4 "$work/thud.wav" "$work/thud_at.wav"
  local chest=(0.45 "$work/creak.wav" 0.35 "$work/thud_at.wav")
  i=0
  for n in C6 E6 G6 C7; do
    bell "$work/chb$i.wav" "$(hz "$n")" 0.7 50
    at "$(calc "0.45 + 0.07 * $i")" "$work/chb$i.wav" "$work/chb_at$i.wav"
    chest+=(0.22 "$work/chb_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/chest.wav" "${chest[@]}"
  master_shot "$work/chest.wav" Chest "$EFFECT_RMS" 0.15

  # A new character: a quick rising arpeggio over a shimmering chord.
  local unlock=()
  i=0
  for n in G5 C6 E6 G6 C7; do
    bell "$work/unb$i.wav" "$(hz "$n")" 0.6 60
    at "$(calc "0.06 * $i")" "$work/unb$i.wav" "$work/unb_at$i.wav"
    unlock+=(0.2 "$work/unb_at$i.wav")
    i=$((i + 1))
  done
  ATT=0.08 tone "$work/shimmer.wav" "$(samples 0.9)" 35 0.3 sine "$(hz C6)" 1 sine "$(hz E6)" 1 sine "$(hz G6)" 1
  fx "$work/shimmer.wav" "$work/shimmer_t.wav" tremolo 9 40 pad 0.25
  unlock+=(0.3 "$work/shimmer_t.wav")
  mixdown "$work/unlock.wav" "${unlock[@]}"
  master_shot "$work/unlock.wav" Unlock "$EFFECT_RMS" 0.2

  # A pin that will not move: a short metal rattle, each knock weaker.
  local lock=()
  i=0
  for n in 0:1 0.045:0.7 0.085:0.5 0.13:0.3; do
    FX="bandpass 3400 2q" tone "$work/knock$i.wav" "$(samples 0.03)" 1200 0.005 whitenoise 0 1 \
      sine 2500 0.6 sine 4100 0.3
    at "${n%%:*}" "$work/knock$i.wav" "$work/knock_at$i.wav"
    lock+=("$(calc "${n#*:} * 0.5")" "$work/knock_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/lock.wav" "${lock[@]}"
  master_shot "$work/lock.wav" Lock "$EFFECT_RMS" 0.02
}

write_catalogue() {
  local file="$out/clips.json" first=1 entry
  {
    echo "["
    for entry in \
      "InGame music true" "Lc music false" "LF music false" \
      "Scare voice false" "Scream voice false" "Shock voice false" "Happy voice false" "Happy2 voice false" \
      "PinSound effect false" "Button effect false" "Coins effect false" \
      "StarSound1 effect false StarSound 0" "StarSound2 effect false StarSound 1" \
      "StarSound3 effect false StarSound 2" \
      "Sizzle effect false" "Splash effect false" "Pop effect false" "Whoosh effect false" \
      "Smoke effect false" "Chest effect false" "Unlock effect false" "Lock effect false"; do
      read -r name kind loop list index <<<"$entry"
      [ $first = 1 ] || echo ","
      first=0
      printf '  {"name": "%s", "file": "%s.wav", "loop": %s, "kind": "%s"' "$name" "$name" "$loop" "$kind"
      # The star dings form one list in the sound manager: entry i goes with star i.
      [ -n "${list:-}" ] && printf ', "list": "%s", "index": %s' "$list" "$index"
      printf '}'
      list="" index=""
    done
    echo
    echo "]"
  } >"$file"
}

report() {
  printf "%-12s %8s %8s %7s %8s %7s\n" clip "RMS dB" "peak dB" "~LUFS" "length" "DC"
  local f
  for f in "$out"/*.wav; do
    printf "%-12s %8s %8s %7s %8s %7s\n" "$(basename "$f" .wav)" "$(level "$f" "RMS lev dB")" \
      "$(level "$f" "Pk lev dB")" "$(loudness "$f")" "$(level "$f" "Length s")" "$(level "$f" "DC offset")"
  done
  du -ch "$out"/*.wav | tail -n 1
}

rm -f "$out"/*.wav
make_in_game
make_level_complete
make_level_fail
make_voice
make_effects
write_catalogue
report

# ---- Bombs, stones, blades, fans, the acid plant and wood ----
# Made after the rest and added to the end of clips.json; the report lists them at the end.

hazard_clip() {
  local name=$1 loop=$2 file="$out/clips.json" tmp="$work/clips_more.json"
  sed '$d' "$file" | sed '$ s/}$/},/' >"$tmp"
  printf '  {"name": "%s", "file": "%s.wav", "loop": %s, "kind": "effect"}\n]\n' "$name" "$name" "$loop" >>"$tmp"
  mv "$tmp" "$file"
}

make_hazard_sounds() {
  local i n parts=()

  # A bomb's blast: a deep boom under a crack, rumbling off with a patter of debris.
  tone "$work/bl_boom.wav" "$(samples 1.1)" 26 0.3 sine 150/38 1 triangle 75/30 0.6
  gen "$work/bl_rumble.wav" 1 synth 1.1 brownnoise lowpass 500 fade q 0.005 -0 1.0
  gen "$work/bl_crack.wav" 1 synth 0.06 whitenoise gain -8 highpass 1500 fade q 0.001 -0 0.055
  parts=()
  i=0
  for n in 0.18 0.27 0.33 0.45 0.58; do
    FX="bandpass 2600 3q" tone "$work/bl_deb$i.wav" "$(samples 0.025)" 0 0.015 whitenoise 0 1
    at "$n" "$work/bl_deb$i.wav" "$work/bl_deb_at$i.wav"
    parts+=(0.12 "$work/bl_deb_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/blast.wav" 0.6 "$work/bl_boom.wav" 0.35 "$work/bl_rumble.wav" 0.25 "$work/bl_crack.wav" "${parts[@]}"
  master_shot "$work/blast.wav" Blast "$EFFECT_RMS" 0.3

  # Stones letting go: hollow knocks tumbling closer together, then the crack of the landing.
  parts=()
  i=0
  for n in 0:190:1 0.16:150:0.8 0.28:230:0.7 0.37:170:0.6 0.44:210:0.5; do
    IFS=: read -r t f w <<<"$n"
    FX="lowpass 1800" tone "$work/st_k$i.wav" "$(samples 0.12)" 180 0.03 sine "$f/$((f / 2))" 1 \
      pinknoise 0 0.5
    at "$t" "$work/st_k$i.wav" "$work/st_k_at$i.wav"
    parts+=("$(calc "$w * 0.5")" "$work/st_k_at$i.wav")
    i=$((i + 1))
  done
  gen "$work/st_crack.wav" 1 synth 0.09 whitenoise bandpass 1800 1q fade q 0.001 -0 0.08 pad 0.52
  mixdown "$work/stones.wav" "${parts[@]}" 0.4 "$work/st_crack.wav"
  master_shot "$work/stones.wav" StoneFall "$EFFECT_RMS" 0.12

  # A cutter spinning: a metallic whirr of whole cycles in 1 s, which the blade plays looped; its
  # ends fade in and out over a few milliseconds, lost in the whirr's own flutter.
  gen "$work/cut_a.wav" 2 synth 1 sawtooth 120 sine 360 remix 1v0.35,2v0.15 tremolo 24 70 \
    bandpass 1400 1.2q
  gen "$work/cut_b.wav" 1 synth 1 pinknoise bandpass 3200 2q tremolo 24 90
  mixdown "$work/cutter.wav" 0.7 "$work/cut_a.wav" 0.3 "$work/cut_b.wav"
  master_shot "$work/cutter.wav" Cutter "$((EFFECT_RMS - 6))" 0.01

  # A fan starting up: a hum rising in pitch under a growing rush of air.
  gen "$work/fan_hum.wav" 1 synth 1.3 sine 60:140 fade q 0.2 -0 0.3
  gen "$work/fan_air.wav" 1 synth 1.3 pinknoise lowpass 1800 highpass 200 tremolo 18 25 fade h 0.5 -0 0.4
  mixdown "$work/fan.wav" 0.4 "$work/fan_hum.wav" 0.6 "$work/fan_air.wav"
  master_shot "$work/fan.wav" Fan "$EFFECT_RMS" 0.3

  # The acid plant wilting: a sad downward squelch over an acid fizz.
  ATT=0.02 tone "$work/pl_sq.wav" "$(samples 0.8)" 20 0.2 square 520/130 0.6 sine 260/90 1
  gen "$work/pl_fizz.wav" 1 synth 0.8 whitenoise highpass 3500 tremolo 40 60 fade q 0.05 -0 0.5
  mixdown "$work/plant.wav" 0.6 "$work/pl_sq.wav" 0.4 "$work/pl_fizz.wav"
  master_shot "$work/plant.wav" PlantWilt "$EFFECT_RMS" 0.2

  # Wood splintering: a dry knock and a handful of snaps.
  FX="lowpass 1200" tone "$work/wd_knock.wav" "$(samples 0.15)" 120 0.04 triangle 180/110 1 pinknoise 0 0.6
  parts=(0.5 "$work/wd_knock.wav")
  i=0
  for n in 0.01:2400 0.05:1700 0.09:3100 0.14:2000 0.2:2700; do
    FX="bandpass ${n#*:} 4q" tone "$work/wd_s$i.wav" "$(samples 0.03)" 0 0.02 whitenoise 0 1
    at "${n%%:*}" "$work/wd_s$i.wav" "$work/wd_s_at$i.wav"
    parts+=(0.3 "$work/wd_s_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/wood.wav" "${parts[@]}"
  master_shot "$work/wood.wav" WoodBreak "$EFFECT_RMS" 0.08

  # A laser beam meeting a stone: a short zap falling into a fizz.
  tone "$work/lz_zap.wav" "$(samples 0.25)" 60 0.05 sine 2200/400 1 square 1100/200 0.3
  gen "$work/lz_fizz.wav" 1 synth 0.25 whitenoise gain -8 highpass 4000 fade q 0.01 -0 0.2
  mixdown "$work/laser_cut.wav" 0.7 "$work/lz_zap.wav" 0.3 "$work/lz_fizz.wav"
  master_shot "$work/laser_cut.wav" LaserStop "$EFFECT_RMS" 0.06

  for n in "Blast false" "StoneFall false" "Cutter false" "Fan false" "PlantWilt false" \
    "WoodBreak false" "LaserStop false"; do
    hazard_clip ${n}
    f="$out/${n%% *}.wav"
    printf "%-12s %8s %8s %7s %8s\n" "${n%% *}" "$(level "$f" "RMS lev dB")" "$(level "$f" "Pk lev dB")" \
      "$(loudness "$f")" "$(level "$f" "Length s")"
  done
}

make_hazard_sounds

# ---- Creatures and laser beams ----------------------------------------------------------------
# Self-contained: makes its clips after the ones above and adds them to clips.json.
make_creature_sounds() {
  local i n

  # A shark's bite: two quick jaws snapping shut, a low thump under a dry click.
  tone "$work/jaw_thump.wav" "$(samples 0.12)" 260 0.02 sine 190/70 1 triangle 95/40 0.5
  FX="bandpass 2600 1.2q" tone "$work/jaw_click.wav" "$(samples 0.03)" 900 0.005 whitenoise 0 1
  mixdown "$work/jaw.wav" 0.7 "$work/jaw_thump.wav" 0.45 "$work/jaw_click.wav"
  at 0.11 "$work/jaw.wav" "$work/jaw_at.wav"
  mixdown "$work/bite.wav" 0.6 "$work/jaw.wav" 0.75 "$work/jaw_at.wav"
  master_shot "$work/bite.wav" Bite "$EFFECT_RMS" 0.03

  # A fin through the water: a soft swish rising and falling, a couple of bubbles after it.
  gen "$work/swish.wav" 1 synth 0.55 pinknoise bandpass 700 0.9q bend -f 40 0,500,0.25 0,-700,0.26 \
    lowpass 3000 fade h 0.18 -0 0.3
  local swim=(0.75 "$work/swish.wav")
  i=0
  for n in 0.3:420 0.38:560; do
    ATT=0.01 tone "$work/sbub$i.wav" "$(samples 0.06)" 220 0.02 sine "${n#*:}/$((${n#*:} * 2))" 1
    at "${n%%:*}" "$work/sbub$i.wav" "$work/sbub_at$i.wav"
    swim+=(0.2 "$work/sbub_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/swim.wav" "${swim[@]}"
  master_shot "$work/swim.wav" SwimSplash "$EFFECT_RMS" 0.1

  # Burnt by lava: a flare of hiss that falls away into a puff, with a cartoon "fwoomp" beneath.
  gen "$work/burn_hiss.wav" 1 synth 0.9 whitenoise highpass 1800 lowpass 6500 tremolo 17 50 \
    fade q 0.01 -0 0.7
  tone "$work/burn_fwoomp.wav" "$(samples 0.35)" 60 0.1 sine 260/90 1 triangle 130/50 0.4
  mixdown "$work/burn.wav" 0.55 "$work/burn_hiss.wav" 0.5 "$work/burn_fwoomp.wav"
  master_shot "$work/burn.wav" CreatureBurn "$EFFECT_RMS" 0.25

  # Blown up: a round boom that rolls off, and a poof of smoke over it.
  tone "$work/blast_boom.wav" "$(samples 0.7)" 45 0.1 sine 160/38 1 triangle 80:30 0.6
  gen "$work/blast_poof.wav" 1 synth 0.6 brownnoise lowpass 1400 fade q 0.004 -0 0.55
  gen "$work/blast_crack.wav" 1 synth 0.03 whitenoise gain -6 highpass 1500 fade q 0.001 -0 0.028
  mixdown "$work/blast.wav" 0.6 "$work/blast_boom.wav" 0.45 "$work/blast_poof.wav" 0.2 "$work/blast_crack.wav"
  master_shot "$work/blast.wav" CreatureBlast "$EFFECT_RMS" 0.2

  # Cut or crushed, told as a cartoon would: a wet splat with a short squelch bending down.
  FX="lowpass 2200 highpass 120" tone "$work/splat_n.wav" "$(samples 0.25)" 90 0.08 pinknoise 0 1
  tone "$work/splat_sq.wav" "$(samples 0.16)" 120 0.04 sine 520/160 1 sine 1040/320 0.3
  mixdown "$work/splat.wav" 0.6 "$work/splat_n.wav" 0.5 "$work/splat_sq.wav"
  master_shot "$work/splat.wav" CreatureSplat "$EFFECT_RMS" 0.06

  # Acid or gas: a fizzing of small bubbles.
  gen "$work/fizz.wav" 1 synth 0.8 whitenoise highpass 3500 tremolo 23 70 tremolo 9 40 fade q 0.02 -0 0.5
  master_shot "$work/fizz.wav" AcidFizz "$EFFECT_RMS" 0.2

  # The beam's hum: a loop of exactly one second of sines on whole numbers of hertz, so it starts
  # and ends at zero and its seam is silent; 110 against 111 Hz beats once a second.
  gen "$work/hum.wav" 4 synth 1 sine 110 sine 111 sine 220 sine 330 remix 1v0.3,2v0.3,3v0.25,4v0.1
  master_loop "$work/hum.wav" LaserHum "$((EFFECT_RMS - 10))"

  # The beam meeting the hero or a creature: an electric zap.
  gen "$work/zap.wav" 1 synth 0.28 sawtooth 1800/300 synth 0.28 square amod 60 70 lowpass 5000 \
    fade q 0.002 -0 0.2
  master_shot "$work/zap.wav" LaserZap "$EFFECT_RMS" 0.05

  # The impact spark where the beam ends: a crackle of tiny ticks.
  local spark=()
  i=0
  for n in 0:1 0.03:0.6 0.05:0.8 0.09:0.4 0.12:0.5; do
    FX="highpass 4000" tone "$work/tick$i.wav" "$(samples 0.012)" 2000 0.003 whitenoise 0 1
    at "${n%%:*}" "$work/tick$i.wav" "$work/tick_at$i.wav"
    spark+=("$(calc "${n#*:} * 0.5")" "$work/tick_at$i.wav")
    i=$((i + 1))
  done
  mixdown "$work/spark.wav" "${spark[@]}"
  master_shot "$work/spark.wav" LaserSpark "$EFFECT_RMS" 0.02

  # A rail-gun slug striking: a sharp crack and a metal ring.
  gen "$work/rail_crack.wav" 1 synth 0.05 whitenoise highpass 1200 fade q 0.001 -0 0.045
  bell "$work/rail_ring.wav" 1700 0.5 60
  tone "$work/rail_thud.wav" "$(samples 0.2)" 140 0.03 sine 200/70 1
  mixdown "$work/rail.wav" 0.5 "$work/rail_crack.wav" 0.3 "$work/rail_ring.wav" 0.5 "$work/rail_thud.wav"
  master_shot "$work/rail.wav" RailImpact "$EFFECT_RMS" 0.1

  # Plasma: a loop of two seconds, a warbling buzz the same way (80 against 81 Hz, and overtones).
  gen "$work/plasma.wav" 5 synth 2 sine 80 sine 81 sine 160 sine 240 sine 403 \
    remix 1v0.3,2v0.3,3v0.2,4v0.12,5v0.05
  master_loop "$work/plasma.wav" PlasmaLoop "$((EFFECT_RMS - 8))"
}

# Adds "NAME KIND LOOP" clips to the catalogue written above.
add_creature_clips() {
  local file="$out/clips.json" entry name kind loop
  sed -i '$ d' "$file"  # the closing bracket
  sed -i '$ s/}$/},/' "$file"
  local first=1
  for entry in "Bite effect false" "SwimSplash effect false" "CreatureBurn effect false" \
    "CreatureBlast effect false" "CreatureSplat effect false" "AcidFizz effect false" \
    "LaserHum effect true" "LaserZap effect false" "LaserSpark effect false" \
    "RailImpact effect false" "PlasmaLoop effect true"; do
    read -r name kind loop <<<"$entry"
    [ $first = 1 ] || echo "," >>"$file"
    first=0
    printf '  {"name": "%s", "file": "%s.wav", "loop": %s, "kind": "%s"}' "$name" "$name" "$loop" "$kind" >>"$file"
  done
  printf '\n]\n' >>"$file"
}

make_creature_sounds
add_creature_clips
for f in Bite SwimSplash CreatureBurn CreatureBlast CreatureSplat AcidFizz LaserHum LaserZap LaserSpark RailImpact PlasmaLoop; do
  printf "%-13s %8s %8s %7s %8s\n" "$f" "$(level "$out/$f.wav" "RMS lev dB")" "$(level "$out/$f.wav" "Pk lev dB")" \
    "$(loudness "$out/$f.wav")" "$(level "$out/$f.wav" "Length s")"
done
