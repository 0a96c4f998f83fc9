# Sourced by the other scripts: installs what a fresh Debian machine lacks
# and configures the build. Quiet when everything is already there.
set -euo pipefail

KETU_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KETU_BUILD="${KETU_BUILD:-$KETU_ROOT/build}"

KETU_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
  qt6-base-dev libgl-dev xvfb xauth locales)

ketu_missing_packages() {
  local missing=()
  for p in "${KETU_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

ketu_install_packages() {
  local missing
  missing="$(ketu_missing_packages)"
  [ -z "$missing" ] && return 0
  echo "Installing: $missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >/dev/null
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# The Czech locale, so that tests can prove numbers do not depend on it.
ketu_ensure_czech_locale() {
  locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ -f /etc/locale.gen ]; then
    $sudo sed -i 's/^# *cs_CZ.UTF-8 UTF-8/cs_CZ.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null 2>&1 || true
  fi
}

ketu_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KETU_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

ketu_jobs() { nproc 2>/dev/null || echo 2; }
