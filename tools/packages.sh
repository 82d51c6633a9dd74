# Sourced by run.sh and test.sh: the Debian packages the project needs, and
# the one function that installs what is missing.

# To build and run the program.
BUILD_PACKAGES="cmake g++ make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libchafa-dev libpng-dev zlib1g-dev console-data libeigen3-dev libcairo2-dev libflint-dev libqrencode-dev"
# Further, to run every test.
TEST_PACKAGES="clang-format zbar-tools tmux xterm kitty xvfb xdotool x11-apps imagemagick procps groff man-db desktop-file-utils dpkg-dev file lintian gnuplot-nox hyperfine time poppler-utils fonts-dejavu-core strace jq linux-perf"
# The WebAssembly build for the browser (zopfli packs calculo.html), its
# server and its tests in three engines: chromium, firefox-esr, and
# WebKitGTK through its WebDriver (which runs under xvfb); npm comes with
# some builds of nodejs, and ensure_npm adds Debian's otherwise.
WEB_PACKAGES="emscripten chromium firefox-esr webkit2gtk-driver xvfb nodejs python3 zopfli"

# ensure_packages PACKAGE...: as root, installs the missing ones from Debian;
# otherwise prints the single line that would, and fails.
ensure_packages() {
  missing=""
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $package"
    fi
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing from Debian:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null && apt-get install -y -q $missing >/dev/null || {
      echo "apt-get could not install:$missing" >&2
      return 1
    }
  else
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install$missing" >&2
    return 1
  fi
}

# configure_and_build DIR [CMAKE OPTIONS...]
configure_and_build() {
  dir="$1"
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null &&
    cmake --build "$dir" -j "$(nproc)"
}

# ensure_npm: npm, from Debian when the installed nodejs did not bring it.
ensure_npm() {
  command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# configure_and_build_web: the program for the browser in build-web/, its
# page in build-web/site/. The page carries one npm package (lean-qr, the
# QR codes), pinned by package-lock.json: installed first where missing.
configure_and_build_web() {
  if [ ! -f node_modules/lean-qr/index.mjs ]; then
    ensure_npm
    npm ci --omit=dev --no-audit --no-fund >/dev/null
  fi
  configure_and_build build-web -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
}
