# Shared by run.sh and test.sh: installs what the project needs and builds it.

# What building and running the programs needs.
run_packages=(
  cmake g++ make lld
  qt6-base-dev qt6-image-formats-plugins libgl-dev libxcb1-dev libx11-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-dejavu-core
  libsodium-dev libssl-dev pkg-config
)
# What the tests need besides: the package tools and checkers, clang for the fuzzers, an X
# display of their own driven from outside, a font for Chinese texts and the web server.
test_packages=(
  dpkg-dev desktop-file-utils lintian appstream
  clang libclang-rt-14-dev
  fonts-wqy-microhei
  xvfb openbox x11-utils xdotool xcompmgr imagemagick dbus-daemon
  lighttpd
)

# install_packages PACKAGE...: installs those that are missing.
install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  if ((${#missing[@]})); then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" bash -c "$(declare -f install_without_services); install_without_services \"\$@\"" _ \
      "${missing[@]}"
  fi
}

# install_without_services PACKAGE...: installs the packages without starting their services,
# then disables the services the install enabled: the commands need the programs only, and
# lighttpd's service, say, would otherwise serve port 80 on every interface from now on and
# after every boot. Runs as root.
install_without_services() {
  set -euo pipefail
  local policy=/usr/sbin/policy-rc.d
  # An administrator's own policy stays as it is.
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\n# Tolvane: no service starts while its packages install\nexit 101\n' >"$policy"
    chmod 755 "$policy"
    trap "rm -f '$policy'" EXIT
  fi
  links() { find /etc/systemd/system /etc/rc[0-6S].d -type l 2>/dev/null | sort; }
  local before
  before=$(links)
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
  # Undo exactly the enabling the install did, as "systemctl disable" would, so that upgrades
  # keep the services disabled: update-rc.d disables a service with an init script for both
  # init systems; a systemd unit without one loses the links the install gave it.
  local link added
  added=$(comm -13 <(echo "$before") <(links))
  for link in $(grep -o '^/etc/rc[0-6S]\.d/S[0-9][0-9].*' <<<"$added" | sed 's|.*/S[0-9][0-9]||' | sort -u || true); do
    update-rc.d "$link" disable >/dev/null
  done
  for link in $(grep '^/etc/systemd/system/' <<<"$added" || true); do
    rm -f "$link"
  done
}

# build PRESET [cmake options...]: configures with that preset of CMakePresets.json and the
# options, and builds everything. CMake looks for the presets in the current folder.
build() {
  local preset=$1
  shift
  (cd "$root" && cmake --preset "$preset" "$@" && cmake --build --preset "$preset" -j "$(nproc)")
}
