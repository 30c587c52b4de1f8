# Shared headers precompiled once per target: std (plain code), qt (windows), gtest (tests).
option(TESSERA_PCH "Precompile the headers shared by a target's units" ON)
function(tessera_pch target)
  if(NOT TESSERA_PCH)
    return()
  endif()
  set(headers)
  foreach(kind IN LISTS ARGN)
    list(APPEND headers ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Test and benchmark code in the sanitizer build: unoptimised, which compiles it about three
# times faster; the code under test keeps its optimisation.
function(tessera_quick_compile target)
  if(TESSERA_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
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
