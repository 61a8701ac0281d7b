# The browser build (emscripten): the libraries the game uses come as headers from the Debian packages,
# exposed through a folder of links that holds only them (the system's /usr/include must never reach the
# WebAssembly compiler, its C library would shadow emscripten's); GL, threads and HTTP come from the
# browser, so their targets are empty here and the web program's link options bring them in.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the emscripten build only")
endif()

set(PELLORA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${PELLORA_WEB_INCLUDE})
foreach(folder nlohmann glm fmt stb rapidjson)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  if(NOT EXISTS ${PELLORA_WEB_INCLUDE}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${PELLORA_WEB_INCLUDE}/${folder} SYMBOLIC)
  endif()
endforeach()

# Every target, so that code including <stb/...> without naming a library still finds it; cmake/web
# fills what emscripten's C++ library lacks.
include_directories(SYSTEM ${PELLORA_WEB_INCLUDE} ${CMAKE_CURRENT_LIST_DIR}/web)
# The flags our compile options give g++ alone are unknown to clang. emscripten also defines the old
# macro `unix` (g++ does not in C++20 mode), which would turn every name `unix` into 1.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option -Uunix)

# Exceptions as WebAssembly's own (the game catches content and composition errors); threads as web
# workers, which need the page served with cross-origin isolation (collector --serve does).
add_compile_options(-fwasm-exceptions -pthread)
add_link_options(-fwasm-exceptions -pthread)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(glfw INTERFACE IMPORTED GLOBAL)
add_library(GLESv2 INTERFACE IMPORTED GLOBAL)
