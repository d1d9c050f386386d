#!/usr/bin/env python3
"""auswertung.py NAME SPEECHLOG PROGRAMLOG FROMLINE SECONDS [KEYS]

Matches what the screen reader spoke (SPEECHLOG from line FROMLINE on) with
what the program published (PROGRAMLOG) during the first SECONDS of the run
and prints each sentence with its time since the run began and its lag
behind the picture: the start of its speech minus the moment the picture
showed what it tells of. The screen reader may speak a sentence in several
pieces (it splits at full stops). Exits 1 if a published sentence was not
spoken in full, or if the run's first sentence does not begin with
"NAME beginnt.". KEYS: until that many seconds into the run keys were
pressed; a key stops the screen reader's speech, so a sentence whose speech
began before then may be cut off.
"""
import sys


def norm(s):
    return " ".join(s.split())


def main():
    name, speech, program, from_line, seconds = sys.argv[1:6]
    keys = float(sys.argv[6]) if len(sys.argv) > 6 else None
    spoken = []  # (begin, text, ended)
    with open(speech, encoding="utf-8") as f:
        lines = f.read().splitlines()[int(from_line):]
    for line in lines:
        kind, _, rest = line.partition(" ")
        t, _, text = rest.partition(" ")
        if kind == "beginn":
            spoken.append([float(t), norm(text), False])
        elif kind == "ende":
            for s in reversed(spoken):
                if s[1] == norm(text) and not s[2]:
                    s[2] = True
                    break
    published, begin = [], None
    with open(program, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ", 3)
            if parts[0] == "begin" and begin is None:
                begin = float(parts[1]) / 1000
            elif parts[0] == "satz":
                published.append((float(parts[1]) / 1000, float(parts[2]) / 1000, norm(parts[3])))
    if begin is None:
        print(f"FAILED: {name}: no run began")
        return 1
    published = [p for p in published if p[1] - begin <= float(seconds)]

    failed = 0
    i = 0  # next spoken piece
    lags = []
    for said_at, picture, text in published:
        rest, start, whole = text, None, True
        while rest and i < len(spoken):
            piece = spoken[i][1]
            if rest.startswith(piece) and piece:
                if start is None:
                    start = spoken[i][0]
                whole = whole and spoken[i][2]
                rest = norm(rest[len(piece):])
            elif start is not None:
                break  # a sentence interrupted by other speech
            i += 1
        if rest or start is None:
            print(f"FAILED: {name}: not spoken: {text}")
            failed += 1
            continue
        if not whole and keys is not None and start < begin + keys:
            print(f"note: {name}: cut off by a key: {text}")
        elif not whole:
            print(f"FAILED: {name}: cut off: {text}")
            failed += 1
        lags.append(start - picture)
        print(f"{name:15s} {picture - begin:6.1f} s  Lag {start - picture:4.1f} s  {text}")
    if not published or not published[0][2].startswith(f"{name} beginnt."):
        print(f"FAILED: {name}: the run's first sentence does not begin with '{name} beginnt.'")
        failed += 1
    if lags:
        print(f"{name:15s} {len(lags)} sentences in {seconds} s, lag mean {sum(lags) / len(lags):.1f} s, "
              f"max {max(lags):.1f} s")
    return 1 if failed else 0


sys.exit(main())
