# Sources are collected per folder so that a new class is a new pair of files and nothing else.
function(qel_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Layers, lowest first: platform < sdk (the SDK's core) < adsdk (the rest of the ad SDK) < game < app.
# A layer's include root holds links to its own folders and those of the layers below it, and nothing
# else is on a target's include path, so an include of a higher folder fails to compile ("No such file
# or directory"): the SDK cannot include the game that uses it.
set(QEL_LAYERS platform sdk adsdk game app)
set(QEL_LAYER_platform platform)
set(QEL_LAYER_sdk sdk)
set(QEL_LAYER_adsdk startup mediation inhouse adapters promo)
set(QEL_LAYER_game game gameplay scenes)
set(QEL_LAYER_app app)

# Folders visible from a layer: its own and every lower layer's.
function(qel_layer_folders out layer)
  set(folders)
  foreach(l IN LISTS QEL_LAYERS)
    list(APPEND folders ${QEL_LAYER_${l}})
    if(l STREQUAL layer)
      set(${out} ${folders} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "unknown layer ${layer}")
endfunction()

# qel_layer(TARGET LAYER [EXTRA folder...]): puts TARGET in LAYER; EXTRA folders (tests) are added to
# what it may include.
function(qel_layer target layer)
  cmake_parse_arguments(ARG "" "" "EXTRA" ${ARGN})
  qel_layer_folders(folders ${layer})
  list(APPEND folders ${ARG_EXTRA})
  string(JOIN "+" tag ${layer} ${ARG_EXTRA})
  set(root ${PROJECT_BINARY_DIR}/layers/${tag})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS folders)
    if(NOT IS_SYMLINK ${root}/${dir})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# A library of one layer over the sources of its folders, linking the layers below PRIVATE:
# qel_layer_library(TARGET LAYER [OBJECT]), a static library unless OBJECT.
function(qel_layer_library target layer)
  cmake_parse_arguments(ARG "OBJECT" "" "" ${ARGN})
  qel_glob_sources(sources ${QEL_LAYER_${layer}})
  list(FILTER sources EXCLUDE REGEX "/sdk/tools/")
  if(ARG_OBJECT)
    add_library(${target} OBJECT ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  qel_layer(${target} ${layer})
endfunction()

# qel_public_headers(TARGET FOLDER): the public headers include/qel/FOLDER/ of TARGET, included as
# "qel/FOLDER/Name.h" by TARGET and by what links it, in the build and once installed. Each folder gets
# an include root of its own (build/public/FOLDER/qel/FOLDER links to it), so a lower layer cannot reach
# a higher layer's public headers either.
function(qel_public_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/public/${folder})
  file(MAKE_DIRECTORY ${root}/qel)
  if(NOT IS_SYMLINK ${root}/qel/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/include/qel/${folder} ${root}/qel/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
