# One helper per kind of target. Sources are globbed per folder, so a new file in a
# subsystem needs no CMake edit.

# ligora_subsystem(NAME [DEPS targets...] [UI_DEPS targets...])
#   core library ligora_NAME from src/NAME/*.cpp, and, when src/NAME/ui/ has sources, the
#   library of its windows ligora_NAME_ui (linking ligora_NAME, UI_DEPS and QtWidgets).
#   DEPS and UI_DEPS name only libraries of lower layers (README.md, "Layers"), so a window
#   that reaches up fails its program's link.
function(ligora_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
  if(sources)
    add_library(ligora_${name} STATIC ${sources})
    target_include_directories(ligora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(ligora_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(ligora_${name} INTERFACE)
    target_include_directories(ligora_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(ligora_${name} INTERFACE ${ARG_DEPS})
  endif()
  file(GLOB ui_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/ui/*.cpp ${PROJECT_SOURCE_DIR}/src/${name}/ui/*.h)
  if(ui_sources)
    add_library(ligora_${name}_ui STATIC ${ui_sources})
    set_target_properties(ligora_${name}_ui PROPERTIES AUTOMOC ON)
    target_include_directories(ligora_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(ligora_${name}_ui PUBLIC ligora_${name} ${ARG_UI_DEPS} Qt6::Widgets)
  endif()
endfunction()

# Seconds one test may take. The slowest tests take about 20 s in the ASan Debug build on two
# busy cores (Atomicity.EverySyncIsNeeded) and 7 s in the plain build.
set(LIGORA_TEST_TIMEOUT 120 CACHE STRING "Time limit of one test in seconds")

# ligora_tests(NAME [LIBS targets...] [DIR folder])
#   GoogleTest program test_NAME from tests/DIR/*.cpp (DIR defaults to NAME), run by CTest
#   with the offscreen Qt platform and private HOME/XDG folders. Every test has a time limit,
#   so one that hangs (a modal dialog nobody closes) fails instead of stopping the run.
function(ligora_tests name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${name})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target test_${name})
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ligora_testsupport GTest::gtest)
  target_compile_definitions(${target} PRIVATE
    LIGORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ARG_DIR MATCHES "/ui$")
    target_compile_definitions(${target} PRIVATE LIGORA_TEST_QT)
  endif()
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${LIGORA_TEST_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
