# CLI11 and nlohmann/json, header-only, for a cross build (Windows, WebAssembly): Debian's own,
# reached through a folder of links to exactly their headers (the rest of /usr/include is Linux's
# and must stay out of sight of the cross compiler), found by find_package as these packages.
set(HANDICAP_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${HANDICAP_HOST_HEADERS})
foreach(folder CLI nlohmann)
  file(CREATE_LINK /usr/include/${folder} ${HANDICAP_HOST_HEADERS}/${folder} SYMBOLIC)
endforeach()
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/cli11-config.cmake
     "add_library(CLI11::CLI11 INTERFACE IMPORTED)\n"
     "set_target_properties(CLI11::CLI11 PROPERTIES\n"
     "  INTERFACE_INCLUDE_DIRECTORIES ${HANDICAP_HOST_HEADERS})\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
     "add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
     "  INTERFACE_INCLUDE_DIRECTORIES ${HANDICAP_HOST_HEADERS})\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake
     "set(PACKAGE_VERSION 3)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
