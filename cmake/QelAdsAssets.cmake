# Build steps for a game's assets, shared by this repository's game and (installed beside
# QelAdsConfig.cmake) by every game built on the package:
#
#   qel_ads_encrypt(SOURCE OUTPUT [PASS_FILE FILE])
#       OUTPUT is SOURCE encrypted with the SDK's cipher tool (Qel::cipher), as the SDK reads an
#       encrypted text: Base64 without a final line break. The pass phrase is the first line of
#       PASS_FILE, or without it the one the SDK was built with. OUTPUT is appended to the variable
#       QEL_ADS_ASSET_OUTPUTS of the caller, for the target that builds the assets.
#
# In script mode (cmake -P) this file is the encryption step of one file: CIPHER, IN, OUT, PASS_FILE.
if(CMAKE_SCRIPT_MODE_FILE)
  set(pass)
  if(PASS_FILE)
    set(pass --pass-file "${PASS_FILE}")
  endif()
  execute_process(COMMAND "${CIPHER}" --encrypt "${IN}" ${pass} OUTPUT_VARIABLE encrypted RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "qel-cipher could not encrypt ${IN}")
  endif()
  file(WRITE "${OUT}.tmp" "${encrypted}")
  file(RENAME "${OUT}.tmp" "${OUT}")
  return()
endif()

function(qel_ads_encrypt source output)
  cmake_parse_arguments(ARG "" "PASS_FILE" "" ${ARGN})
  set(depends ${source} $<TARGET_FILE:Qel::cipher> ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  if(ARG_PASS_FILE)
    list(APPEND depends ${ARG_PASS_FILE})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DCIPHER=$<TARGET_FILE:Qel::cipher> -DIN=${source} -DOUT=${output}
            -DPASS_FILE=${ARG_PASS_FILE} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${depends}
    COMMENT "Encrypting ${source}" VERBATIM)
  set(QEL_ADS_ASSET_OUTPUTS ${QEL_ADS_ASSET_OUTPUTS} ${output} PARENT_SCOPE)
endfunction()
