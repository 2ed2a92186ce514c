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
  xvfb openbox x11-utils xdotool xcompmgr imagemagick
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
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# build DIR [cmake options...]
build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$(nproc)"
}
