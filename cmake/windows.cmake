# What the Windows build (cmake/mingw-w64-x86_64.cmake) needs beyond the cross compiler:
# - CLI11 and nlohmann/json, header-only, are Debian's own, reached through a folder of links to
#   exactly their headers (the rest of /usr/include is Linux's and must stay out of sight);
# - GoogleTest is built from Debian's sources (/usr/src/googletest) by the cross compiler;
# - the tests run under Wine: CMAKE_CROSSCOMPILING_EMULATOR is this build's wine-run, which runs a
#   program in the build's own Wine prefix (made here, before any test), with Wine's messages
#   silenced and a UTF-8 locale. In that prefix the LPT1 device is the file wine-lpt1.out.
include(${CMAKE_CURRENT_LIST_DIR}/host_headers.cmake)

if(HANDICAP_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # (its CMake makes GTest::gtest and GTest::gtest_main)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake "set(GTest_FOUND TRUE)\n")

  set(HANDICAP_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(HANDICAP_WINE_LPT1 ${CMAKE_BINARY_DIR}/wine-lpt1.out)
  # Only a Windows program: Wine would run a Linux one as it is and lose its exit status.
  file(WRITE ${CMAKE_BINARY_DIR}/wine-run
       "#!/bin/sh\n"
       "# Runs a program of this Windows build under Wine (made by cmake/windows.cmake).\n"
       "case \"$1\" in *.exe) ;; *) echo \"wine-run: $1 is not a Windows program\" >&2; exit 126;; esac\n"
       "[ -f \"$1\" ] || { echo \"wine-run: no program $1\" >&2; exit 127; }\n"
       "WINEPREFIX='${HANDICAP_WINE_PREFIX}' WINEDEBUG=-all LC_ALL=C.UTF-8 exec wine \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # HANDICAP_WINDOWS_EMULATOR, when given, runs them instead (a broken one fails every test).
  if(HANDICAP_WINDOWS_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HANDICAP_WINDOWS_EMULATOR})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
  endif()
  if(NOT EXISTS ${HANDICAP_WINE_PREFIX}/system.reg)
    message(STATUS "Making the Wine prefix ${HANDICAP_WINE_PREFIX}")
    execute_process(COMMAND env WINEPREFIX=${HANDICAP_WINE_PREFIX} WINEDEBUG=-all wineboot -i
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND env WINEPREFIX=${HANDICAP_WINE_PREFIX} wineserver -w)
    if(NOT EXISTS ${HANDICAP_WINE_PREFIX}/system.reg)
      message(FATAL_ERROR "wineboot could not make the Wine prefix ${HANDICAP_WINE_PREFIX}")
    endif()
  endif()
  file(TOUCH ${HANDICAP_WINE_LPT1})
  file(CREATE_LINK ${HANDICAP_WINE_LPT1} ${HANDICAP_WINE_PREFIX}/dosdevices/lpt1 SYMBOLIC)
endif()
