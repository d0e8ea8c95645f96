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

# GCC's undefined-behaviour set leaves out a double converted to an integer that cannot hold it
# (clang's includes it): it is asked for by name, so both compilers report it.
if(HALVORN_SANITIZE AND NOT HALVORN_FUZZ_INSTRUMENTED)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# ThreadSanitizer, for the tests of libraries used from several threads (the system's Xerces-C
# and Qt are not instrumented: races inside them go unseen, ours do not).
if(HALVORN_SANITIZE_THREAD)
  if(HALVORN_SANITIZE OR BUILD_FUZZERS)
    message(FATAL_ERROR "HALVORN_SANITIZE_THREAD does not combine with HALVORN_SANITIZE or BUILD_FUZZERS")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Shared libraries must resolve every symbol at link time. Sanitized shared libraries leave the
# sanitizer runtime to the program that loads them, so the check is off in those builds.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT HALVORN_SANITIZE AND NOT HALVORN_SANITIZE_THREAD
   AND NOT HALVORN_FUZZ_INSTRUMENTED)
  set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -Wl,--no-undefined")
endif()

# Debug information of every object in builds that have it: line tables (-g1) keep file:line in
# backtraces, sanitizer reports and profiles at a fraction of the cost of full information.
# -DHALVORN_DEBUG_INFO=-g to inspect variables in a debugger.
set(HALVORN_DEBUG_INFO "-g1" CACHE STRING "Debug-information option in Debug and RelWithDebInfo builds")
if(HALVORN_DEBUG_INFO)
  add_compile_options("$<$<CONFIG:Debug,RelWithDebInfo>:${HALVORN_DEBUG_INFO}>")
endif()

# The default build type (RelWithDebInfo, which the README's commands make) optimises as Release
# does: the screening fills, TIFF lines and curve loops rely on GCC's vectoriser, which runs in full
# only at -O3. Debug information stays as HALVORN_DEBUG_INFO sets it; no option changes rounding
# (no fast math, and the screening libraries keep -ffp-contract=off), so results stay bit for bit.
foreach(lang C CXX)
  string(REGEX REPLACE "(^| )-O[0-9s]( |$)" "\\1-O3\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
    "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
endforeach()

# lld links the large test programs about three times faster than ld.bfd.
option(HALVORN_USE_LLD "Link with lld where it is installed" ON)
if(HALVORN_USE_LLD)
  find_program(HALVORN_LLD ld.lld)
  if(HALVORN_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Unity builds: a target compiles its sources in batches of HALVORN_UNITY_BATCH_SIZE files, so
# that the headers a batch shares are parsed once. Every library (halvorn_add_library) and test
# program (halvorn_add_test) is one; a target that must not be sets UNITY_BUILD OFF after it is
# declared, with the reason, and a file that must be compiled alone carries
# SKIP_UNITY_BUILD_INCLUSION. In a batch, file-local names of its files meet: give file-local
# helpers names of their own or put them in one private header, and check with
# scripts/unity-collisions.py (same-named file-local functions of a batch, which may overload
# silently). HALVORN_UNITY_BUILD=OFF compiles every file on its own (to check that each file
# includes what it uses).
option(HALVORN_UNITY_BUILD "Compile targets in batches of sources (unity build)" ON)
set(HALVORN_UNITY_BATCH_SIZE 8 CACHE STRING "Number of sources compiled together in a unity build")

function(halvorn_unity_build target)
  # A target of one source gains nothing from a batch.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx|cc|c)$")
  list(LENGTH sources count)
  if(HALVORN_UNITY_BUILD AND count GREATER 1)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${HALVORN_UNITY_BATCH_SIZE})
    # GCC takes an included source for a header and warns that a class derives from a class of
    # the anonymous namespace (harmless: it is the same translation unit).
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
