# halvorn_add_library: declares one library of the standard folder layout.
#
#   halvorn_add_library(<target> [SHARED|STATIC|INTERFACE]
#                       [PUBLIC_LINKS ...] [PRIVATE_LINKS ...]
#                       [SOURCES ...] [INCLUDE_DIR dir] [QT])
#
# QT runs moc and rcc over the library (AUTOMOC, AUTORCC): the exported and private headers
# and the *.qrc packages of src/ and resources/ join the globbed sources.
#
# Layout of the calling folder:
#   include/<target>/   exported headers (the only ones other libraries include)
#   src/                implementation (*.cpp, *.c, private headers); globbed unless SOURCES is given
#   tests/              GoogleTest programs (added when BUILD_TESTING)
#   bench/              Google Benchmark programs (added when BUILD_BENCHMARKS)
#   fuzz/               fuzz entry points with their seed corpora (added when BUILD_TESTING or
#                       BUILD_FUZZERS)
#
# Shared libraries get the export header <target>/<target>_export.h with the macro
# <TARGET>_EXPORT (the one export-macro scheme of the project); static libraries get the
# same header with an empty macro so headers compile either way.
include(GenerateExportHeader)

function(halvorn_add_library target)
  cmake_parse_arguments(ARG "SHARED;STATIC;INTERFACE;QT" "INCLUDE_DIR" "PUBLIC_LINKS;PRIVATE_LINKS;SOURCES" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT ARG_INCLUDE_DIR)
    set(ARG_INCLUDE_DIR "${dir}/include")
  endif()

  if(ARG_INTERFACE)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${ARG_INCLUDE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_LINKS})
  else()
    if(NOT ARG_SOURCES)
      file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${dir}/src/*.cpp" "${dir}/src/*.c")
    endif()
    if(ARG_QT)
      file(GLOB qt_inputs CONFIGURE_DEPENDS "${ARG_INCLUDE_DIR}/*/*.h" "${dir}/src/*.h"
        "${dir}/src/*.qrc" "${dir}/resources/*.qrc")
      list(APPEND ARG_SOURCES ${qt_inputs})
    endif()
    if(ARG_STATIC)
      add_library(${target} STATIC ${ARG_SOURCES})
    else()
      add_library(${target} SHARED ${ARG_SOURCES})
    endif()
    set(export_dir "${CMAKE_BINARY_DIR}/exports/${target}")
    string(TOUPPER "${target}" upper)
    generate_export_header(${target}
      BASE_NAME ${target}
      EXPORT_MACRO_NAME ${upper}_EXPORT
      EXPORT_FILE_NAME "${export_dir}/${target}/${target}_export.h")
    if(ARG_STATIC)
      target_compile_definitions(${target} PUBLIC ${upper}_STATIC_DEFINE)
    endif()
    target_include_directories(${target}
      PUBLIC "${ARG_INCLUDE_DIR}" "${export_dir}"
      PRIVATE "${dir}/src")
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS} halvorn_warnings)
    set_target_properties(${target} PROPERTIES
      POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden
      C_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib"
      ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
    if(ARG_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
    halvorn_unity_build(${target})
  endif()

  if(BUILD_TESTING AND EXISTS "${dir}/tests/CMakeLists.txt")
    add_subdirectory("${dir}/tests" "${CMAKE_CURRENT_BINARY_DIR}/tests")
  endif()
  if((BUILD_TESTING OR BUILD_FUZZERS) AND EXISTS "${dir}/fuzz/CMakeLists.txt")
    add_subdirectory("${dir}/fuzz" "${CMAKE_CURRENT_BINARY_DIR}/fuzz")
  endif()
  if(BUILD_BENCHMARKS AND EXISTS "${dir}/bench/CMakeLists.txt")
    add_subdirectory("${dir}/bench" "${CMAKE_CURRENT_BINARY_DIR}/bench")
  endif()
endfunction()
