cmake_minimum_required(VERSION 3.25)
# Makes the content variants of the boot scenarios from the sample content: streaming folders
# whose local document has an empty "AUR", names an account address the server answers with an
# error status, or is not a cipher text at all; and server trees without the account or the
# global document. Run with -DKZVTOOL=... -DSAMPLE=... -DOUT=...

set(_local ${SAMPLE}/streaming/FieldworkUserDetails.xml)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FW_CIPHER_PASSWORDS ${KZVTOOL} decrypt
                        ${_local} ${OUT}/local.xml
                RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "cannot decrypt ${_local}")
endif()
file(READ ${OUT}/local.xml _plain)

function(streaming_variant NAME TEXT ENCRYPT)
  file(COPY ${SAMPLE}/streaming/ DESTINATION ${OUT}/${NAME})
  file(WRITE ${OUT}/${NAME}.plain "${TEXT}")
  if(ENCRYPT)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=FW_CIPHER_PASSWORDS ${KZVTOOL}
                            encrypt ${OUT}/${NAME}.plain ${OUT}/${NAME}/FieldworkUserDetails.xml
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "cannot encrypt the ${NAME} document")
    endif()
  else()
    file(COPY_FILE ${OUT}/${NAME}.plain ${OUT}/${NAME}/FieldworkUserDetails.xml)
  endif()
endfunction()

string(REGEX REPLACE "AUR=\"[^\"]*\"" "AUR=\"\"" _empty_aur "${_plain}")
streaming_variant(streaming-empty-aur "${_empty_aur}" TRUE)
string(REPLACE "account.xml\"" "account.bin\"" _account_404 "${_plain}")
streaming_variant(streaming-account-404 "${_account_404}" TRUE)
streaming_variant(streaming-not-cipher "this is not a cipher text" FALSE)
streaming_variant(streaming-not-xml "not a configuration document <IDs" TRUE)

file(COPY ${SAMPLE}/server/ DESTINATION ${OUT}/server-no-account)
file(GLOB _accounts ${OUT}/server-no-account/config/*/account.xml)
file(REMOVE ${_accounts})
file(COPY ${SAMPLE}/server/ DESTINATION ${OUT}/server-no-global)
file(GLOB _globals ${OUT}/server-no-global/config/*/global.xml)
file(REMOVE ${_globals})
file(WRITE ${OUT}/.stamp "")
