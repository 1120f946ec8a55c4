# The Windows programs' version resource (product name, version, description) and icon,
# compiled by MinGW's windres into each .exe. The icon is drawn by tools/windows/make_icon.py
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
