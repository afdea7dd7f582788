#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture of the main window: the real word processor on a
# virtual X server (Xvfb) showing docs/screenshot-sample.rtf, photographed with ImageMagick's
# import. The program runs with folders and settings of its own, so nothing of the user's is read
# or written. Builds qel as scripts/run.sh does, unless $QEL names a program to photograph.
#   scripts/readme-screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot.png}")
sample=$PWD/docs/screenshot-sample.rtf

for tool in xvfb-run xdotool import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "error: $tool is not installed (scripts/install-deps.sh --test-peers installs it)" >&2
    exit 1
  fi
done
if [ -z "${QEL:-}" ]; then
  scripts/install-deps.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF
  cmake --build build/release --target qel
  QEL=$PWD/build/release/shell/qel
fi

# Short paths: the program's channel socket lies in the runtime folder, and a socket's path must
# fit in 108 bytes.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in home config data cache tmp run; do mkdir -p "$work/$folder"; done
chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb QEL SAMPLE=$sample OUTPUT=$output
: >"$work/Corvanta.ini"
export SETTINGS=$work/Corvanta.ini

# Under Xvfb: start the program maximised on the sample, decline what a first start offers
# (personalisation, then where to find it later), let it lay out and paint, photograph the screen.
cat >"$work/shoot.sh" <<'EOF'
#!/usr/bin/env bash
set -u
"$QEL" -sfn "$SETTINGS" -dss -m "$SAMPLE" &
program=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" >/dev/null 2>&1; then
  echo "error: the main window did not appear" >&2
  kill -KILL $program
  exit 1
fi
for i in $(seq 1 12); do
  box=$(xdotool search --onlyvisible --name "^(Confirm|Information)$" 2>/dev/null | head -n 1)
  if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Escape; fi
  sleep 0.5
done
sleep 2
import -window root "$OUTPUT"
status=$?
kill -TERM $program
wait $program
exit $status
EOF
chmod +x "$work/shoot.sh"
mkdir -p "$(dirname "$output")"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/shoot.sh"
echo "wrote $output"
