# Sourced by the other scripts: installs what a fresh Debian machine lacks
# and configures the build. Quiet when everything is already there.
set -euo pipefail

KETU_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KETU_BUILD="${KETU_BUILD:-$KETU_ROOT/build}"
# The sanitized build: the desktop program, its widget tests and the fuzz
# targets, with clang's sanitizers.
KETU_ASAN_BUILD="${KETU_ASAN_BUILD:-$KETU_ROOT/build-asan}"
# ThreadSanitizer: only the tests of the parallel code and what they stand on.
KETU_TSAN_BUILD="${KETU_TSAN_BUILD:-$KETU_ROOT/build-tsan}"

KETU_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libgl-dev xvfb xauth locales libboost-math-dev libzip-dev libpugixml-dev
  libsqlite3-dev libfast-float-dev poppler-utils)

# Without arguments: the packages every build needs (KETU_PACKAGES).
ketu_missing_packages() {
  local missing=()
  local wanted=("$@")
  [ "${#wanted[@]}" -eq 0 ] && wanted=("${KETU_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

ketu_install_packages() {
  local missing
  missing="$(ketu_missing_packages "$@")"
  [ -z "$missing" ] && return 0
  echo "Installing: $missing" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >/dev/null
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

ketu_has_czech_locale() { locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; }

# The Czech locale, so that tests can prove numbers do not depend on it.
ketu_ensure_czech_locale() {
  ketu_has_czech_locale && return 0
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

# Address and undefined-behaviour sanitizers with clang (GCC's UBSan misses
# float-to-int overflow): everything the normal build has but the
# benchmarks, the desktop program and its widget tests included, plus the
# libFuzzer targets. One folder, so the core is compiled once for both.
ketu_configure_sanitized() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$KETU_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKETU_SANITIZE=ON -DKETU_FUZZ=ON -DKETU_WITH_QT=ON -DKETU_BENCH=OFF "$@" >/dev/null
  fi
}

# ThreadSanitizer with clang, for ketu_parallel_tests alone: the numerics
# library and those tests, neither Qt nor the application model.
ketu_configure_tsan() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$KETU_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKETU_TSAN=ON -DKETU_WITH_QT=OFF -DKETU_BENCH=OFF "$@" >/dev/null
  fi
}

# Any sanitizer report ends the process with a failure.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
# Memory the system's libraries keep until the process ends (font caches,
# Qt's plugins) is no leak of ours; the file names only those libraries.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$KETU_ROOT/tests/system_library_leaks.supp:print_suppressions=0}"

ketu_jobs() { nproc 2>/dev/null || echo 2; }
