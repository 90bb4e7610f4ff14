# Sourced by tools/run-tests and tools/fuzz-mesh: configures a build tree under AddressSanitizer and
# UndefinedBehaviorSanitizer, through ccache when there is one.
# usage: configure_sanitized TREE [more cmake arguments]
configure_sanitized() {
  local tree="$1"
  shift
  local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags" >/dev/null
}
