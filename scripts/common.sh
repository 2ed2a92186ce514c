# Shared by run.sh and test.sh: installs what the project needs and builds it.

packages=(
  cmake g++ make lld dpkg-dev desktop-file-utils
  clang libclang-rt-14-dev
  qt6-base-dev qt6-image-formats-plugins libgl-dev libxcb1-dev libx11-dev
  fonts-dejavu-core fonts-wqy-microhei
  xvfb openbox x11-utils xdotool xcompmgr imagemagick
  lighttpd
  libsodium-dev pkg-config
)

install_packages() {
  local missing=()
  for package in "${packages[@]}"; do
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
