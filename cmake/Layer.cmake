# Shared headers precompiled once per kind and reused by every target of that kind: std (plain
# code), qt (windows), gtest (tests). A copy per target would cost each of them a quarter minute
# of compiling and, for the Qt headers, a hundred megabytes of disk.
option(TESSERA_PCH "Precompile the headers shared by a target's units" ON)
function(tessera_pch target)
  if(NOT TESSERA_PCH)
    return()
  endif()
  set(kinds ${ARGN})
  if(NOT TESSERA_SANITIZE)
    list(REMOVE_ITEM kinds only)  # built-only code compiles as everything else there
  endif()
  list(JOIN kinds _ kind)
  set(carrier tessera_pch_${kind})
  if(NOT TARGET ${carrier})
    set(headers)
    foreach(k IN LISTS kinds)
      if(NOT k STREQUAL "only")
        list(APPEND headers ${CMAKE_SOURCE_DIR}/cmake/pch/${k}.h)
      endif()
    endforeach()
    # The carrier compiles as its users do (a precompiled header only serves a unit compiled
    # with the same options): fmt as linked, Qt's position-independent code, the tests' -O0,
    # and for "only" the flags of code that is only built.
    add_library(${carrier} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/carrier.cpp)
    target_link_libraries(${carrier} PRIVATE fmt::fmt)
    if("qt" IN_LIST kinds)
      target_link_libraries(${carrier} PRIVATE Qt6::Widgets Qt6::PrintSupport)
    endif()
    if("gtest" IN_LIST kinds)
      target_link_libraries(${carrier} PRIVATE GTest::gtest GTest::gmock)
      tessera_quick_compile(${carrier})
    endif()
    if("only" IN_LIST kinds)
      tessera_build_only(${carrier})
    endif()
    target_precompile_headers(${carrier} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${carrier})
endfunction()

# Test and benchmark code in the sanitizer build: unoptimised, which compiles it about three
# times faster; the code under test keeps its optimisation.
function(tessera_quick_compile target)
  if(TESSERA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Code that the sanitizer build only compiles and links, and no test runs (the benchmarks, the
# screens program): unoptimised, without line tables and without instrumentation, which no
# report will need; it still links against the instrumented libraries.
function(tessera_build_only target)
  if(TESSERA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -g0 -fno-sanitize=all)
  endif()
endfunction()

# A layer's units compile in batches of eight: the model's headers are then parsed, and their
# inline code instrumented and optimised, once a batch instead of once a unit, which takes a
# third off the sanitizer build. Names in a unit's anonymous namespace must differ from those
# of its neighbours.
option(TESSERA_UNITY "Compile each layer's units in batches" ON)
function(tessera_unity target)
  if(TESSERA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# One library per folder: the plain top level as <name>, its Qt code in ui/ as <name>_ui.
# Sources are picked up by glob so that adding a unit needs no edit here.
function(tessera_layer name)
  cmake_parse_arguments(L "" "" "DEPS;UI_DEPS" ${ARGN})
  # A large layer groups its units in subfolders by job; ui/ holds its Qt code.
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/ui/[^/]*$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  tessera_pch(${name} std)
  tessera_unity(${name})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    file(GLOB ui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
    add_library(${name}_ui STATIC ${ui_srcs})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON AUTORCC ON)
    # moc keeps its old findings when a header joins the glob in an existing build: start it
    # afresh whenever the list of files changes.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_ui_sources.txt)
    set(old_list "")
    if(EXISTS ${list_file})
      file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL "${ui_srcs}")
      file(REMOVE_RECURSE ${CMAKE_CURRENT_BINARY_DIR}/${name}_ui_autogen)
      file(WRITE ${list_file} "${ui_srcs}")
    endif()
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets Qt6::PrintSupport ${L_UI_DEPS})
    tessera_pch(${name}_ui std qt)
    tessera_unity(${name}_ui)
  endif()
endfunction()

# A program: an executable from the given sources, linked to the given libraries.
function(tessera_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_link_libraries(${name} PRIVATE ${P_LIBS})
endfunction()

# A program's help page beside it, from help/<name>.html of the folder, with the help text of
# the dialogs that both planners share put in where the page names it.
function(tessera_help_page name)
  foreach(teil kalender_bereichsplan dialoge)
    set(gemeinsam ${CMAKE_SOURCE_DIR}/courseshell/help/${teil}.html)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${gemeinsam})
    string(TOUPPER "HILFE_${teil}" platz)
    file(READ ${gemeinsam} text)
    string(STRIP "${text}" ${platz})
  endforeach()
  configure_file(help/${name}.html ${CMAKE_BINARY_DIR}/bin/help/${name}.html @ONLY)
endfunction()
