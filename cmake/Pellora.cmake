# Helpers shared by every target of the project.

# Warnings and sanitizers for our own code only (third-party headers come in as SYSTEM).
function(pellora_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wimplicit-fallthrough)
  # g++ 12 reports false positives for these once it inlines deeply (-O2/-O3: std::string copies,
  # nlohmann::json, std::function, replaced operator new); they are checked in the debug build only.
  target_compile_options(${target} PRIVATE
                         "$<IF:$<CONFIG:Debug>,-Wnull-dereference,-Wno-restrict;-Wno-mismatched-new-delete;-Wno-maybe-uninitialized>")
  if(PELLORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(PELLORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each test program links most of the game, and with the sanitizers the debug tree passed 8 GB, more
# than a small machine has to spare. Compressed debug information (gdb and the sanitizers read it as
# is), no position-independent executables (their relocation tables were a third of each program)
# and thin archives bring it to under 5 GB.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT EMSCRIPTEN)
  add_compile_options(-gz -fno-pie)
  add_link_options(-gz -no-pie)
  # Thin archives: a library lists its object files instead of holding a second copy of them.
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endif()

# The browser's side of a module sits beside the desktop one, in a web/ folder: the browser build
# takes web/Name.cpp in place of Name.cpp of the folder above; the desktop build ignores web/ folders.
function(pellora_platform_sources list)
  set(kept)
  foreach(source ${${list}})
    get_filename_component(folder ${source} DIRECTORY)
    get_filename_component(name ${source} NAME)
    if(EMSCRIPTEN)
      if(NOT folder MATCHES "/web$" AND EXISTS ${folder}/web/${name})
        continue()
      endif()
    elseif(folder MATCHES "/web$")
      continue()
    endif()
    list(APPEND kept ${source})
  endforeach()
  set(${list} ${kept} PARENT_SCOPE)
endfunction()

# pellora_module(<name> DIR <folder under src> [DEPS <targets>...])
# One static library per module, from every .cpp under its folder; alias pellora::<name>.
function(pellora_module name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${ARG_DIR}/*.cpp)
  pellora_platform_sources(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    pellora_compile_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(pellora::${name} ALIAS ${name})
endfunction()

# pellora_test_dir(<name> DIR <folder under tests> LIBS <targets>...)
# One GoogleTest program per test folder, registered with CTest.
function(pellora_test_dir name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pellora_test_support GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  pellora_compile_options(${name})
  # Parametrised cases are named by their name generators, not by the printed values of their parameters
  # (texts with line ends and quotes, or bytes, make unreadable names).
  # A test that saves without a data folder of its own saves under the build tree, never into the
  # developer's own game (the default data folder is $XDG_DATA_HOME/pellora).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "PELLORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                                  ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${CMAKE_BINARY_DIR}/test-data-home")
endfunction()
