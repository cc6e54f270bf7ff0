# The default variant's build settings, for every tree (the native ones and the web build): its GameId
# and package name, and the compile definitions that carry them.

file(STRINGS ${QEL_ASSET_SOURCE_DIR}/GameId.txt QEL_GAME_ID LIMIT_COUNT 1)
string(STRIP "${QEL_GAME_ID}" QEL_GAME_ID)
if(NOT QEL_GAME_ID MATCHES "^[A-Za-z0-9_]+$")
  message(FATAL_ERROR "assets/GameId.txt must hold the variant's prefix: letters, digits and _")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QEL_ASSET_SOURCE_DIR}/GameId.txt)

# The app's package name, which the platform reports as the app's identifier (store links, the SDK's
# configuration call). Empty: the maker's prefix and the variant's GameId in lower case.
set(QEL_PACKAGE_NAME "" CACHE STRING "The app's package name (empty: com.qelgames.<GameId in lower case>)")
set(qel_package_name "${QEL_PACKAGE_NAME}")
if(qel_package_name STREQUAL "")
  string(TOLOWER "com.qelgames.${QEL_GAME_ID}" qel_package_name)
endif()
if(NOT qel_package_name MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
  message(FATAL_ERROR "QEL_PACKAGE_NAME '${qel_package_name}' is not a package name: two or more dot-separated parts, "
                      "each a letter followed by letters, digits or _")
endif()
target_compile_definitions(qel_game PRIVATE QEL_PACKAGE_NAME="${qel_package_name}")
if(TARGET qel_test_support)
  target_compile_definitions(qel_test_support PUBLIC QEL_PACKAGE_NAME="${qel_package_name}" QEL_GAME_ID="${QEL_GAME_ID}")
endif()

# The scene data's prefix (the game's).
target_compile_definitions(qel_game PUBLIC QEL_GAME_ID="${QEL_GAME_ID}")
