#!/usr/bin/env bash
# The memory the settings take for a normal settings file, one of unknown
# keys just under the 1 MiB that is read whole, one whose one key holds a
# 50 MB string, and one with a million keys Amvo does not know:
# each in a fresh process (bench/SettingsFileBench), peak and at rest beyond
# what the process held before opening them. The file is a copy: the
# settings may set an oversized one aside.
# AMVO_BENCH names the program (default: the release build's).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench=${AMVO_BENCH:-$here/build/release/bench/SettingsFileBench}
[ -x "$bench" ] || { echo "settings-memory: no program at $bench (build the release preset)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
normal = {"appLanguage": "english", "railEdge": "right", "railSize": "standard",
          "hasCompletedTovikOnboarding": True, "clipboardHistoryLimit": 40,
          "railModuleOrder": ["today", "calendar", "prayers", "notes", "focus"]}
def write(name, values):
    with open(f"{work}/{name}.json", "w") as f:
        json.dump(values, f, indent=4, sort_keys=True)
write("normal", normal)
write("large-string", dict(normal, someoneElsesKey="x" * 50_000_000))
many = dict(normal)
many.update((f"unknownKey{i}", i) for i in range(1_000_000))
write("million-keys", many)
# The largest file read whole: unknown keys up to just under 1 MiB.
most = dict(normal)
most.update((f"unknownKey{i}", i) for i in range(33_000))
write("under-the-cap", most)
PY

for kind in normal under-the-cap large-string million-keys; do
  mkdir -p "$work/run-$kind"
  cp "$work/$kind.json" "$work/run-$kind/defaults.json"
  printf '%-13s ' "$kind"
  # What it says of a file it sets aside goes to standard error.
  "$bench" "$work/run-$kind/defaults.json" 2>>"$work/said"
done
