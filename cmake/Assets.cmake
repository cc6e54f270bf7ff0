# The default game variant: plain sources in assets/, built into ${PROJECT_BINARY_DIR}/assets (the asset
# folder the hosts use) with every file name prefixed by the variant's "GameId". Texts that the app
# reads encrypted are encrypted here with qel-cipher under the pass-phrase setting (qel_ads_encrypt,
# cmake/QelAdsAssets.cmake, the build step every game on the SDK uses); nothing encrypted
# is committed. The account and global documents go, encrypted, to ${PROJECT_BINARY_DIR}/assets-server,
# which the default headless scenario (DefaultLaunch.json, prepared beside them) serves at the
# locations the local document names.

set(QEL_ASSET_SOURCE_DIR ${PROJECT_SOURCE_DIR}/assets)
include(${CMAKE_CURRENT_LIST_DIR}/Variant.cmake)
# The web build takes the asset folder a native tree generated (scripts/web, app/web/CMakeLists.txt).
if(EMSCRIPTEN)
  return()
endif()
set(QEL_ASSET_DIR ${PROJECT_BINARY_DIR}/assets)
set(QEL_ASSET_SERVER_DIR ${PROJECT_BINARY_DIR}/assets-server)

set(qel_asset_outputs)
function(qel_encrypt_asset source output)
  qel_ads_encrypt(${source} ${output})
  set(qel_asset_outputs ${qel_asset_outputs} ${output} PARENT_SCOPE)
endfunction()
function(qel_copy_asset source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source} COMMENT "Copying ${source}" VERBATIM)
  set(qel_asset_outputs ${qel_asset_outputs} ${output} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${QEL_ASSET_DIR} ${QEL_ASSET_SERVER_DIR})
foreach(name UserDetails.xml LoadText.txt UserContent.txt)
  qel_encrypt_asset(${QEL_ASSET_SOURCE_DIR}/${name} ${QEL_ASSET_DIR}/${QEL_GAME_ID}${name})
endforeach()
foreach(name Disclaimer.png UserSplash.jpg)
  qel_copy_asset(${QEL_ASSET_SOURCE_DIR}/${name} ${QEL_ASSET_DIR}/${QEL_GAME_ID}${name})
endforeach()
# The consent, privacy and withdraw pictures are rendered from their text sources (scripts/make-picture,
# ImageMagick and the DejaVu fonts that scripts/deps.sh installs).
find_program(QEL_CONVERT convert)
if(NOT QEL_CONVERT)
  message(FATAL_ERROR "ImageMagick's convert is needed to render the asset pictures: run scripts/deps.sh")
endif()
foreach(name ConsentS1 ConsentS2 PrivacyPanel WithDrawpanel)
  set(output ${QEL_ASSET_DIR}/${QEL_GAME_ID}${name}.jpg)
  add_custom_command(OUTPUT ${output}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-picture ${QEL_ASSET_SOURCE_DIR}/pictures/${name}.txt ${output}
    DEPENDS ${QEL_ASSET_SOURCE_DIR}/pictures/${name}.txt ${PROJECT_SOURCE_DIR}/scripts/make-picture
    COMMENT "Rendering ${name}.jpg" VERBATIM)
  list(APPEND qel_asset_outputs ${output})
endforeach()
# Served as .txt, as a web host serves the encrypted documents.
foreach(name AccountDetails GlobalDetails)
  qel_encrypt_asset(${QEL_ASSET_SOURCE_DIR}/server/${name}.xml ${QEL_ASSET_SERVER_DIR}/${name}.txt)
endforeach()
# The cross-promotion GIFs the server documents name, served by the built-in launch from gif/ under
# their file names (package name + ".gif").
file(GLOB qel_server_gifs CONFIGURE_DEPENDS ${QEL_ASSET_SOURCE_DIR}/server/gif/*.gif)
set(qel_served_gifs)
foreach(gif IN LISTS qel_server_gifs)
  get_filename_component(name ${gif} NAME)
  qel_copy_asset(${gif} ${QEL_ASSET_SERVER_DIR}/gif/${name})
  list(APPEND qel_served_gifs ${QEL_ASSET_SERVER_DIR}/gif/${name})
endforeach()
# The pictures the global document points at (the full-screen image ads), which the launch serves.
file(GLOB qel_server_pictures CONFIGURE_DEPENDS ${QEL_ASSET_SOURCE_DIR}/server/*.jpg ${QEL_ASSET_SOURCE_DIR}/server/*.png)
# The built-in headless launch, prepared here from the plain sources so that a run decrypts and encodes
# nothing of its own: the scenario file and the icons and pictures it serves, beside the server documents and the GIFs.
add_custom_command(OUTPUT ${QEL_ASSET_SERVER_DIR}/DefaultLaunch.json
  COMMAND $<TARGET_FILE:qel-launch-scenario> ${QEL_ASSET_SOURCE_DIR}/UserDetails.xml
          ${QEL_ASSET_SOURCE_DIR}/server/AccountDetails.xml ${QEL_ASSET_SOURCE_DIR}/server/GlobalDetails.xml
          ${QEL_NET_PROBE_URL} ${QEL_ASSET_SERVER_DIR}
  DEPENDS qel-launch-scenario ${QEL_ASSET_SOURCE_DIR}/UserDetails.xml ${QEL_ASSET_SOURCE_DIR}/server/AccountDetails.xml
          ${QEL_ASSET_SOURCE_DIR}/server/GlobalDetails.xml ${qel_server_pictures} ${qel_served_gifs}
  COMMENT "Preparing the built-in headless launch" VERBATIM)
list(APPEND qel_asset_outputs ${QEL_ASSET_SERVER_DIR}/DefaultLaunch.json)
add_custom_target(qel_assets ALL DEPENDS ${qel_asset_outputs})

# Where the hosts find the built assets.
target_compile_definitions(qel_target_shooter PUBLIC QEL_ASSET_DIR="${QEL_ASSET_DIR}" QEL_ASSET_SERVER_DIR="${QEL_ASSET_SERVER_DIR}")
foreach(consumer qel-game qel-ads qel_test_support bench_launch)
  if(TARGET ${consumer})
    add_dependencies(${consumer} qel_assets)
  endif()
endforeach()

# The default variant's documents, as the build encrypted them, pass qel-ads lint (the parser's own reading).
if(QEL_TESTS)
  add_test(NAME lint_default_variant
           COMMAND qel-ads lint ${QEL_ASSET_DIR}/${QEL_GAME_ID}UserDetails.xml
                   ${QEL_ASSET_SERVER_DIR}/AccountDetails.txt ${QEL_ASSET_SERVER_DIR}/GlobalDetails.txt)
  set_tests_properties(lint_default_variant PROPERTIES LABELS lint)
  # So do the example game's (examples/balloons), which its own build encrypts.
  set(qel_balloons ${PROJECT_SOURCE_DIR}/examples/balloons/assets)
  add_test(NAME lint_example_game
           COMMAND qel-ads lint --package com.qelgames.balloons ${qel_balloons}/UserDetails.xml
                   ${qel_balloons}/server/AccountDetails.xml ${qel_balloons}/server/GlobalDetails.xml)
  set_tests_properties(lint_example_game PROPERTIES LABELS lint)
endif()
