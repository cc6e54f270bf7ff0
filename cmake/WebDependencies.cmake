# The outside libraries of the web build (Emscripten), under the names the native trees use, so that
# the layers link as they do there. scripts/web-libs builds them into QEL_WEB_LIBS from the
# distribution's source packages; stb and nlohmann-json are the installed headers.
set(QEL_WEB_LIBS "" CACHE PATH "Prefix of the libraries scripts/web-libs built")
if(NOT EXISTS "${QEL_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "QEL_WEB_LIBS must name the folder scripts/web-libs built (no ${QEL_WEB_LIBS}/lib/libSDL2.a)")
endif()

function(qel_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QEL_WEB_LIBS}/include")
  if(ARGN)
    list(TRANSFORM ARGN PREPEND "${QEL_WEB_LIBS}/lib/")
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

qel_web_library(Threads::Threads)
qel_web_library(nlohmann_json::nlohmann_json)
qel_web_library(PkgConfig::STB)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${QEL_WEB_LIBS}/include/stb")
qel_web_library(SQLite::SQLite3 libsqlite3.a)
qel_web_library(GIF::GIF libgif.a)
qel_web_library(ZLIB::ZLIB libz.a)
qel_web_library(pugixml::pugixml libpugixml.a)
qel_web_library(SDL2::SDL2 libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${QEL_WEB_LIBS}/include/SDL2")
qel_web_library(CLI11::CLI11)
# No libcurl: the page's fetch moves the bytes (app/web/FetchTransport); only the headers of the
# transport that is not used, from the installed development package.
qel_web_library(CURL::libcurl)

# The game throws and catches (scenario errors, I/O); Emscripten leaves exceptions off unless asked.
add_compile_options(-fexceptions)
# The toolchain's libc++ lacks <coroutine> and the floating-point std::to_chars: app/web/compat has
# them (the standard names over what the library has), ahead of the library's own headers.
include_directories(BEFORE ${PROJECT_SOURCE_DIR}/app/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# clang's, which gcc has not: it takes a long SQL text split over lines in an array for a missing comma.
add_compile_options(-Wno-string-concatenation)
# Emscripten's JavaScript optimiser loads the distribution's acorn module, which a node that is not
# the distribution's finds only through NODE_PATH: every link gets it, whoever starts the build.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
