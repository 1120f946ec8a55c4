# The link test: a file reaches only the headers of the libraries its own target names. Builds
# NAMED (the probe in a target that names the probe's library) and UNNAMED (the same probe in a
# target that names only a library that uses it privately) in BUILD_DIR: the first must build, the
# second must fail, and its compiler error must name HEADER as the file not found.
# Run as: cmake -DBUILD_DIR=... -DCONFIG=... -DNAMED=... -DUNNAMED=... -DHEADER=... -P
foreach(target IN ITEMS ${NAMED} ${UNNAMED})
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --config ${CONFIG} --target ${target}
                  RESULT_VARIABLE result_${target} OUTPUT_VARIABLE output_${target}
                  ERROR_VARIABLE output_${target})
endforeach()
if(NOT result_${NAMED} EQUAL 0)
  message(FATAL_ERROR "${NAMED}, whose target names the library, does not build:\n"
                      "${output_${NAMED}}")
endif()
if(result_${UNNAMED} EQUAL 0)
  message(FATAL_ERROR "${UNNAMED} builds: ${HEADER} is reached without its library named")
endif()
string(REPLACE "." "\\." header_pattern "${HEADER}")
if(NOT output_${UNNAMED} MATCHES "${header_pattern}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${UNNAMED} fails, but its error does not say ${HEADER} is not found:\n"
                      "${output_${UNNAMED}}")
endif()
message(STATUS "${HEADER}: not found where its library is not named, found where it is")
