# What the WebAssembly build (emcmake cmake -S . -B build-web) needs beyond Debian's Emscripten:
# - exceptions as WebAssembly's own (-fwasm-exceptions: Chrome 95, Firefox 100, Safari 15.2 and
#   later), far quicker than those made of JavaScript;
# - no threads: a page opened from file:// cannot be cross-origin isolated, which threads need, so
#   the worker pool is made with one thread and runs every piece on the caller's;
# - CLI11 and nlohmann/json (host_headers.cmake); GoogleTest built from Debian's sources;
# - Emscripten's optimizer runs on node and needs Debian's node modules (NODE_PATH);
# - the tests run under node: CMAKE_CROSSCOMPILING_EMULATOR is this build's node-run, and a test
#   program sees the real file system, and its standard streams are
#   terminals only when node's are (node_streams.js).
include(${CMAKE_CURRENT_LIST_DIR}/host_headers.cmake)

set(HANDICAP_NODE /usr/bin/node CACHE FILEPATH "The node that runs the tests")
set(HANDICAP_NODE_MODULES /usr/share/nodejs CACHE PATH "Where node finds Emscripten's modules")
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${HANDICAP_NODE_MODULES})
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# Every program is one for node (the tests, the generator of their cards, the fuzz targets'
# replays) but the web face, whose own options come after these and win.
add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                 --pre-js ${CMAKE_CURRENT_LIST_DIR}/node_streams.js)

if(HANDICAP_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake "set(GTest_FOUND TRUE)\n")
  # The few tests of what a program under node cannot have, left out when the tests are listed
  # (and so never run, nor counted): a printer command (node's programs start no process),
  # threads (none without a cross-origin-isolated page: a run staging folders in DIR watches its
  # locks and looks at DIR on threads of its own; the web face stages none, it writes into
  # memory), and a folder held by a lock that another process sees (Emscripten's flock holds
  # nothing).
  set(node_lacks
      PrinterTest.ACommandReceivesTheBytes
      StagingRun.*
      MemoryFileSystem.FilesWrittenFromThreadsAtOnceEachKeepTheirBytes
      Progress.TheThreadsThatWorkTheCardsShareTheBar
      OnDiskAndInMemory/FileSystemRules.AFolderHeldIsSeenHeldUntilItsHoldGoes/Disk)
  list(JOIN node_lacks ":" node_lacks)
  # Only a program of this build: node would run anything else as it is, or fail to.
  file(WRITE ${CMAKE_BINARY_DIR}/node-run
       "#!/bin/sh\n"
       "# Runs a program of this WebAssembly build under node (made by cmake/emscripten.cmake).\n"
       "case \"$1\" in *.js) ;; *) echo \"node-run: $1 is not a program of this build\" >&2; exit 126;; esac\n"
       "[ -f \"$1\" ] || { echo \"node-run: no program $1\" >&2; exit 127; }\n"
       "for arg; do\n"
       "  [ \"$arg\" = --gtest_list_tests ] && exec '${HANDICAP_NODE}' --no-experimental-fetch \"$@\" '--gtest_filter=-${node_lacks}'\n"
       "done\n"
       "exec '${HANDICAP_NODE}' --no-experimental-fetch \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/node-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/node-run)
endif()
