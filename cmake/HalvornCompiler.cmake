# Compiler settings shared by every target: warnings, ccache, sanitizers.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The base dir makes cached objects reusable from any checkout folder (CI clones elsewhere).
  # The sloppiness lets ccache cache compilations that use a precompiled header (the test
  # programs do) and the creation of the header itself; GCC also needs -fpch-preprocess there
  # (HalvornTesting.cmake). It is given here, not in a user's ccache configuration.
  set(HALVORN_LAUNCHER "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};CCACHE_NOHASHDIR=1;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER "${HALVORN_LAUNCHER}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${HALVORN_LAUNCHER}")
endif()

add_library(halvorn_warnings INTERFACE)
# Options only one compiler knows are given to that compiler alone (clang has no -Wshadow=local).
target_compile_options(halvorn_warnings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-unused-parameter>
  $<$<COMPILE_LANG_AND_ID:CXX,Clang>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter>
  $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>)

# The fuzz build: every library and program carries libFuzzer's coverage instrumentation and the
# sanitizers, so that the fuzzers see the code they fuzz; only the fuzz binaries link libFuzzer.
set(HALVORN_FUZZ_INSTRUMENTED OFF)
if(BUILD_FUZZERS)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(HALVORN_FUZZ_INSTRUMENTED ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "BUILD_FUZZERS needs clang (-DCMAKE_CXX_COMPILER=clang++): only the replay tests are built")
  endif()
endif()

if(HALVORN_SANITIZE AND NOT HALVORN_FUZZ_INSTRUMENTED)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Shared libraries must resolve every symbol at link time. Sanitized shared libraries leave the
# sanitizer runtime to the program that loads them, so the check is off in those builds.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT HALVORN_SANITIZE AND NOT HALVORN_FUZZ_INSTRUMENTED)
  set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -Wl,--no-undefined")
endif()
