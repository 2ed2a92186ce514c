#!/usr/bin/env bash
# Installs what is missing, builds and starts Tolvane Download on the user's display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"

install_packages "${run_packages[@]}"
build run
exec "$root/build/bin/tolvane-download"
