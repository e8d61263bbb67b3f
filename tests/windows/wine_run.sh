#!/usr/bin/env bash
# Runs a Windows program under Wine for a test: wine_run.sh <wine dir> <LANG>
# <program> [arguments]. The prefix in <wine dir> is made if it is not there
# yet; the program draws on the X server of DISPLAY.
set -euo pipefail
wine_dir=$1 lang=$2
shift 2
[ -n "${DISPLAY:-}" ] || { echo "wine_run.sh: no X server (DISPLAY is not set)" >&2; exit 1; }
source "$(dirname "$0")/../../tools/wine_prefix.sh" "$wine_dir"
wine_prefix_make "$wine_dir"
export LANG=$lang LC_ALL=$lang
exec wine "$@"
