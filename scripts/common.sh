# shellcheck shell=bash
# What the scripts share. All of it talks on standard error, and only when there is work to do.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

build_packages=(g++ cmake ninja-build pkgconf libcli11-dev libdeflate-dev libgd-dev libicu-dev
  libpng-dev libpugixml-dev libzip-dev)

# quietly COMMAND...: shows what the command printed only if it fails.
quietly() {
  local output
  output=$("$@" 2>&1 </dev/null) && return
  printf '%s\n' "$output" >&2
  return 1
}

# install_packages PACKAGE...: installs those that are missing, and those that every build needs.
install_packages() {
  local wanted=("${build_packages[@]}" "$@") installed package missing=() as_root=()
  installed=$(dpkg-query -W -f '${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null) || true
  for package in "${wanted[@]}"; do
    [[ $'\n'$installed == *$'\n'"$package installed"* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  quietly "${as_root[@]}" apt-get update
  quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install --yes --no-install-recommends "${missing[@]}"
}

# build PRESET: brings build/PRESET up to date. Of two that run at once, one waits.
build() {
  local folder=$root/build/$1
  mkdir -p "$folder"
  if [[ ! -f $folder/build.ninja ]]; then
    echo "Building build/$1, which takes a few minutes the first time" >&2
    quietly flock "$folder" cmake -S "$root" --preset "$1"
  fi
  quietly flock "$folder" cmake --build "$folder"
}
