# What the Windows release adds to the programs: the version resource (product name, version,
# description) and icon, compiled by MinGW's windres into each .exe; and the setup program. The icon is drawn by tools/windows/make_icon.py
# into the build tree (16 to 256 pixels); the installer takes the same file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(HANDICAP_ICON ${CMAKE_BINARY_DIR}/handicap.ico)
add_custom_command(OUTPUT ${HANDICAP_ICON}
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/windows/make_icon.py
                           ${HANDICAP_ICON}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/windows/make_icon.py
                   COMMENT "Drawing the programs' icon")
add_custom_target(handicap_icon DEPENDS ${HANDICAP_ICON})

# The resource of the program TARGET, described in its Properties by DESCRIPTION.
function(handicap_version_resource target description)
  set(HANDICAP_RC_NAME ${target})
  set(HANDICAP_RC_DESCRIPTION ${description})
  set(HANDICAP_RC_ICON ${HANDICAP_ICON})
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/tools/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${HANDICAP_ICON})
  add_dependencies(${target} handicap_icon)
endfunction()

handicap_version_resource(handicap "handicap: pace handicapping of a day's card, question by question")
handicap_version_resource(prnsetup "prnsetup: prepares the printer for the handicap reports")
handicap_version_resource(pacecard "pacecard: pace reports, spreadsheets and pages of any number of cards")

# The setup program handicap-VERSION-windows-x64-setup.exe, from the folder that
# tools/windows/stage.sh writes (tools/package.sh makes the release's the same way). Built with
# the tests, which install it under Wine; without Debian's makensis the build fails here.
set(HANDICAP_SETUP ${CMAKE_BINARY_DIR}/handicap-${PROJECT_VERSION}-windows-x64-setup.exe)
set(setup_sources handicap.nsi open_card.nsi stage.sh make_setup.sh)
list(TRANSFORM setup_sources PREPEND ${CMAKE_SOURCE_DIR}/tools/windows/)
add_custom_command(OUTPUT ${HANDICAP_SETUP}
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/setup-folder
                   COMMAND ${CMAKE_SOURCE_DIR}/tools/windows/stage.sh ${CMAKE_BINARY_DIR}
                           ${CMAKE_BINARY_DIR}/setup-folder ${PROJECT_VERSION}
                   COMMAND ${CMAKE_SOURCE_DIR}/tools/windows/make_setup.sh
                           ${CMAKE_BINARY_DIR}/setup-folder ${PROJECT_VERSION} ${HANDICAP_ICON}
                           ${HANDICAP_SETUP}
                   DEPENDS handicap prnsetup pacecard ${HANDICAP_ICON} ${setup_sources}
                           ${CMAKE_SOURCE_DIR}/tools/README-windows.txt
                           ${CMAKE_SOURCE_DIR}/man/handicap.1 ${CMAKE_SOURCE_DIR}/man/prnsetup.1
                           ${CMAKE_SOURCE_DIR}/man/pacecard.1
                   COMMENT "Making the setup program")
if(HANDICAP_TESTS)
  add_custom_target(windows_setup ALL DEPENDS ${HANDICAP_SETUP})
else()
  add_custom_target(windows_setup DEPENDS ${HANDICAP_SETUP})
endif()
